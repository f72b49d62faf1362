# What the benchmarks that race tarvix-search against a program over a plain word
# list share (bench/search.sh, bench/anagram.sh). Sourced after ROOT is set, with
# the build targets the benchmark needs as its arguments:
#
#   BUILD_DIR (default build-bench, a Release build without the windows) is
#   configured and the targets built; SEARCH, MKDICT and SPAWN name tarvix-search,
#   mkdict and bench_spawn there. WORK_DIR (default $TMPDIR/zemble-bench-search)
#   holds the dictionaries and a prefix of its own; the locale is C.UTF-8.
#
# DICTS: name number profile word-lists (comma-separated) thesaurus base syn1 syn2
# build_dictionary NAME NUMBER ...: compiles the dictionary into $WORK_DIR/NAME
# with mkdict, and its words as plain.txt beside it (one per line, UTF-8, as the
# dictionary holds them), unless both are newer than their inputs and mkdict.
BUILD_DIR=${BUILD_DIR:-$ROOT/build-bench}
WORK_DIR=${WORK_DIR:-${TMPDIR:-/tmp}/zemble-bench-search}
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEMBLE_WITH_QT=OFF >/dev/null
cmake --build "$BUILD_DIR" --target tarvix-search mkdict bench_spawn "$@" -j 2 >/dev/null
SEARCH=$BUILD_DIR/bin/tarvix-search
MKDICT=$BUILD_DIR/bin/mkdict
SPAWN=$BUILD_DIR/bench/bench_spawn

mkdir -p "$WORK_DIR"
export ZEMBLE_PREFIX=$WORK_DIR/prefix   # touch no one's home
export LC_ALL=C.UTF-8

# The English and the German normal dictionary, from the table of dictionaries.
# shellcheck source=scripts/dictionaries.sh
source "$ROOT/scripts/dictionaries.sh"
DICTS=()
for pick in "English 4" "German 2"; do
  read -r label number <<<"$pick"
  IFS='|' read -r _ _ base syn1 syn2 _ _ profile words _ thesaurus _ _ \
    < <(dictionary_rows | awk -F'|' -v n="$number" '$1 == n')
  DICTS+=("$label $number $profile $words $thesaurus $base $syn1 $syn2")
done

build_dictionary() {
  local name=$1 profile=$3 words=$4 thesaurus=$5 base=$6 syn1=$7 syn2=$8
  local out=$WORK_DIR/$name input fresh=1 args=()
  IFS=, read -r -a lists <<<"$words"
  for input in "${lists[@]}" "$thesaurus"; do
    if [[ ! -f $input ]]; then
      echo "missing $input (scripts/install-deps installs it)" >&2
      return 1
    fi
    [[ -f $out/$base.cff && $out/$base.cff -nt $input && $out/$base.cff -nt $MKDICT ]] || fresh=0
  done
  for input in "${lists[@]}"; do args+=(--words "$input"); done
  if [[ $fresh == 1 && -f $out/plain.txt ]]; then return 0; fi
  "$MKDICT" --profile "$profile" "${args[@]}" --thesaurus "$thesaurus" --out "$out" \
    --base "$base" --syn1 "$syn1" --syn2 "$syn2" --plain-list "$out/plain.txt" >/dev/null
}

