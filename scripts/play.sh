#!/usr/bin/env bash
# Builds the game (release) and starts it. Extra arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DAIRLANDS_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target airlands
exec build/release/src/airlands "$@"
