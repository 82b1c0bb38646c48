#!/usr/bin/env bash
# Builds the benchmarks (release) in build/bench and runs them one after the other, each printing
# its figures. Usage: scripts/bench.sh [NAME ...] [-- BENCHMARK-ARGS ...]
#   NAME            a benchmark of bench/ (physics, render, outline, ...); default: all of them
#   BENCHMARK-ARGS  go to every benchmark, e.g. -- --benchmark_filter=Outline/50
set -euo pipefail
cd "$(dirname "$0")/.."

all=()
for source in bench/*.cpp; do
  all+=("$(basename "$source" .cpp)")
done
names=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
  if [[ " ${all[*]} " != *" $1 "* ]]; then
    echo "error: no benchmark named '$1' (there are: ${all[*]})" >&2
    exit 2
  fi
  names+=("$1")
  shift
done
[ $# -gt 0 ] && shift # the "--"
[ ${#names[@]} -eq 0 ] && names=("${all[@]}")

# Only the outline benchmark needs the reference geometry libraries (CGAL, Clipper).
scripts/deps.sh libcgal-dev libpolyclipping-dev
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DAIRLANDS_BENCH=ON -DAIRLANDS_TESTS=OFF >/dev/null
cmake --build build/bench -j"$(nproc)" --target "${names[@]/#/bench_}"

# The render benchmark draws into an offscreen GL context: no X server and no sound card needed.
export SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null
failed=()
for name in "${names[@]}"; do
  echo
  echo "== bench_$name"
  build/bench/bench/"bench_$name" "$@" || failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "error: these benchmarks failed: ${failed[*]}" >&2
  exit 1
fi
