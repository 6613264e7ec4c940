#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs every Debian package needed to build, run and test Ruskel Browser.
# Safe to run again: packages already present are left alone and apt-get update runs at most once.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev libicu-dev libfontconfig-dev libqt6svg6 qt6-translations-l10n
  clang-format clang-tidy
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-ipafont-gothic fonts-ipafont-mincho
  xvfb xauth openbox xdotool x11-utils x11-apps xclip imagemagick
  libxcb-damage0-dev libxcb-xtest0-dev
  desktop-file-utils appstream man-db groff-base dpkg-dev file lintian devscripts
  nodejs python3
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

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
