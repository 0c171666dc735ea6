#!/usr/bin/env bash
# Solitaire's solver beside KPatience's in one run, both on one core: KPat's solver on its
# Klondike deals 1 to 500 (`kpat --solve`, draw one and draw three by its setting KlondikeEasy)
# and bench/solver_bench on seeds 1 to 500, both without a limit on turn-overs. Prints the shares
# won, lost and undecided, the mean, median and worst time a deal, and the ratios (ours / KPat's)
# of the undecided shares and of the mean times.
# KPat's answer for a deal is its line "N won|lost|unknown (T ms)": won and lost are proofs,
# unknown (its search gave up) and a deal with no line at all count as undecided; T is the time
# KPat's solver measured for the deal, in whole milliseconds (the program's start is left out,
# as bench/solver_bench leaves out the deal).
# With KW_KPAT_INSTALL=1 kpat is installed with apt-get when missing (only then); without kpat
# the table has our rows alone and says so. Builds bench/solver_bench in a release tree
# (build-rel/, or $KW_SOLVER_BUILD). KW_SOLVER_DEALS (500) sets the deals of each side,
# KW_SOLVER_CPU (0) the core both run on.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${KW_SOLVER_BUILD:-$root/build-rel}
deals=${KW_SOLVER_DEALS:-500}
cpu=${KW_SOLVER_CPU:-0}

case "$deals" in '' | *[!0-9]* | 0*)
  echo "solver_vs_kpat: KW_SOLVER_DEALS must be a number from 1 on" >&2
  exit 2
  ;;
esac
for tool in cmake ninja taskset awk; do
  command -v "$tool" >/dev/null || { echo "solver_vs_kpat: $tool is not installed" >&2; exit 1; }
done

# kpat lives in /usr/games, which root's PATH may leave out.
find_kpat() { command -v kpat 2>/dev/null || { [ -x /usr/games/kpat ] && echo /usr/games/kpat; } || true; }
kpat=$(find_kpat)
if [ -z "$kpat" ] && [ "${KW_KPAT_INSTALL:-0}" = 1 ]; then
  echo "installing kpat for the side-by-side figures ..."
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo=sudo
  lock=(-o DPkg::Lock::Timeout=600)
  $sudo apt-get "${lock[@]}" update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get "${lock[@]}" install -y kpat >/dev/null
  kpat=$(find_kpat)
fi
[ -n "$kpat" ] || echo "kpat is not installed: KPat's side is skipped (KW_KPAT_INSTALL=1 installs it)"

echo "building bench/solver_bench in $build ..."
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKW_SANITIZE=OFF -DKW_BUILD_BENCH=ON >/dev/null
cmake --build "$build" -j "${KW_SOLVER_JOBS:-4}" -t solver_bench >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

load_before=$(uptime)

# Ours: one benchmark process for both draw counts; its counters as "draw won lost undecided
# mean median worst".
echo "our solver, seeds 1-$deals, draw one and draw three, on core $cpu ..."
KW_SOLVER_DEALS=$deals taskset -c "$cpu" "$build/bench/solver_bench" \
  --benchmark_filter='^deals/(1|3)/-1/' --benchmark_format=json >"$work/ours.json"
awk '
  # lines as  "name": "deals/1/-1/iterations:1",  and  "won%": 8.64e+01,
  { key = $1; gsub(/[":]/, "", key); value = $2; gsub(/[",]/, "", value) }
  key == "name" { split(value, part, "/"); draw = part[2] }
  key == "won%" { won[draw] = value }       key == "lost%" { lost[draw] = value }
  key == "undecided%" { und[draw] = value } key == "mean_ms" { mean[draw] = value }
  key == "median_ms" { med[draw] = value }  key == "worst_ms" { worst[draw] = value }
  END { for (d in won) print d, won[d], lost[d], und[d], mean[d], med[d], worst[d] }
' "$work/ours.json" >"$work/ours.txt"
[ "$(wc -l <"$work/ours.txt")" -eq 2 ] || { echo "solver_vs_kpat: solver_bench gave no figures" >&2; exit 1; }

# KPat's: one process for each draw count over deals 1 to N, in a home of its own (its setting
# for the draw, nothing of the user's read or written).
kpat_rows=0
if [ -n "$kpat" ]; then
  for draw in 1 3; do
    echo "KPat's solver, deals 1-$deals, draw $draw, on core $cpu ..."
    home=$work/kpat$draw
    mkdir -p "$home/config" "$home/data" "$home/cache" "$home/run"
    chmod 700 "$home/run"
    easy=true
    [ "$draw" = 3 ] && easy=false
    printf '[General Settings]\nKlondikeEasy=%s\n' "$easy" >"$home/config/kpatrc"
    set +e
    # 18 is KPat's Klondike (the number of its picture in KPat's game list).
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache \
      XDG_RUNTIME_DIR=$home/run QT_QPA_PLATFORM=offscreen \
      taskset -c "$cpu" timeout "${KW_KPAT_TIMEOUT_S:-3600}" \
      "$kpat" --solve 18 --start 1 --end "$deals" >"$work/kpat$draw.txt" 2>"$work/kpat$draw.err" </dev/null
    rc=$?
    set -e
    [ "$rc" -eq 0 ] || echo "  kpat ended with status $rc (its missing deals count as undecided)"
  done
  kpat_rows=1
fi

# kpat_stats FILE: "won lost undecided mean median worst" over deals 1 to N, and on stderr the
# answers that were neither won, lost nor unknown.
kpat_stats() {
  awk -v n="$deals" '
    $1 ~ /^[0-9]+$/ && $3 ~ /^\([0-9]+$/ && $4 == "ms)" && $1 >= 1 && $1 <= n && !($1 in seen) {
      seen[$1] = 1; t = substr($3, 2) + 0; ms[++m] = t; sum += t
      if ($2 == "won") won++
      else if ($2 == "lost") lost++
      else { if ($2 != "unknown") other[$2]++ }
    }
    END {
      for (w in other) printf "  kpat answered \"%s\" %d times (counted undecided)\n", w, other[w] > "/dev/stderr"
      if (m < n) printf "  kpat gave no answer for %d deals (counted undecided)\n", n - m > "/dev/stderr"
      # sort the times (insertion sort: a few hundred values)
      for (i = 2; i <= m; i++) { v = ms[i]; j = i - 1; while (j >= 1 && ms[j] > v) { ms[j + 1] = ms[j]; j-- } ms[j + 1] = v }
      printf "%s %s %s %s %s %s\n", 100 * won / n, 100 * lost / n, 100 * (n - won - lost) / n,
        (m ? sum / m : 0), (m ? ms[int(m / 2) + 1] : 0), (m ? ms[m] : 0)
    }' "$1"
}

load_after=$(uptime)

echo
echo "Solitaire's solver beside KPat's, $deals deals each, no limit on turn-overs, core $cpu of $(nproc)"
echo "  load before: ${load_before##*load average: }   after: ${load_after##*load average: }"
printf '%-12s %-6s %8s %8s %12s %10s %10s %10s\n' "" "" "won %" "lost %" "undecided %" "mean ms" "median ms" "worst ms"
row() { printf '%-12s %-6s %8.1f %8.1f %12.1f %10.2f %10.2f %10.1f\n' "$@"; }
for draw in 1 3; do
  label="draw one"
  [ "$draw" = 3 ] && label="draw three"
  read -r _ ow ol ou om omed ox < <(awk -v d="$draw" '$1 == d' "$work/ours.txt")
  row "$label" ours "$ow" "$ol" "$ou" "$om" "$omed" "$ox"
  if [ "$kpat_rows" = 1 ]; then
    read -r kw kl ku km kmed kx < <(kpat_stats "$work/kpat$draw.txt")
    row "" KPat "$kw" "$kl" "$ku" "$km" "$kmed" "$kx"
    ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }
    printf '%-12s %-6s undecided %s, mean time %s\n' "" "ratio" "$(ratio "$ou" "$ku")" "$(ratio "$om" "$km")"
  fi
done
if [ "$kpat_rows" = 1 ]; then
  # The same deal number lays the same cards in either draw: drawing one card can take every
  # line that drawing three can, so a deal KPat proves lost in draw one and won in draw three
  # would show a wrong answer.
  odd=$(awk 'FNR == NR { if ($2 == "lost") lost[$1] = 1; next } $2 == "won" && ($1 in lost)' \
    "$work/kpat1.txt" "$work/kpat3.txt" | wc -l)
  echo "KPat's deals proved lost in draw one but won in draw three: $odd (0 when its answers agree)"
  echo "(KPat's times are whole milliseconds, as it prints them; ours are the solver's call alone.)"
else
  echo "KPat's rows are left out: kpat is not installed (KW_KPAT_INSTALL=1 installs it)."
fi
