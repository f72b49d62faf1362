#!/usr/bin/env bash
# tarvix-search's anagram searches against Debian's an, side by side.
#
# Builds (or reuses) the English dictionary with mkdict and its words as a plain
# list, as bench/search.sh does, then for each case times whole processes, taking
# turns (bench_spawn):
#   /bin/true                      (an empty process: what starting one costs)
#   tarvix-search ... ANAGRAM      (the dictionary, through an index of the words
#                                   the question can use)
#   an -d plain-list ...           (the same words as a plain list)
# Per case it prints the answers each listed, the median time per process of each
# by the wall clock and by the CPU time the kernel accounted to it, and two ratios:
#   whole    tarvix-search / an
#   work     (tarvix-search - true) / (an - true): the work above an empty process
# Goal: whole at most 0.2 for each case.
#
#   bench/anagram.sh               BUILD_DIR (default build-bench) and WORK_DIR
#                                  (default $TMPDIR/zemble-bench-search, shared with
#                                  bench/search.sh) may be set; REPS x BATCH runs of
#                                  each command (default 15 x 3)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
REPS=${REPS:-15}
BATCH=${BATCH:-3}
AN=/usr/games/an
[[ -x $AN ]] || { echo "no $AN (scripts/install-deps installs the package an)" >&2; exit 2; }

# The build, the work folder, DICTS and build_dictionary.
# shellcheck source=bench/race.sh
source "$ROOT/bench/race.sh"
read -r name number profile words thesaurus base syn1 syn2 <<<"${DICTS[0]}"
build_dictionary "$name" "$number" "$profile" "$words" "$thesaurus" "$base" "$syn1" "$syn2"
dir=$WORK_DIR/$name

# label | our arguments | an's arguments
CASES=(
  "words-from CROSSWORDING|--min 1 --words-from CROSSWORDING|-w -m 1 CROSSWORDING"
  "words-from DESPERATION|--min 1 --words-from DESPERATION|-w -m 1 DESPERATION"
  "phrase PAULMARTIN 2x4|--phrase PAULMARTIN --max-words 2 --min 4|-l 2 -m 4 PAULMARTIN"
)

printf '%-24s %6s %6s | %-32s | %-32s\n' "" "" "" "wall ms: true ours an" "cpu ms: true ours an"
printf '%-24s %6s %6s | %5s %6s %6s %5s %5s | %5s %6s %6s %5s %5s\n' case ours an \
  true ours an whole work true ours an whole work
for entry in "${CASES[@]}"; do
  IFS='|' read -r label ours theirs <<<"$entry"
  read -r -a oursArgs <<<"$ours"
  read -r -a anArgs <<<"$theirs"
  found=$( ("$SEARCH" -d "$number" --dir "$dir" -n 0 "${oursArgs[@]}" 2>/dev/null || true) | wc -l)
  expected=$( ("$AN" -d "$dir/plain.txt" "${anArgs[@]}" || true) | wc -l)
  "$SPAWN" "$WORK_DIR/out.txt" "$((REPS * BATCH))" -- /bin/true \
    -- "$SEARCH" -d "$number" --dir "$dir" -n 0 "${oursArgs[@]}" \
    -- "$AN" -d "$dir/plain.txt" "${anArgs[@]}" >"$WORK_DIR/times.txt"
  { read -r ew ec; read -r tw tc; read -r aw ac; } <"$WORK_DIR/times.txt"
  awk -v n="$label" -v f="$found" -v e="$expected" \
    -v ew="$ew" -v tw="$tw" -v aw="$aw" -v ec="$ec" -v tc="$tc" -v ac="$ac" '
    function ratio(a, b) { return b > 0 ? a / b : 0 }
    BEGIN {
      printf "%-24s %6d %6d | %5.1f %6.1f %6.1f %5.2f %5.2f | %5.1f %6.1f %6.1f %5.2f %5.2f%s\n",
        n, f, e, ew, tw, aw, ratio(tw, aw), ratio(tw - ew, aw - ew),
        ec, tc, ac, ratio(tc, ac), ratio(tc - ec, ac - ec), (f == e ? "" : "   COUNTS DIFFER")
    }'
done
echo
echo "Goal: whole ratio at most 0.2 for each case. The window's anagram searches and the"
echo "index's memory: QT_QPA_PLATFORM=offscreen build/bench/bench_window DIR."
