#!/usr/bin/env bash
# tarvix-search against grep, side by side.
#
# Builds (or reuses) the English and the German normal dictionary with mkdict from
# the system word lists, then for each mask times whole processes:
#   tarvix-search -n 0 MASK           (the dictionary, through its index)
#   grep -x REGEX plain-list          (the same words as a plain list, '?' -> '.', '*' -> '.*')
# in alternating batches, and prints the median time per process of each and their
# ratio, by the wall clock and by CPU time (user + sys). The machine is shared and
# noisy: only the ratios, measured in the same run, mean something. The listing
# counts are compared too, so a fast wrong answer shows.
#
# Then the in-process benchmark of the scan alone (bench_search) on the English
# dictionary.
#
#   bench/search.sh                 BUILD_DIR (default build-bench) and WORK_DIR
#                                   (default $TMPDIR/zemble-bench-search) may be set;
#                                   REPS batches (default 7) of BATCH runs (default 10)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build-bench}
WORK_DIR=${WORK_DIR:-${TMPDIR:-/tmp}/zemble-bench-search}
REPS=${REPS:-7}
BATCH=${BATCH:-10}
MASKS=('A?G*' '*ING' '?A??' 'S*X*' '????' '*' '*Q*J*X*')

if [[ ! -x $BUILD_DIR/bin/tarvix-search || ! -x $BUILD_DIR/bin/mkdict || ! -x $BUILD_DIR/bench/bench_search ]]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEMBLE_WITH_QT=OFF >/dev/null
  cmake --build "$BUILD_DIR" --target tarvix-search mkdict bench_search -j 2 >/dev/null
fi
SEARCH=$BUILD_DIR/bin/tarvix-search
MKDICT=$BUILD_DIR/bin/mkdict

mkdir -p "$WORK_DIR"
export ZEMBLE_PREFIX=$WORK_DIR/prefix   # touch no one's home
export LC_ALL=C.UTF-8

# name number profile word-lists (comma-separated) base syn1 syn2
DICTS=(
  "English 4 en /usr/share/dict/american-english-huge,/usr/share/dict/british-english-huge us3 uss3a uss3b"
  "German 2 de /usr/share/dict/ngerman d_nss d_ns1 d_ns2"
)

build_dictionary() {
  local name=$1 profile=$3 words=$4 base=$5 syn1=$6 syn2=$7
  local out=$WORK_DIR/$name list fresh=1 args=()
  IFS=, read -r -a lists <<<"$words"
  for list in "${lists[@]}"; do
    if [[ ! -f $list ]]; then
      echo "missing word list $list (Debian: wamerican-huge, wbritish-huge, wngerman)" >&2
      return 1
    fi
    [[ -f $out/$base.cff && $out/$base.cff -nt $list ]] || fresh=0
    args+=(--words "$list")
  done
  if [[ $fresh == 1 && -f $out/plain.txt ]]; then return 0; fi
  "$MKDICT" --profile "$profile" "${args[@]}" --out "$out" --base "$base" --syn1 "$syn1" \
    --syn2 "$syn2" --plain-list "$out/plain.txt" >/dev/null
}

now_ns() { date +%s%N; }

# Children's CPU seconds so far (user + sys), from the shell's own accounting.
# (times must run in this shell, not in a pipe's subshell, to see our children.)
children_cpu() {
  times >"$WORK_DIR/times.txt"
  awk 'NR == 2 { for (i = 1; i <= 2; i++) { split($i, p, "m"); sub("s", "", p[2]); s += p[1] * 60 + p[2] } print s }' \
    "$WORK_DIR/times.txt"
}

# Runs "$@" BATCH times; prints the wall and CPU milliseconds per run.
time_batch() {
  local start end cpu0 cpu1
  children_cpu >"$WORK_DIR/cpu0.txt"
  start=$(now_ns)
  for ((i = 0; i < BATCH; i++)); do "$@" >/dev/null 2>&1 || true; done
  end=$(now_ns)
  children_cpu >"$WORK_DIR/cpu1.txt"
  cpu0=$(<"$WORK_DIR/cpu0.txt")
  cpu1=$(<"$WORK_DIR/cpu1.txt")
  awk -v w="$((end - start))" -v c0="$cpu0" -v c1="$cpu1" -v b="$BATCH" \
    'BEGIN { printf "%.4f %.4f\n", w / 1e6 / b, (c1 - c0) * 1000 / b }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

to_regex() { local m=$1; m=${m//\?/.}; m=${m//\*/.*}; printf '%s' "$m"; }

printf '%-8s %-9s %8s %8s | %9s %9s %6s | %9s %9s %6s\n' dict mask words grep \
  "wall ms" "grep ms" ratio "cpu ms" "grep cpu" ratio
for entry in "${DICTS[@]}"; do
  read -r name number profile words base syn1 syn2 <<<"$entry"
  build_dictionary "$name" "$number" "$profile" "$words" "$base" "$syn1" "$syn2" || continue
  dir=$WORK_DIR/$name
  for mask in "${MASKS[@]}"; do
    regex=$(to_regex "$mask")
    found=$( ("$SEARCH" -d "$number" --dir "$dir" -n 0 "$mask" 2>/dev/null || true) | wc -l)
    expected=$( (grep -x -e "$regex" "$dir/plain.txt" || true) | wc -l)
    : >"$WORK_DIR/t.txt"
    : >"$WORK_DIR/g.txt"
    for ((r = 0; r < REPS; r++)); do
      time_batch "$SEARCH" -d "$number" --dir "$dir" -n 0 "$mask" >>"$WORK_DIR/t.txt"
      time_batch grep -x -e "$regex" "$dir/plain.txt" >>"$WORK_DIR/g.txt"
    done
    tw=$(cut -d' ' -f1 "$WORK_DIR/t.txt" | median); tc=$(cut -d' ' -f2 "$WORK_DIR/t.txt" | median)
    gw=$(cut -d' ' -f1 "$WORK_DIR/g.txt" | median); gc=$(cut -d' ' -f2 "$WORK_DIR/g.txt" | median)
    awk -v n="$name" -v m="$mask" -v f="$found" -v e="$expected" -v tw="$tw" -v gw="$gw" -v tc="$tc" -v gc="$gc" \
      'BEGIN { printf "%-8s %-9s %8d %8d | %9.2f %9.2f %6.2f | %9.2f %9.2f %6.2f%s\n", n, m, f, e, tw, gw, tw / gw,
               tc, gc, (gc > 0 ? tc / gc : 0), (f == e ? "" : "   COUNTS DIFFER") }'
  done
done
echo
echo "Goals: keyed masks (A?G*, *ING, ?A??, S*X*) at 0.3 of grep's time or less; unkeyed (????, *, *Q*J*X*) at most grep's."
echo
"$BUILD_DIR/bench/bench_search" "$WORK_DIR/English" us3 9
