#!/usr/bin/env bash
# Regenerates the README's screenshots, docs/title.png, docs/crazy8s.png and docs/solitaire.png,
# from seeded headless runs of kwplay. Usage: docs/screenshots.sh [GAME_DIR]  (default: build/game, as ./build.sh makes)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
game=$(cd "${1:-$here/../build/game}" && pwd)
[ -x "$game/kwplay" ] || { echo "no kwplay in $game: build first (./build.sh)" >&2; exit 1; }

# A private copy of the game directory, so that the player's scores and settings stay untouched.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$game/." "$work/"
rm -f "$work/kwcards.ini"

# The title screen after the opening; then Crazy Eights with seed 35: the player's 2 of spades,
# the computer's 2 of diamonds in answer (the plays a test shares, tests/support/
# crazy8s_seed35.txt), and two of the four cards owed already drawn.
{
  printf 'key Space\nwait 3\nshot title.png\nkey 2\nwait 3\n'
  cat "$here/../tests/support/crazy8s_seed35.txt"
  cat <<'SCRIPT'
key Up
wait 1
key Space
wait 1
key Space
wait 3
shot crazy8s.png
key Esc
SCRIPT
} > "$work/shots.txt"

status=0
(cd "$work" && ./kwplay --video=headless --seed=35 --no-mouse --script=shots.txt) >/dev/null 2>&1 ||
  status=$?
# 3: the script ended at the game's closing banner, as planned.
if [ "$status" -ne 0 ] && [ "$status" -ne 3 ]; then
  echo "kwplay ended with status $status" >&2
  exit 1
fi
# Solitaire in scoring mode with seed 3, drawing three: the stock turned twice, the fan of the
# second turn beside it, the clock at 0:11, then the hint's marks.
cat > "$work/solitaire.txt" <<'SCRIPT'
key Space
wait 3
key 5
wait 2
key s
wait 2
key d
wait 1
key Down
key Space
wait 1
key Space
wait 200
key h
wait 1
shot solitaire.png
SCRIPT
status=0
(cd "$work" && XDG_CONFIG_HOME="$work/.config" ./kwplay --video=headless --seed=3 --no-mouse \
  --script=solitaire.txt) >/dev/null 2>&1 || status=$?
if [ "$status" -ne 3 ]; then
  echo "kwplay ended with status $status" >&2
  exit 1
fi
cp "$work/title.png" "$work/crazy8s.png" "$work/solitaire.png" "$here/"
echo "wrote $here/title.png, $here/crazy8s.png and $here/solitaire.png"
