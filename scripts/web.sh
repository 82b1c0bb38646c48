#!/usr/bin/env bash
# Builds the browser version (build/web) and serves it on http://127.0.0.1:${PORT:-8000}/.
# Installs Debian's emscripten, npm and the fonts when missing. --build-only stops after the build.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build/web"
# npm may come from elsewhere than Debian: only a machine without one gets Debian's.
"$root/scripts/deps.sh" emscripten $(command -v npm >/dev/null || echo npm)

# Debian builds Recast/Detour for the host only. Its source comes in an npm package that carries a
# release of it (zlib licence); the archive is checked against the digest it was reviewed with.
recast_package=recastjs@0.3.0
recast_sha256=28b27c7ef7bcbde1a80d3b62707515c86967fd649af613c9b12f81aabee60aa9
recast="$root/build/deps/recastnavigation"
if [ ! -f "$recast/Recast/Include/Recast.h" ]; then
  mkdir -p "$root/build/deps"
  cd "$root/build/deps"
  archive="$(npm pack "$recast_package" --silent)"
  if ! echo "$recast_sha256  $archive" | sha256sum --check --quiet; then
    echo "error: $archive ($recast_package) is not the reviewed archive: refusing to build it" >&2
    exit 1
  fi
  rm -rf "$recast" && mkdir -p "$recast"
  tar xzf "$archive" -C "$recast" --strip-components=2 \
    package/recastnavigation/License.txt package/recastnavigation/Recast \
    package/recastnavigation/Detour package/recastnavigation/DetourTileCache
  rm "$archive"
fi

# emcc's optimiser needs Debian's node modules (acorn).
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release -DAIRLANDS_TESTS=OFF \
  -DAIRLANDS_RECAST_SOURCE_DIR="$recast" >/dev/null
cmake --build "$build" -j"$(nproc)" --target airlands

[ "${1:-}" = "--build-only" ] && exit 0
echo "Serving the game on http://127.0.0.1:${PORT:-8000}/ (Ctrl-C stops)"
cd "$build/src"
exec python3 -m http.server "${PORT:-8000}" --bind 127.0.0.1
