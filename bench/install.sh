#!/usr/bin/env bash
# The installation run against cp -r of the same files, for the English and the
# German edition.
#
# Builds each edition's medium (scripts/build-medium's mkmedium, the generated
# dictionaries of DICT_DIR), then bench_install installs it REPS times into a fresh
# prefix, alternating with `cp -r` of the installed tree, and prints the medians
# and their ratio (goal: at most 1.2), with the spread and the ratio of the
# fastest runs (the machine is shared; the fastest runs are the least disturbed).
# Each timed run starts after a sync, so that none pays for the dirty pages the
# run before it left.
#
#   bench/install.sh        BUILD_DIR (default build-bench), DICT_DIR (default its
#                           bin), WORK_DIR (default $TMPDIR/zemble-bench-install), REPS (5)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD_DIR=${BUILD_DIR:-$ROOT/build-bench}
WORK_DIR=${WORK_DIR:-${TMPDIR:-/tmp}/zemble-bench-install}
REPS=${REPS:-5}
bin="$BUILD_DIR/bin"
DICT_DIR=${DICT_DIR:-$bin}

if [[ ! -x $bin/mkmedium || ! -x $bin/mkdict || ! -x $bin/tarvix-search || ! -x $BUILD_DIR/bench/bench_install ]]; then
  [ -f "$BUILD_DIR/build.ninja" ] ||
    cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZEMBLE_WITH_QT=OFF >/dev/null
  cmake --build "$BUILD_DIR" --target mkmedium companion-standin mkdict tarvix-search bench_install -j 2 >/dev/null
fi
# shellcheck source=scripts/dictionaries.sh
source "$ROOT/scripts/dictionaries.sh"
for d in $(dictionary_edition_files 9) $(dictionary_edition_files 7); do
  if [ ! -f "$DICT_DIR/$d" ]; then
    "$ROOT/scripts/build-dictionaries" "$DICT_DIR" "$bin/mkdict"
    break
  fi
done

font_dir=/usr/share/fonts/truetype/dejavu
mkdir -p "$WORK_DIR"
for edition in en de; do
  medium="$WORK_DIR/medium-$edition"
  rm -rf "$medium"
  # The solver's window is not part of this build; its search program stands in
  # for the executable's size class (a few MB).
  "$bin/mkmedium" "$edition" "$medium" --setup "$bin/mkmedium" --solver "$bin/tarvix-search" \
    --help-dir "$bin" --dict-dir "$DICT_DIR" --font-regular "$font_dir/DejaVuSansMono.ttf" \
    --font-italic "$font_dir/DejaVuSansMono-Oblique.ttf" --standin "$bin/companion-standin" >/dev/null
  "$BUILD_DIR/bench/bench_install" "$edition" "$medium" "$WORK_DIR/run-$edition" "$REPS"
done
