#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs every Debian package needed to build, run and test Ruskel Browser.
# Safe to run again: packages already present are left alone and apt-get update runs at most once.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config clang-format clang-tidy
  qt6-base-dev libicu-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
  xvfb xauth openbox xdotool x11-utils x11-apps xclip imagemagick
  desktop-file-utils appstream man-db groff-base dpkg-dev file
  nodejs python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

# npm installs the ADIF reader the export tests read their files with. A Node.js from another
# source may bring its own npm, which Debian's npm package would conflict with.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  sudo=()
else
  sudo=(sudo)
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
