#!/usr/bin/env bash
# The man pages stay in step with the programs: every option that a program's
# --help names is documented in its page, every option a page documents is one
# the program accepts, every exit status of --help is explained, and each page
# has the sections a reader looks for and formats without a groff warning.
#
#   man_pages_test.sh BIN_DIR SCD_DIR BUILT_MAN_DIR
set -uo pipefail
bin="$1" src="$2" built="$3"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The lines of one section of an scdoc source ("# NAME" headings).
section() {  # file heading
  awk -v h="# $2" '$0 == h { on = 1; next } /^# / { on = 0 } on' "$1"
}
# The options a page documents: the bold words at the start of OPTIONS items.
documented() {  # file
  section "$1" OPTIONS | grep -E '^\*[-/]' | grep -oE '\*[-/][A-Za-z0-9?-]+\*' | tr -d '*' | sort -u
}

# page | program in the build | how it prints its usage | option pattern | what
# the program says of an option it does not know (reg takes an unknown word for a
# stray key or file)
pages=(
  "tarvix-search|tarvix-search|--help|--?[a-z][a-z-]*|unknown option"
  "tarvix-mkdict|mkdict|--help|--?[a-z][a-z0-9-]*|unknown argument"
  "tarvix-reg|reg|/?|/[a-z?]+|unknown option|give one key|give a key and a file|invalid operation"
)
for row in "${pages[@]}"; do
  IFS='|' read -r page program helpopt pattern unknown <<<"$row"
  scd="$src/$page.1.scd"
  help="$("$bin/$program" "$helpopt")" || fail "$program $helpopt failed"
  docs="$(documented "$scd")"

  # Every option of --help (words starting with - or /, not inside other words).
  for opt in $(grep -oE "(^|[][ (|,])$pattern" <<<"$help" | sed -E 's/^[][ (|,]//' | sort -u); do
    grep -qxF -- "$opt" <<<"$docs" || fail "$page: --help names $opt, the man page does not document it"
  done
  # Every documented option is one the program accepts.
  for opt in $docs; do
    # In a scratch folder with a registry of its own: the option may take effect.
    scratch="$(mktemp -d)"
    known=no
    for verb in $([ "$program" = reg ] && echo - query add delete export || echo -); do
      case $verb in
        -) args=("$opt" x) ;;
        export) args=(export 'HKLM\SOFTWARE\x' x.reg "$opt") ;;
        *) args=("$verb" 'HKLM\SOFTWARE\x' "$opt") ;;
      esac
      out="$(cd "$scratch" && ZEMBLE_PREFIX="$scratch/prefix" "$bin/$program" "${args[@]}" 2>&1)"
      grep -qiE -- "$unknown" <<<"$out" || known=yes
    done
    rm -rf "$scratch"
    [ $known = yes ] || fail "$page: documents $opt, which $program does not know"
  done
  # Every option of the synopsis is documented.
  for opt in $(section "$scd" SYNOPSIS | grep -oE '\*[-/][A-Za-z0-9?-]+\*' | tr -d '*' | sort -u); do
    grep -qxF -- "$opt" <<<"$docs" || fail "$page: the synopsis names $opt, OPTIONS does not"
  done
  # Every exit status --help gives is explained.
  for code in $(grep -iE 'exit status|return code' <<<"$help" | grep -oE '\b[0-9]\b'); do
    section "$scd" "EXIT STATUS" | grep -qxF "*$code*" || fail "$page: exit status $code is not explained"
  done
done

for scd in "$src"/*.1.scd; do
  page="$(basename "$scd" .1.scd)"
  for heading in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT EXAMPLES "SEE ALSO"; do
    grep -qxF "# $heading" "$scd" || fail "$page: no $heading section"
  done
  # Those that use the registry say where it is and how to move it.
  if grep -q registry.db "$scd"; then
    section "$scd" ENVIRONMENT | grep -q ZEMBLE_PREFIX || fail "$page: ZEMBLE_PREFIX is not described"
  fi
  warnings="$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$built/$page.1" 2>&1 >/dev/null)"
  [ -z "$warnings" ] || fail "$page: groff warns: $warnings"
done

# Every command the package puts in /usr/bin has its page.
for cmd in tarvix tarvix-search tarvix-mkdict tarvix-reg; do
  [ -f "$src/$cmd.1.scd" ] || fail "no man page for $cmd"
done

echo "man pages: $failures failed"
[ "$failures" -eq 0 ]
