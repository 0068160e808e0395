#!/bin/sh
# Times how fast the window fills its torrent list under Wine (not part of make bench):
#
#   bench/list_fill.sh [search|open] [FILES] [RUNS]      (defaults: search 2000 5)
#
# Builds the Windows program and the timing driver (bench/list_fill_win.cpp) in
# build/windows, then runs the driver the way the GUI tests run: on a virtual display, in a
# Wine prefix and with a drive letter of its own. LIST_FILL_PROGRAM times another build of
# morvalebt.exe instead (an older one, to compare).
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows --target morvalebt list_fill_bench >/dev/null
program=${LIST_FILL_PROGRAM:-build/windows/bin/morvalebt.exe}
exec sh tests/gui/run_gui_tests.sh build/windows/bin/list_fill_bench.exe "$program" \
  build/screenshots "$@"
