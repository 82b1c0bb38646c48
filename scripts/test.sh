#!/usr/bin/env bash
# Builds everything once under AddressSanitizer + UndefinedBehaviorSanitizer and runs every test,
# checks that the release build of everything compiles, then builds the web version and plays it
# in headless Chromium (tests/web).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh chromium
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DAIRLANDS_SANITIZE=ON >/dev/null
cmake --build build/test -j"$(nproc)"
(
  export ALSOFT_DRIVERS=null SDL_VIDEODRIVER=offscreen
  export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1
  ctest --test-dir build/test --output-on-failure -j"$(nproc)" --timeout 600
)

# The optimiser raises warnings the debug build never sees: the release build of the tests must compile too.
cmake -S . -B build/release-test -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/release-test -j"$(nproc)"

scripts/web.sh --build-only
[ -d tests/web/node_modules/playwright-core ] || (cd tests/web && npm ci --no-audit --no-fund)
(cd tests/web && node --test)
