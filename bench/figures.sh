#!/usr/bin/env bash
# Whole-program figures of kwplay: start to first frame, resident memory and processor use while
# the title screen and Crazy Eights wait, during a mouse sweep over the table (1000 xdotool
# moves), during the opening's palette animation and while the screen saver runs (in a real
# window under Xvfb, the X server's share beside the program's), and the instruction counts
# (callgrind) of scripted headless tours, one per screen, so that a slower screen shows.
# With KW_FIGURES_PEERS=1 the same idle and sweep figures of Aisleriot and KPat stand beside
# them as ratios (installed with apt-get when missing; only then).
# Builds a release tree of its own (build-figures/, or $KW_FIGURES_BUILD); needs Xvfb, xdotool
# and valgrind (./build.sh test installs them). KW_FIGURES_SAVER=0 leaves out the saver's row
# (it waits the idle watch's 132 s first). KW_FIGURES_ONLY=sweep takes the mouse-sweep rows alone
# (Crazy Eights' sweep, Solitaire's sweep and drag, and with the peers their sweeps), for runs
# repeated to take a median.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${KW_FIGURES_BUILD:-$root/build-figures}
idle_s=${KW_FIGURES_IDLE_S:-10}
only=${KW_FIGURES_ONLY:-}
case "$only" in
  ''|sweep) ;;
  *) echo "figures: KW_FIGURES_ONLY is sweep or unset, not '$only'" >&2; exit 2 ;;
esac

for tool in Xvfb xdotool valgrind cmake ninja; do
  command -v "$tool" >/dev/null || { echo "figures: $tool is not installed (./build.sh test installs it)" >&2; exit 1; }
done

echo "building the release programs in $build ..."
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW_BUILD_TESTS=OFF -DKW_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" -j "${KW_FIGURES_JOBS:-4}" >/dev/null

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
bus_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  [ -n "$bus_pid" ] && kill "$bus_pid" 2>/dev/null || true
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
# Context switches of the main threads of the processes given (other threads come and go: the
# sound device's is closed in silence, and its counts would leave with it).
switches() {
  local n=0 p
  for p in "$@"; do
    n=$((n + $(awk '/ctxt_switches/ {s += $2} END {print s + 0}' "/proc/$p/task/$p/status" 2>/dev/null || echo 0)))
  done
  echo "$n"
}
hz=$(getconf CLK_TCK)
pct() { echo "$1 / $hz / $2 * 100" | bc -l; }
now_s() { echo "$(date +%s%N) / 1000000000" | bc -l; }

# measure LABEL SECONDS PID... [-- COMMAND]: processor use of the pids and of the X server over
# SECONDS, or while COMMAND runs. Prints one row; the program's share is left in $last_cpu.
last_cpu=0
measure() {
  local label=$1 secs=$2; shift 2
  local pids=() cmd=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do pids+=("$1"); shift; done
  [ "${1:-}" = -- ] && { shift; cmd=("$@"); }
  local c0=0 c1=0 x0 x1 s0 s1 t0 t1 p
  for p in "${pids[@]}"; do c0=$((c0 + $(cpu_ticks "$p"))); done
  x0=$(cpu_ticks "$xvfb_pid"); s0=$(switches "${pids[@]}"); t0=$(now_s)
  if [ ${#cmd[@]} -gt 0 ]; then "${cmd[@]}" >/dev/null 2>&1 || true; else sleep "$secs"; fi
  t1=$(now_s)
  for p in "${pids[@]}"; do c1=$((c1 + $(cpu_ticks "$p" 2>/dev/null || echo 0))); done
  x1=$(cpu_ticks "$xvfb_pid"); s1=$(switches "${pids[@]}")
  local dt; dt=$(echo "$t1 - $t0" | bc -l)
  last_cpu=$(pct "$((c1 - c0))" "$dt")
  printf '%-44s %6.2f %% of a core, X server %6.2f %%, %6.1f main-thread switches/s\n' "$label" "$last_cpu" \
    "$(pct "$((x1 - x0))" "$dt")" "$(echo "($s1 - $s0) / $dt" | bc -l)"
}

# The window of a process, once it is shown.
window_of() {
  local w=""
  for _ in $(seq 2000); do
    w=$(xdotool search --onlyvisible --pid "$1" 2>/dev/null | head -1) && [ -n "$w" ] && break
    sleep 0.005
  done
  echo "$w"
}

# 1000 pointer moves over the window, 100 a second, in one xdotool run.
sweep() {
  local win=$1 args=() i x y
  for i in $(seq 0 999); do
    x=$((40 + (i * 37) % 1200)); y=$((40 + (i * 53) % 880))
    args+=(mousemove --window "$win" "$x" "$y" sleep 0.01)
  done
  xdotool "${args[@]}"
}

# The same 1000 moves with the left button held since a press on a Solitaire card (the queen of
# clubs of deal 14769, at 380, 60 of the game's screen): the card carried across the table, put
# back at the end where it may not go.
drag() {
  local win=$1 args=(mousemove --window "$1" 760 120 mousedown 1) i x y
  for i in $(seq 0 999); do
    x=$((40 + (i * 37) % 1200)); y=$((40 + (i * 53) % 880))
    args+=(mousemove --window "$win" "$x" "$y" sleep 0.01)
  done
  args+=(mouseup 1)
  xdotool "${args[@]}"
}

# start_game SCRIPT [SETTINGS]: kwplay in a window with the script (the player's part after it
# untouched), with the settings file's fourteen numbers when given.
start_game() {
  fresh
  printf '%b' "$1" >"$work/game/figures.kws"
  [ -n "${2:-}" ] && printf '%s' "$2" >"$work/game/kwcards.ini"
  (cd "$work/game" && exec ./kwplay --script=figures.kws --seed=3 --scale=2 >/dev/null 2>&1) &
  game_pid=$!
}
stop_game() {
  # SIGTERM is the window's close: the program ends at once, no file touched.
  kill -TERM "$game_pid" 2>/dev/null || true
  wait "$game_pid" 2>/dev/null || true
  game_pid=""
}

declare -A figure
echo
echo "in a window ($display, Xvfb):"
if [ -z "$only" ]; then
  t0=$(date +%s%N)
  start_game ''
  win=$(window_of "$game_pid")
  t1=$(date +%s%N)
  printf '%-44s %8.0f ms\n' "start to first frame (window shown)" "$(echo "($t1 - $t0) / 1000000" | bc -l)"
  sleep 0.5
  measure "the opening's palette animation (4 s)" 4 "$game_pid"; figure[opening]=$last_cpu
  stop_game

  start_game 'key Space\nwait 40\n'
  sleep 4 # the script's own waits (in real ticks) end before the measuring starts
  measure "CPU while the title waits (${idle_s} s)" "$idle_s" "$game_pid"; figure[title]=$last_cpu
  printf '%-44s %8d KiB (peak %d KiB)\n' "resident memory at the title" \
    "$(status_kib "$game_pid" VmRSS)" "$(status_kib "$game_pid" VmHWM)"
  stop_game
fi

# The music switched off (the fourth setting): the player's wait is silent.
start_game 'key Space\nwait 40\nkey 2\nwait 30\n' '2,5,3,0,1,1,1,2,3,4,5,6,7,8,'
win=$(window_of "$game_pid")
sleep 8
if [ -z "$only" ]; then
  measure "CPU while Crazy Eights waits, silent (${idle_s} s)" "$idle_s" "$game_pid"; figure[crazy8s]=$last_cpu
fi
measure "1000 mouse moves over the table" 0 "$game_pid" -- sweep "$win"; figure[sweep]=$last_cpu
stop_game

# Each game's table left alone, silent: its wake-ups a second (the main thread's switches) and
# its share of a core. Solitaire's scoring mode draws its clock once a second.
silent='2,5,3,0,1,1,1,2,3,4,5,6,7,8,'
tables=(
  "52 Pickup's table|key 1\nwait 10\nkey 1\nwait 60\n"
  "Crazy Eights' table|key 2\nwait 30\n"
  "Thirty-one's table|key 3\nwait 20\nkey 2\nwait 40\n"
  "Matching's table|key 4\nwait 20\nkey 1\nwait 40\n"
  "Solitaire's table|key 5\nwait 20\nkey n\nwait 20\n"
  "Solitaire's table, scoring|key 5\nwait 20\nkey s\nwait 20\n"
  "Blackjack's table|key 6\nwait 20\nkey 1\nwait 40\n"
)
for t in "${tables[@]}"; do
  [ -n "$only" ] && break
  start_game "key Space\nwait 40\n${t#*|}" "$silent"
  window_of "$game_pid" >/dev/null
  sleep 8
  measure "${t%%|*} left alone (${idle_s} s)" "$idle_s" "$game_pid"
  stop_game
done

# Solitaire, silent, deal 14769: the pointer swept over its table, then a card dragged the same way.
start_game 'key Space\nwait 40\nkey 5\nwait 20\nkey n\nwait 20\nkey g\ntype 14769\nkey Enter\nwait 20\n' \
  '2,5,3,0,1,1,1,2,3,4,5,6,7,8,'
win=$(window_of "$game_pid")
sleep 8
measure "1000 mouse moves over Solitaire's table" 0 "$game_pid" -- sweep "$win"; figure[solsweep]=$last_cpu
measure "1000 mouse moves dragging a card" 0 "$game_pid" -- drag "$win"; figure[soldrag]=$last_cpu
stop_game

if [ "${KW_FIGURES_SAVER:-1}" != 0 ] && [ -z "$only" ]; then
  start_game 'key Space\nwait 40\n'
  # The idle watch starts the saver after 2400 ticks (about 132 s) without input.
  saver=""
  for _ in $(seq 1800); do
    saver=$(pgrep -P "$game_pid" | head -1 || true)
    [ -n "$saver" ] && break
    sleep 0.1
  done
  if [ -n "$saver" ]; then
    sleep 2
    measure "the saver running, kwplay (${idle_s} s)" "$idle_s" "$game_pid"
    measure "the saver running, the saver (${idle_s} s)" "$idle_s" "$saver"
  else
    echo "the saver did not start within 180 s"
  fi
  stop_game
fi

# --- the same figures of two other card games, when asked -------------------------------------
# Debian installs Aisleriot's sol in /usr/games, which root's path (and others') leaves out.
peer_command() { command -v "$1" 2>/dev/null || { [ -x "/usr/games/$1" ] && echo "/usr/games/$1"; }; }
# ratio LABEL OURS THEIRS SECONDS: ours / theirs, or why it cannot be told: a figure under one
# clock tick over the time measured is no figure to divide by.
ratio() {
  local tick; tick=$(pct 1 "$4")
  if [ "$(echo "$3 < $tick" | bc -l)" = 1 ]; then
    printf '  %-42s not taken: the peer used less than one clock tick (%.2f %%) in %s s\n' "$1" "$tick" "$4"
  else
    printf '  %-42s %s\n' "$1" "$(echo "scale=2; $2 / $3" | bc -l)"
  fi
}

if [ "${KW_FIGURES_PEERS:-0}" = 1 ]; then
  peers=(sol kpat)
  missing=()
  for p in "${peers[@]}"; do peer_command "$p" >/dev/null || missing+=("$p"); done
  if [ ${#missing[@]} -gt 0 ]; then
    pkgs=()
    for p in "${missing[@]}"; do if [ "$p" = sol ]; then pkgs+=(aisleriot); else pkgs+=("$p"); fi; done
    echo "installing ${pkgs[*]} for the side-by-side figures ..."
    if [ "$(id -u)" = 0 ]; then apt-get install -y "${pkgs[@]}" >/dev/null; else sudo apt-get install -y "${pkgs[@]}" >/dev/null; fi
  fi
  # KPat ends with a segmentation fault when no session bus answers: one of its own for the peers.
  if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ] && command -v dbus-daemon >/dev/null; then
    bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS=${bus%%$'\n'*}
    bus_pid=${bus##*$'\n'}
  fi
  echo
  echo "beside other card games (kwplay's figure / theirs):"
  for p in "${peers[@]}"; do
    cmd=$(peer_command "$p") || { echo "  $p: not taken, not installed"; continue; }
    "$cmd" >/dev/null 2>&1 &
    peer=$!
    pwin=$(window_of "$peer")
    sleep 5
    if [ -z "$only" ]; then
      measure "$p waiting (${idle_s} s)" "$idle_s" "$peer"
      ratio "ratio, title / waiting" "${figure[title]}" "$last_cpu" "$idle_s"
      ratio "ratio, Crazy Eights / waiting" "${figure[crazy8s]}" "$last_cpu" "$idle_s"
    fi
    if [ -n "$pwin" ]; then
      t0=$(now_s)
      measure "$p, 1000 mouse moves" 0 "$peer" -- sweep "$pwin"
      ratio "ratio, mouse sweep" "${figure[sweep]}" "$last_cpu" "$(echo "$(now_s) - $t0" | bc -l)"
    else
      echo "  $p, 1000 mouse moves: not taken, its window was not found"
    fi
    kill "$peer" 2>/dev/null || true
    wait "$peer" 2>/dev/null || true
  done
fi

if [ -n "$only" ]; then exit 0; fi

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
  # Thirty-one, Solitaire, the Matching Game and Blackjack dealt, each quit back to the title
  # (Thirty-one: GAME OVER, then the goodbye; Solitaire: no second game; the others: the goodbye).
  [7-tables]="${title}key 3\nwait 20\nkey 2\nwait 40\nkey q\nwait 20\nkey Space\nwait 20\nkey Space\nwait 20\nkey 5\nwait 10\nkey n\nwait 40\nkey q\nwait 20\nkey n\nwait 20\nkey 4\nwait 20\nkey 1\nwait 40\nkey q\nwait 20\nkey Space\nwait 20\nkey 6\nwait 20\nkey 1\nwait 40\nkey q\nwait 20\nkey Space\nwait 20\n"
)

echo
echo "headless tours, instructions executed (valgrind --tool=callgrind, kwplay only):"
total=0
untaken=0
for name in $(printf '%s\n' "${!tours[@]}" | sort); do
  fresh
  rm -f "$work/cg.out"
  printf '%b' "${tours[$name]}${quit}" >"$work/game/tour.kws"
  set +e
  (cd "$work/game" && valgrind --tool=callgrind --callgrind-out-file="$work/cg.out" \
     ./kwplay --video=headless --script=tour.kws --seed=3 >/dev/null 2>"$work/cg.err")
  rc=$?
  set -e
  ir=$(awk '/^(summary|totals):/ {print $2; exit}' "$work/cg.out" 2>/dev/null || true)
  # A tour that stopped halfway measured another path than its name says: no figure.
  if [ "$rc" -ne 0 ] || [ -z "$ir" ]; then
    printf '  %-20s not taken: the tour did not end as planned (status %s)\n' "${name#*-}" "$rc"
    untaken=$((untaken + 1))
    continue
  fi
  total=$((total + ir))
  printf '  %-20s %'"'"'16d Ir\n' "${name#*-}" "$ir"
done
if [ "$untaken" -eq 0 ]; then
  printf '  %-20s %'"'"'16d Ir\n' "all tours" "$total"
else
  printf '  %-20s not taken: %d tours did not end as planned\n' "all tours" "$untaken"
fi
