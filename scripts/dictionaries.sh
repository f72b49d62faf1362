# shellcheck shell=bash
# Reads scripts/dictionaries.table for the scripts: source it.
#
#   dictionary_rows                 every row, "|"-separated, in the table's order
#   dictionary_files N...           the three file names of each numbered dictionary
#   dictionary_edition_files CODE   those of the dictionaries an edition ships (9 English,
#                                   6 Danish, 7 German, 10 Spanish)
#   dictionary_packages             the Debian dictionary packages' languages, in order
#   dictionary_package_files LANG   the file names of that package's dictionaries
#   dictionary_package_sources LANG the Debian packages they are compiled from

DICTIONARY_TABLE="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/dictionaries.table"

dictionary_rows() { grep -v -e '^#' -e '^[[:space:]]*$' "$DICTIONARY_TABLE"; }

# Prints "FIELD_A FIELD_B ..." (awk's $n, 1-based) of the rows where field $key is $value.
_dictionary_select() {  # key value fields...
  local key=$1 value=$2
  shift 2
  dictionary_rows | awk -F'|' -v key="$key" -v value="$value" -v fields="$*" '
    $key == value { n = split(fields, f, " "); for (i = 1; i <= n; i++) print $f[i] }'
}

dictionary_files() {
  local n
  for n in "$@"; do
    _dictionary_select 1 "$n" 3 4 5 | awk 'NR == 1 { print $0 ".cff"; next } { print $0 ".ccf" }'
  done | paste -sd' '
}

dictionary_edition_files() {
  local numbers
  numbers=$(_dictionary_select 7 "$1" 1)
  # shellcheck disable=SC2086
  dictionary_files $numbers
}

dictionary_packages() { dictionary_rows | awk -F'|' '!seen[$12]++ { print $12 }' | paste -sd' '; }

dictionary_package_files() {
  local numbers
  numbers=$(_dictionary_select 12 "$1" 1)
  # shellcheck disable=SC2086
  dictionary_files $numbers
}

dictionary_package_sources() { _dictionary_select 12 "$1" 13 | head -1; }
