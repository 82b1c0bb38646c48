#!/usr/bin/env bash
# Synthesises the game's sounds with sox into content/audio/:
#   MainLoop_1.ogg, MainLoop_2.ogg  calm ambient loops that repeat without a seam
#   Pop, Collect, Coin, Hit, Upgrade, Click (.wav)  short one-shots
# The output is the same on every run (sox -R), so the files only change when this script does.
#
# A loop is seamless because everything in it is periodic over the loop length L: every tone and
# every swell has a whole number of cycles in L (frequencies are rounded to multiples of 1/L). The
# echo of the reverb is periodic too once it has settled, so three periods are rendered and one
# period out of the middle is kept: its end runs on into its start as if the loop had always been
# playing. The Vorbis coder still leaves a small error at the two ends of a file, so the cut is
# placed at the quietest moment of the loop, where that error is smallest (found by measuring the
# decoded files; tests/platform/audio checks the seam).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v sox >/dev/null || { echo "error: sox is missing (scripts/deps.sh installs it)" >&2; exit 1; }

out=content/audio
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

rate=22050 # the loops hold nothing above 3.2 kHz
pcm=(-b 16 -e signed-integer)
sox_() { sox -R -D -V1 "$@"; } # repeatable, no dither, quiet

# The frequency nearest to $1 Hz with a whole number of cycles in $2 seconds.
periodic() { awk -v f="$1" -v l="$2" 'BEGIN { printf "%.9f", int(f * l + 0.5) / l }'; }

# voice FILE L SECONDS WAVE HZ SPREAD SWELLS PHASE GAIN
# A stereo tone HZ (WAVE: sine, triangle...) whose right channel is SPREAD cycles per loop higher,
# so the two sides drift slowly against each other; its loudness swells SWELLS times per loop,
# starting PHASE percent into a swell. GAIN in dB.
voice() {
    local file=$1 l=$2 seconds=$3 wave=$4 hz=$5 spread=$6 swells=$7 phase=$8 gain=$9
    local left right swell
    left=$(periodic "$hz" "$l")
    right=$(awk -v f="$left" -v s="$spread" -v l="$l" 'BEGIN { printf "%.9f", f + s / l }')
    swell=$(awk -v s="$swells" -v l="$l" 'BEGIN { printf "%.9f", s / l }')
    sox_ -n -r $rate -c 2 "${pcm[@]}" "$file" \
        synth "$seconds" "$wave" "$left" "$wave" "$right" \
        synth "$seconds" sine amod "$swell" 0 "$phase" sine amod "$swell" 0 "$phase" \
        gain "$gain"
}

# sparkle FILE L SECONDS HZ TIMES PHASE PAN GAIN
# A high bell-like tone that blooms TIMES times per loop (a peaked swell), panned PAN (-1 left .. 1 right).
sparkle() {
    local file=$1 l=$2 seconds=$3 hz=$4 times=$5 phase=$6 pan=$7 gain=$8
    local f bloom
    f=$(periodic "$hz" "$l")
    bloom=$(awk -v s="$times" -v l="$l" 'BEGIN { printf "%.9f", s / l }')
    sox_ -n -r $rate -c 2 "${pcm[@]}" "$file" \
        synth "$seconds" sine "$f" sine "$f" \
        synth "$seconds" exp amod "$bloom" 0 "$phase" 50 exp amod "$bloom" 0 "$phase" 50 \
        remix "1v$(awk -v p="$pan" 'BEGIN { print (1 - p) / 2 }')" "2v$(awk -v p="$pan" 'BEGIN { print (1 + p) / 2 }')" \
        gain "$gain"
}

# loop NAME L SEAM: mixes the layers in $work/NAME-*.wav, adds space, and keeps one period that
# starts SEAM seconds into the loop.
loop() {
    local name=$1 l=$2 seam=$3
    local frames=$((l * rate)) start
    start=$(awk -v l="$l" -v s="$seam" -v r=$rate 'BEGIN { printf "%d", (l + s) * r }')
    sox_ -m "$work/$name"-*.wav "${pcm[@]}" "$work/$name-mix.wav" \
        lowpass 3200 reverb 70 40 100 100 20 -3 \
        trim "${start}s" "${frames}s" gain -n -4
    sox_ "$work/$name-mix.wav" -C 8 "$out/$name.ogg"
}

# MainLoop_1: 24 s in A minor; the chord breathes between A-E-C and G-B-E colours.
l=24
s=$((3 * l))
voice "$work/MainLoop_1-a.wav" $l $s sine 55.0 1 1 0 -4         # low drone
voice "$work/MainLoop_1-b.wav" $l $s triangle 110.0 2 1 25 -10  # A2
voice "$work/MainLoop_1-c.wav" $l $s triangle 164.81 2 2 0 -12  # E3
voice "$work/MainLoop_1-d.wav" $l $s sine 261.63 3 1 0 -12      # C4, swells on the first half
voice "$work/MainLoop_1-e.wav" $l $s sine 246.94 3 1 50 -12     # B3, on the second
voice "$work/MainLoop_1-f.wav" $l $s sine 392.0 4 3 10 -17      # G4
voice "$work/MainLoop_1-g.wav" $l $s sine 329.63 4 2 60 -16     # E4
sparkle "$work/MainLoop_1-h.wav" $l $s 1318.51 3 0 -0.6 -19     # E6
sparkle "$work/MainLoop_1-i.wav" $l $s 987.77 4 40 0.6 -19      # B5
sparkle "$work/MainLoop_1-j.wav" $l $s 1760.0 2 70 0.2 -23      # A6
loop MainLoop_1 $l 14.6

# MainLoop_2: 28 s in D dorian, lower and slower, with a soft pulse like a far heartbeat.
l=28
s=$((3 * l))
voice "$work/MainLoop_2-a.wav" $l $s sine 73.42 1 1 0 -4        # D2 drone
voice "$work/MainLoop_2-b.wav" $l $s sine 36.71 0 14 0 -9       # D1, pulsing every two seconds
voice "$work/MainLoop_2-c.wav" $l $s triangle 146.83 2 1 0 -11  # D3
voice "$work/MainLoop_2-d.wav" $l $s triangle 220.0 2 2 30 -13  # A3
voice "$work/MainLoop_2-e.wav" $l $s sine 349.23 3 1 10 -14     # F4, first half
voice "$work/MainLoop_2-f.wav" $l $s sine 329.63 3 1 60 -14     # E4, second half
voice "$work/MainLoop_2-g.wav" $l $s sine 493.88 4 2 80 -19     # B4, the dorian colour
sparkle "$work/MainLoop_2-h.wav" $l $s 1174.66 4 0 0.5 -20      # D6
sparkle "$work/MainLoop_2-i.wav" $l $s 880.0 2 30 -0.5 -20      # A5
sparkle "$work/MainLoop_2-j.wav" $l $s 1396.91 3 60 0.1 -24     # F6
loop MainLoop_2 $l 23.6

# One-shots: 44.1 kHz mono, each fading to silence.
effect() { local name=$1; shift; sox_ -n -r 44100 -c 1 "${pcm[@]}" "$out/$name.wav" "$@"; }

# A bubble bursting: a quick upward chirp.
effect Pop synth 0.09 sine 350:1400 fade q 0.003 0.09 0.07 gain -6
# A piece collected: two bright notes, a fifth apart, the second a beat later.
effect Collect synth 0.35 sine 1318.51 sine 1975.53 delay 0 0.06 remix 1,2 \
    fade q 0.004 0.35 0.28 gain -n -6
# A coin: the classic pair, a short B5 then a ringing E6.
sox_ -n -r 44100 -c 1 "${pcm[@]}" "$work/coin-1.wav" synth 0.07 square 987.77
sox_ -n -r 44100 -c 1 "${pcm[@]}" "$work/coin-2.wav" synth 0.33 square 1318.51
sox_ "$work/coin-1.wav" "$work/coin-2.wav" "$out/Coin.wav" lowpass 4000 fade q 0.002 0.4 0.3 gain -n -8
# A hit taken: a low thump under a burst of dull noise.
effect Hit synth 0.22 sine 110:45 brownnoise remix 1v0.8,2v0.5 lowpass 1800 \
    fade q 0.002 0.22 0.18 gain -n -5
# An upgrade bought: a rising arpeggio C5 E5 G5 C6.
effect Upgrade synth 0.7 pluck C5 pluck E5 pluck G5 pluck C6 delay 0 0.08 0.16 0.24 \
    remix 1,2,3,4 reverb 30 fade q 0.005 0.7 0.25 gain -n -6
# A button: a tiny tick.
effect Click synth 0.03 sine 1800 fade q 0.001 0.03 0.025 gain -10

ls -l "$out"
