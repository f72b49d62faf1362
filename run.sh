#!/usr/bin/env bash
# Installs what is missing, builds the suite, prepares the six dictionaries beside
# the solver (once) and starts the solver.
#
#   ./run.sh            start the solver window
#   ./run.sh MASK       search MASK on the command line instead (tarvix-search)
#   ./run.sh setup [en|da|de|es]
#                       start the installation wizard of one edition (English by default)
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null

if [ "${1:-}" = "setup" ]; then
  case "${2:-en}" in
    en) edition=setup ;;
    da) edition=setup-da ;;
    de) edition=setup-de ;;
    es) edition=setup-es ;;
    *) echo "usage: ./run.sh setup [en|da|de|es]" >&2; exit 2 ;;
  esac
  cmake --build build-release -j "$jobs" --target "$edition"
  if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" = "" ]; then
    echo "The setup is a window: it needs a display." >&2
    exit 1
  fi
  exec "build-release/bin/$edition"
fi
cmake --build build-release -j "$jobs" --target tarvix tarvix-search mkdict reg
bin="$PWD/build-release/bin"

# The dictionaries are generated from Debian's word lists and thesauri; the script
# skips those that are up to date.
./scripts/build-dictionaries "$bin" "$bin/mkdict"

# First start without an installation: write what the English edition's setup
# would have written, but only where nothing is saved yet.
seed() {  # seed SECTION NAME TYPE DATA
  local key="HKLM\\SOFTWARE\\CrossWord Zemble\\Tarvix\\$1"
  "$bin/reg" query "$key" /v "$2" >/dev/null 2>&1 || "$bin/reg" add "$key" /v "$2" /t "$3" /d "$4" /f >/dev/null
}
seed Language MainLanguage REG_DWORD 9
seed Language HelpLanguage REG_DWORD 9
seed Language DictionaryLanguage REG_DWORD 9
seed Quickstart ShowQuickStart REG_SZ Yes
seed Dictionary DictionaryNo REG_DWORD 4

cd "$bin"
if [ $# -gt 0 ]; then
  exec ./tarvix-search "$@"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" = "" ]; then
  echo "No display found: showing a search on the command line instead (./run.sh MASK searches MASK)."
  exec ./tarvix-search 'A?G*'
fi
exec ./tarvix
