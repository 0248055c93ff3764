#!/usr/bin/env bash
# Installs what building, running and testing the game needs on Debian 12. Safe to run again.
set -euo pipefail
. "$(dirname "$0")/packages.sh"
packages=(
  build-essential cmake ninja-build ccache pkg-config lld
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libvorbis-dev libpng-dev
  fonts-dejavu-core
  libgtest-dev libgmock-dev googletest libbenchmark-dev
)
ensure_packages "${packages[@]}"
