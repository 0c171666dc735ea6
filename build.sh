#!/usr/bin/env bash
# Installs what is missing, builds, and then plays (./build.sh play) or runs every test
# (./build.sh test). Debian 12; uses sudo when not run as root.
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-play}

packages=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev hershey-fonts-data
          console-setup-linux)
if [ "$mode" = test ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xdotool
             x11-apps imagemagick desktop-file-utils appstream dpkg-dev file valgrind bc)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi

jobs=$(nproc)
case "$mode" in
  play)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW_BUILD_TESTS=OFF -DKW_BUILD_BENCH=OFF
    cmake --build build -j "$jobs"
    cd build/game && exec ./kwplay "${@:2}"
    ;;
  test)
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKW_SANITIZE=ON -DKW_WERROR=ON
    cmake --build build-test -j "$jobs"
    ctest --test-dir build-test -j "$jobs" --output-on-failure
    ;;
  *)
    echo "usage: $0 play|test" >&2
    exit 2
    ;;
esac
