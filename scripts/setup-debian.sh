#!/usr/bin/env bash
# Installs the Debian packages Brewtick builds, runs and tests with, and any named as
# arguments (the benchmarks add their tools); skips what is there.
set -euo pipefail
packages=(
  build-essential cmake ninja-build pkg-config git
  libsqlite3-dev libfreetype-dev libfontconfig-dev libharfbuzz-dev libfribidi-dev fonts-dejavu-core fonts-wqy-microhei fonts-symbola libpng-dev
  libsdl2-dev libx11-dev libxcb1-dev libxcb-shm0-dev libxcb-render0-dev libasound2-dev libgumbo-dev libsystemd-dev binutils-mingw-w64-x86-64
  libgtest-dev libgmock-dev libbenchmark-dev libicu-dev libsndfile1-dev
  dpkg-dev lintian desktop-file-utils appstream gettext locales
  xvfb xauth xdotool x11-xkb-utils imagemagick x11-utils openbox wmctrl dbus dbus-x11 python3
  libwayland-dev wayland-protocols sway grim xwayland x11-xserver-utils
  pulseaudio pulseaudio-utils
  at-spi2-core python3-pyatspi gir1.2-atspi-2.0
  "$@"
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  source "$(dirname "$0")/root.sh"
  need_root "apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  # Another install in progress holds dpkg's lock: wait for it rather than fail.
  apt=(apt-get -o DPkg::Lock::Timeout=600)
  as_root "${apt[@]}" update -qq
  as_root env DEBIAN_FRONTEND=noninteractive "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"
fi
