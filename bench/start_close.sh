#!/bin/sh
# Times under Wine how fast the window starts with a long list file and how fast it closes
# (not part of make bench):
#
#   bench/start_close.sh [ROWS] [RUNS]      (defaults: 10000 3)
#
# Builds the Windows program and the timing driver (bench/start_close_win.cpp) in
# build/windows, then runs the driver the way the GUI tests run: on a virtual display and in
# a Wine prefix of its own. START_CLOSE_PROGRAM times another build of morvalebt.exe instead.
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
cmake --preset windows >/dev/null
cmake --build --preset windows --target morvalebt start_close_bench >/dev/null
program=${START_CLOSE_PROGRAM:-build/windows/bin/morvalebt.exe}
exec sh tests/gui/run_gui_tests.sh build/windows/bin/start_close_bench.exe "$program" \
  build/screenshots "$@"
