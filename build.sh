#!/usr/bin/env bash
# Installs what is missing, builds, and then plays (./build.sh play), runs every test
# (./build.sh test) or serves the web page on 127.0.0.1 (./build.sh web [PORT]). Debian 12; uses
# sudo when not run as root.
set -euo pipefail
cd "$(dirname "$0")"
mode=${1:-play}
case "$mode" in
  play|test|web) ;;
  *)
    echo "usage: $0 play|test|web" >&2
    exit 2
    ;;
esac

packages=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev hershey-fonts-data
          console-setup-linux)
if [ "$mode" = test ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-14-dev xvfb xdotool
             x11-apps libxfixes-dev libxdamage-dev imagemagick desktop-file-utils appstream
             dpkg-dev file valgrind bc lintian emscripten chromium clang-format)
fi
# The web page: emscripten compiles it, node runs emscripten's tools and the page's test (npm).
if [ "$mode" = web ]; then packages+=(emscripten python3); fi
if [ "$mode" = test ] && ! command -v npm >/dev/null 2>&1; then packages+=(npm); fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  # Another apt or an unattended upgrade may hold the package lock: wait for it (up to ten
  # minutes) instead of failing at once; the install shows its progress so that a fresh
  # machine does not look stuck.
  lock=(-o DPkg::Lock::Timeout=600)
  echo "Installing: ${missing[*]}"
  $sudo apt-get "${lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock[@]}" install -y "${missing[@]}"
fi

jobs=$(nproc)
case "$mode" in
  play)
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW_BUILD_TESTS=OFF -DKW_BUILD_BENCH=OFF
    cmake --build build -j "$jobs"
    cd build/game && exec ./kwplay "${@:2}"
    ;;
  web)
    # The native build's tools make the fonts and the card art that the page packs.
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW_BUILD_TESTS=OFF -DKW_BUILD_BENCH=OFF
    cmake --build build -j "$jobs"
    emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW_WERROR=ON \
      -DKW_HOST_BUILD="$PWD/build"
    cmake --build build-web -j "$jobs"
    port=${2:-8025}
    echo "Kettlewick Card Games in the browser: http://127.0.0.1:$port/ (Ctrl+C ends the server)"
    exec python3 -m http.server --bind 127.0.0.1 --directory build-web/page "$port"
    ;;
  test)
    cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKW_SANITIZE=ON -DKW_WERROR=ON
    cmake --build build-test -j "$jobs"
    ctest --test-dir build-test -j "$jobs" --output-on-failure
    ;;
esac
