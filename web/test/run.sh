#!/bin/sh
# The web page's test: builds the page with emscripten beside a native build (whose tools make the
# fonts and the card art) and plays it in headless Chromium against that build's game.
# Usage: web/test/run.sh NATIVE_BUILD_DIR. Exit 77 (skipped) when a tool is missing, saying which.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
src=$(cd "$here/../.." && pwd)
native=$(cd "$1" && pwd)
for tool in emcmake em++ node npm; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "skipped: $tool is not installed (./build.sh test installs it)"
    exit 77
  }
done
chromium=${KW_CHROMIUM:-/usr/bin/chromium}
[ -x "$chromium" ] || {
  echo "skipped: no Chromium at $chromium (./build.sh test installs it)"
  exit 77
}
web="$native/web"
echo "web page: building it with emscripten in $web"
emcmake cmake -S "$src" -B "$web" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW_WERROR=ON \
  -DKW_HOST_BUILD="$native" \
  >"$native/web-configure.log" 2>&1 || { cat "$native/web-configure.log"; exit 1; }
cmake --build "$web" -j "${KW_WEB_JOBS:-4}"
# The test's packages are installed once and kept while package.json and the lock file stay as
# they were: the stamp holds their checksum and lives in node_modules, which npm ci makes anew.
stamp="$here/node_modules/.kw-installed"
want=$(cd "$here" && cat package.json package-lock.json | sha256sum)
if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$want" ]; then
  echo "web page: the test's packages are installed as package-lock.json says (web/test/node_modules)"
else
  echo "web page: installing the test's packages with npm ci (none yet, or package-lock.json changed)"
  rm -f "$stamp"
  (cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
  echo "$want" >"$stamp"
fi
echo "web page: playing it in headless Chromium beside the native game"
KW_CHROMIUM="$chromium" exec node "$here/tour.mjs" "$web/page" "$native/game" "$web/tour"
