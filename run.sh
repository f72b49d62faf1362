#!/usr/bin/env bash
# Installs what is missing, builds the suite, prepares the six dictionaries beside
# the solver (once) and starts the solver.
#
#   ./run.sh            start the solver window
#   ./run.sh MASK       search MASK on the command line instead (tarvix-search)
#   ./run.sh deb [DIR]  build the Debian packages into DIR (build-release/deb)
#   ./run.sh setup [en|da|de|es]
#                       build the edition's installation medium under the build
#                       folder (build-release/medium-EDITION) and start its setup
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps

if [ "${1:-}" = deb ]; then
  # The Debian packages from the Release build, with their dictionaries.
  out="${2:-$PWD/build-release/deb}"
  BUILD_DIR="$PWD/build-release" ./scripts/build-deb "$out"
  echo "Install them with: sudo apt install $out/*.deb"
  exit 0
fi

if [ "${1:-}" = setup ]; then
  edition="${2:-en}"
  case "$edition" in en|da|de|es) ;; *) echo "usage: ./run.sh setup [en|da|de|es]" >&2; exit 2 ;; esac
  medium="$PWD/build-release/medium-$edition"
  BUILD_DIR="$PWD/build-release" ./scripts/build-medium "$edition" "$medium"
  exec "$medium/Setup.exe"
fi

jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release -j "$jobs" --target tarvix tarvix-search mkdict reg
bin="$PWD/build-release/bin"

# The dictionaries are generated from Debian's word lists and thesauri; the script
# skips those that are up to date.
./scripts/build-dictionaries "$bin" "$bin/mkdict"

# Without an installation the solver's first start chooses the language from
# the locale and a dictionary it finds (these, beside it), and saves both.
cd "$bin"
if [ $# -gt 0 ]; then
  exec ./tarvix-search "$@"
fi
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ "${QT_QPA_PLATFORM:-}" = "" ]; then
  echo "No display found: showing a search on the command line instead (./run.sh MASK searches MASK)."
  exec ./tarvix-search 'A?G*'
fi
exec ./tarvix
