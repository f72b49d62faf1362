# What the benchmarks that race a program over a plain word list share: the
# dictionaries they use and how they are built. Sourced; expects MKDICT and
# WORK_DIR.
#
# DICTS: name number profile word-lists (comma-separated) thesaurus base syn1 syn2
# build_dictionary NAME NUMBER ...: compiles the dictionary into $WORK_DIR/NAME
# with mkdict, and its words as plain.txt beside it (one per line, UTF-8, as the
# dictionary holds them), unless both are newer than their inputs and mkdict.

DICTS=(
  "English 4 en /usr/share/dict/american-english-huge,/usr/share/dict/british-english-huge /usr/share/mythes/th_en_US_v2.dat us3 uss3a uss3b"
  "German 2 de /usr/share/dict/ngerman /usr/share/mythes/th_de_DE_v2.dat d_nss d_ns1 d_ns2"
)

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

