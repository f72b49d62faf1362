#!/usr/bin/env bash
# Installs what is missing, checks the formatting of the sources, builds, and runs
# every test: first the whole suite
# and the Debian packages made from it, then everything without a window again
# under AddressSanitizer and
# UndefinedBehaviorSanitizer, then each fuzz target for a few seconds (when clang
# is there). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps

# The sources as .clang-format writes them (scripts/check-format --fix mends them),
# and every include pointing down the layers (scripts/check-layers).
./scripts/check-format
./scripts/check-layers

jobs=$(nproc 2>/dev/null || echo 2)
export QT_QPA_PLATFORM=offscreen

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

# The Debian packages, from this build and quickly compressed, checked unpacked:
# lintian, files, links, fields, and a search in the packaged dictionaries.
# (scripts/check-deb installs them into a clean Debian root: see the README.)
export BUILD_DIR="$PWD/build" DICT_DIR="$PWD/build/dictionaries"
./scripts/build-deb --compress gzip build/deb
./scripts/check-packages build/deb
unset BUILD_DIR DICT_DIR

cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZEMBLE_WITH_QT=OFF -DZEMBLE_SANITIZE=ON >/dev/null
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

# Each fuzz target briefly, from its seeds; scripts/fuzz --runs N runs them long.
if command -v clang++ >/dev/null; then
  ./scripts/fuzz --seconds 5
fi
