#!/usr/bin/env bash
# tarvix-search against grep, side by side.
#
# Builds (or reuses) the English and the German normal dictionary with mkdict from
# the system word lists and thesauri, as scripts/build-dictionaries does, then for
# each mask times whole processes, taking turns (bench_spawn):
#   /bin/true                         (an empty process: what starting one costs)
#   tarvix-search -n 0 MASK           (the dictionary, through its index)
#   grep -E -x REGEX plain-list       (the same words as a plain list, '?' -> '.', '*' -> '.*')
# Output goes to a file: grep stops at its first match when writing to /dev/null.
# Per mask it prints the median time per process of each, by the wall clock and
# by the CPU time the kernel accounted to it (user + sys), and two ratios:
#   whole    tarvix-search / grep
#   work     (tarvix-search - true) / (grep - true): the work above an empty process
# The machine is shared and noisy: only ratios measured in the same run mean
# something, and CPU time is the steadier of the two. The listing counts are
# compared too, so a fast wrong answer shows.
#
# Then the in-process benchmark of the scan alone (bench_search) on the English
# dictionary.
#
#   bench/search.sh                 BUILD_DIR (default build-bench) and WORK_DIR
#                                   (default $TMPDIR/zemble-bench-search) may be set;
#                                   REPS x BATCH runs of each command (default 15 x 5)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
REPS=${REPS:-15}
BATCH=${BATCH:-5}
MASKS=('A?G*' '*ING' '?A??' 'S*X*' '????' '*Q*J*X*' '*')

# The build, the work folder, DICTS and build_dictionary: the English and the
# German normal dictionary with their words as a plain list.
# shellcheck source=bench/race.sh
source "$ROOT/bench/race.sh" bench_search

to_regex() { local m=$1; m=${m//\?/.}; m=${m//\*/.*}; printf '%s' "$m"; }

printf '%-8s %-8s %7s %7s | %-32s | %-32s\n' "" "" "" "" "wall ms: true ours grep" "cpu ms: true ours grep"
printf '%-8s %-8s %7s %7s | %5s %6s %6s %5s %5s | %5s %6s %6s %5s %5s\n' dict mask words grep \
  true ours grep whole work true ours grep whole work
for entry in "${DICTS[@]}"; do
  read -r name number profile words thesaurus base syn1 syn2 <<<"$entry"
  build_dictionary "$name" "$number" "$profile" "$words" "$thesaurus" "$base" "$syn1" "$syn2" || continue
  dir=$WORK_DIR/$name
  for mask in "${MASKS[@]}"; do
    regex=$(to_regex "$mask")
    found=$( ("$SEARCH" -d "$number" --dir "$dir" -n 0 "$mask" 2>/dev/null || true) | wc -l)
    expected=$( (grep -E -x -e "$regex" "$dir/plain.txt" || true) | wc -l)
    # One row per command: median wall and CPU milliseconds per process.
    "$SPAWN" "$WORK_DIR/out.txt" "$((REPS * BATCH))" -- /bin/true \
      -- "$SEARCH" -d "$number" --dir "$dir" -n 0 "$mask" \
      -- grep -E -x -e "$regex" "$dir/plain.txt" >"$WORK_DIR/times.txt"
    { read -r ew ec; read -r tw tc; read -r gw gc; } <"$WORK_DIR/times.txt"
    awk -v n="$name" -v m="$mask" -v f="$found" -v e="$expected" \
      -v ew="$ew" -v tw="$tw" -v gw="$gw" -v ec="$ec" -v tc="$tc" -v gc="$gc" '
      function ratio(a, b) { return b > 0 ? a / b : 0 }
      BEGIN {
        printf "%-8s %-8s %7d %7d | %5.1f %6.1f %6.1f %5.2f %5.2f | %5.1f %6.1f %6.1f %5.2f %5.2f%s\n",
          n, m, f, e, ew, tw, gw, ratio(tw, gw), ratio(tw - ew, gw - ew),
          ec, tc, gc, ratio(tc, gc), ratio(tc - ec, gc - ec), (f == e ? "" : "   COUNTS DIFFER")
      }'
  done
done
echo
echo "Goals: work ratio at most 0.3 for keyed masks (A?G*, *ING, ?A??, S*X*), at most 0.5 for"
echo "masks without a key (????, *Q*J*X*, *); whole ratio at most 1.0 for every mask."
echo
"$BUILD_DIR/bench/bench_search" "$WORK_DIR/English" us3 9
