#!/usr/bin/env bash
# Builds the browser version (build/web) and serves it on http://127.0.0.1:${PORT:-8000}/.
# Installs Debian's emscripten and the fonts when missing. --build-only stops after the build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/web"

missing=()
command -v emcc >/dev/null || missing+=(emscripten)
[ -e /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf ] || missing+=(fonts-dejavu-core)
[ -e /usr/share/fonts/truetype/fork-awesome/forkawesome-webfont.ttf ] || missing+=(fonts-fork-awesome)
if [ ${#missing[@]} -gt 0 ]; then
  apt-get update
  apt-get install -y "${missing[@]}"
fi

# emcc's optimiser needs Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DAIRLANDS_TESTS=OFF
cmake --build "$build" -j"$(nproc)" --target airlands

[ "${1:-}" = "--build-only" ] && exit 0
echo "Serving the game on http://127.0.0.1:${PORT:-8000}/ (Ctrl-C stops)"
cd "$build/src"
exec python3 -m http.server "${PORT:-8000}" --bind 127.0.0.1
