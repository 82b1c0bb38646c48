#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Usage: scripts/deps.sh [extra-package ...]
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libgles-dev libegl-dev librecast-dev libglm-dev nlohmann-json3-dev libstb-dev
  libopenal-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-inter fonts-fork-awesome
  xvfb xauth libgl1-mesa-dri libegl-mesa0 sox
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  sudo=()
elif command -v sudo >/dev/null 2>&1; then
  sudo=(sudo)
else
  echo "error: missing packages (${missing[*]}) and no root rights; install them with apt-get as root" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" || {
  echo "error: apt-get could not install: ${missing[*]}" >&2
  exit 1
}
