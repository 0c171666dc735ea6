#!/usr/bin/env bash
# Whole-program figures of kwplay: start to first frame, resident memory and processor use while
# the title screen and Crazy Eights wait (in a real window under Xvfb), and the instruction
# counts (callgrind) of scripted headless tours, one per screen, so that a slower screen shows.
# Builds a release tree of its own (build-figures/, or $KW_FIGURES_BUILD); needs Xvfb, xdotool
# and valgrind (./build.sh test installs them).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${KW_FIGURES_BUILD:-$root/build-figures}
idle_s=${KW_FIGURES_IDLE_S:-10}

for tool in Xvfb xdotool valgrind cmake ninja; do
  command -v "$tool" >/dev/null || { echo "figures: $tool is not installed (./build.sh test installs it)" >&2; exit 1; }
done

echo "building the release programs in $build ..."
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW_BUILD_TESTS=OFF -DKW_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A fresh copy of the game directory for each run, so no run sees another's settings or scores.
fresh() {
  rm -rf "$work/game"
  cp -r "$build/game" "$work/game"
}

# --- in a real window --------------------------------------------------------------------------
display=""
for n in $(seq 90 130); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "figures: no free X display" >&2; exit 1; }
Xvfb "$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do [ -e "/tmp/.X11-unix/X${display#:}" ] && break; sleep 0.05; done
export DISPLAY=$display SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME=$work/config

cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
status_kib() { awk -v k="$2:" '$1 == k {print $2}' "/proc/$1/status"; }

# window_wait LABEL SCRIPT: starts kwplay in a window with the script (the player's part after it
# stays untouched), then measures the processor over idle_s seconds of waiting.
window_wait() {
  local label=$1 script=$2
  fresh
  printf '%b' "$script" >"$work/game/figures.kws"
  local t0 t1
  t0=$(date +%s%N)
  (cd "$work/game" && exec ./kwplay --script=figures.kws --seed=3 >/dev/null 2>&1) &
  game_pid=$!
  # Polled every 5 ms (xdotool's own --sync looks only twice a second).
  for _ in $(seq 2000); do
    xdotool search --onlyvisible --name "Kettlewick Card Games" >/dev/null 2>&1 && break
    sleep 0.005
  done
  t1=$(date +%s%N)
  if [ "$label" = title ]; then
    printf '%-44s %8.0f ms\n' "start to first frame (window shown)" "$(echo "($t1 - $t0) / 1000000" | bc -l)"
  fi
  # The script's own waits (in real ticks) end before the measuring starts.
  sleep 4
  local c0 c1 w0 w1
  c0=$(cpu_ticks "$game_pid"); w0=$(date +%s%N)
  sleep "$idle_s"
  c1=$(cpu_ticks "$game_pid"); w1=$(date +%s%N)
  local hz; hz=$(getconf CLK_TCK)
  printf '%-44s %8.2f %% of a core\n' "CPU while $label waits (${idle_s} s)" \
    "$(echo "($c1 - $c0) / $hz / (($w1 - $w0) / 1000000000) * 100" | bc -l)"
  printf '%-44s %8d KiB (peak %d KiB)\n' "resident memory at $label" \
    "$(status_kib "$game_pid" VmRSS)" "$(status_kib "$game_pid" VmHWM)"
  # SIGTERM is the window's close: the program ends at once, no file touched.
  kill -TERM "$game_pid"
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

echo
echo "in a window ($display, Xvfb):"
window_wait title 'key Space\nwait 40\n'
window_wait "Crazy Eights" 'key Space\nwait 40\nkey 2\nwait 30\n'

# --- headless tours under callgrind --------------------------------------------------------------
# Each tour starts at the title screen (the opening ended by the space bar) and ends through the
# exit screen; its status must be 0, so a tour that stopped halfway is seen.
title='key Space\nwait 50\n'
quit='key q\nkey Space\n'
declare -A tours=(
  [1-title]="${title}"
  [2-crazy8s]="${title}key 2\nwait 40\nkey Space\nwait 20\nkey Up\nkey Space\nwait 40\nkey Esc\nwait 5\nkey Space\nwait 5\nkey Space\nwait 5\nkey n\nwait 10\n"
  [3-pickup52]="${title}key 1\nwait 10\nkey 1\nwait 60\nkey Right\nkey Space\nwait 10\nkey c\nwait 30\nkey q\nwait 20\nkey Space\nwait 20\nkey n\nwait 20\n"
  [4-instructions]="${title}key i\nwait 5\nkey v\nwait 10\nkey Right\nwait 10\nkey Right\nwait 10\nkey Esc\nwait 10\n"
  [5-options]="${title}key o\nwait 10\nkey 3\nwait 5\nkey PgUp\nwait 10\nkey Down\nkey Right\nwait 5\nkey Esc\nwait 10\n"
  [6-scoreboard]="${title}key s\nwait 5\nkey 1\nwait 20\nkey Space\nwait 10\n"
  [7-tables]="${title}key 3\nwait 20\nkey 2\nwait 40\nkey Space\nwait 10\nkey 5\nwait 10\nkey n\nwait 40\nkey Space\nwait 10\nkey 4\nwait 20\nkey 1\nwait 40\nkey Space\nwait 10\nkey 6\nwait 20\nkey 1\nwait 40\nkey q\nwait 10\nkey Space\nwait 10\n"
)

echo
echo "headless tours, instructions executed (valgrind --tool=callgrind, kwplay only):"
total=0
for name in $(printf '%s\n' "${!tours[@]}" | sort); do
  fresh
  printf '%b' "${tours[$name]}${quit}" >"$work/game/tour.kws"
  set +e
  (cd "$work/game" && valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" \
     ./kwplay --video=headless --script=tour.kws --seed=3 >/dev/null 2>"$work/cg.err")
  rc=$?
  set -e
  ir=$(awk '/^(summary|totals):/ {print $2; exit}' "$work/cg.out")
  total=$((total + ir))
  note=""
  [ "$rc" -eq 0 ] || note="  (status $rc: the tour did not end as planned)"
  printf '  %-20s %'"'"'16d Ir%s\n' "${name#*-}" "$ir" "$note"
done
printf '  %-20s %'"'"'16d Ir\n' "all tours" "$total"
