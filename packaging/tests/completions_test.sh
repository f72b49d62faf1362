#!/usr/bin/env bash
# The bash completions, run as bash runs them: each line below is completed at
# its end and the candidates compared. tarvix-search's options must be those of
# its --help, so new options complete without a change here.
#
#   completions_test.sh BIN_DIR COMPLETIONS_DIR
set -uo pipefail
bin="$1" completions="$2"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion || { echo "bash-completion is not installed"; exit 1; }
for f in "$completions"/*; do source "$f"; done
# Outside a real completion compopt has no completion to change.
compopt() { builtin compopt "$@" 2>/dev/null || true; }

# The commands under their installed names, in a scratch folder with a
# subfolder and a file to tell directories from files.
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/bin" "$scratch/here/folder"
touch "$scratch/here/file.txt"
ln -s "$bin/tarvix-search" "$scratch/bin/tarvix-search"
ln -s "$bin/mkdict" "$scratch/bin/tarvix-mkdict"
ln -s "$bin/reg" "$scratch/bin/tarvix-reg"
PATH="$scratch/bin:$PATH"
cd "$scratch/here" || exit 1

# Completes LINE at its end; prints the candidates sorted, one a line.
candidates() {
  local line="$1"
  COMP_LINE="$line"
  COMP_POINT=${#line}
  read -r -a COMP_WORDS <<<"$line"
  [[ $line == *" " ]] && COMP_WORDS+=("")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMPREPLY=()
  local spec function
  spec="$(complete -p "${COMP_WORDS[0]}")" || return
  function="${spec#*-F }"
  function="${function%% *}"
  "$function" "${COMP_WORDS[0]}" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]:-}"
  printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort
}
expect() {  # line expected-candidates...
  local line="$1"
  shift
  local got want
  got="$(candidates "$line" | tr '\n' ' ')"
  want="$(printf '%s\n' "$@" | sed '/^$/d' | sort | tr '\n' ' ')"
  [ "$got" = "$want" ] || fail "'$line' completes to [$got], expected [$want]"
}

# tarvix-search: every option of --help, the long spellings, dictionary numbers;
# a mask and the values of free options get nothing (no file names).
help_options="$(tarvix-search --help | grep -oE '(^|[ [(|])--?[a-z][a-z-]*' | sed -E 's/^[ [(|]//' | sort -u)"
expect "tarvix-search -" $help_options --dictionary --limit --help
expect "tarvix-search --s" $(grep -E '^--s' <<<"$help_options")
expect "tarvix-search -d " 1 2 3 4 5 6
expect "tarvix-search --dictionary=" 1 2 3 4 5 6
expect "tarvix-search --dir " folder
expect "tarvix-search -n " 0 10 20 50 100 200 400
expect "tarvix-search --phrase DORMITORY --max-words " 2 3
expect "tarvix-search --anagram LISTEN "
expect "tarvix-search -d 4 "
expect "tarvix-search -d 4 f"
expect "tarvix-search A?G"
for opt in $help_options; do
  # An option that takes a value ("--set P=LETTERS") completes none of files.
  if tarvix-search --help | grep -qE "(^|[ [])$opt [A-Z]"; then
    case $opt in -d | --dir | -n | --max-words) continue ;; esac
    expect "tarvix-search $opt "
  fi
done

# tarvix-mkdict: its options, profiles, encodings, folders and files.
expect "tarvix-mkdict --p" --plain-list --profile
expect "tarvix-mkdict --profile " da de de-crossword en es sv
expect "tarvix-mkdict --words-encoding I" ISO-8859-1 ISO-8859-15
expect "tarvix-mkdict --out " folder
expect "tarvix-mkdict --words f" file.txt folder
expect "tarvix-mkdict --language " 10 6 7 9
expect "tarvix-mkdict --base "
for opt in $(tarvix-mkdict --help | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u); do
  candidates "tarvix-mkdict -" | grep -qxF -- "$opt" || fail "tarvix-mkdict: $opt does not complete"
done

# tarvix-reg: verbs, roots, each verb's options, value types, files.
expect "tarvix-reg " /? add delete export import query
expect "tarvix-reg q" query
expect "tarvix-reg query H" 'HKCR\' 'HKCU\' 'HKEY_CLASSES_ROOT\' 'HKEY_CURRENT_USER\' 'HKEY_LOCAL_MACHINE\' 'HKLM\'
expect "tarvix-reg query HKLM\\Software /" /s /v /ve
expect "tarvix-reg add HKLM\\Software /" /d /f /t /v /ve
expect "tarvix-reg add HKLM\\Software /t " REG_BINARY REG_DWORD REG_SZ
expect "tarvix-reg delete HKLM\\Software /" /f /v /va /ve
expect "tarvix-reg export HKLM\\Software f" file.txt folder
expect "tarvix-reg import f" file.txt folder
for opt in $(tarvix-reg /? | grep -oE '/[a-z]+' | sort -u); do
  found=no
  for verb in query add delete export; do
    line="tarvix-reg $verb HKLM\\Software "
    [ $verb = export ] && line+="x.reg "
    candidates "$line/" | grep -qxF -- "$opt" && found=yes
  done
  [ $found = yes ] || fail "tarvix-reg: $opt does not complete"
done

# tarvix: its demonstration.
expect "tarvix " DEMO

echo "completions: $failures failed"
[ "$failures" -eq 0 ]
