#!/usr/bin/env bash
# Times the Windows build's describing under Wine (not part of make bench):
#
#   bench/wine_describe.sh [COUNT] [RUNS]      (defaults: 500 10)
#
# Cross-builds morvalebt-cli.exe and read-files.exe, makes the Wine prefix and the
# benchmark collection when they are missing, takes the first COUNT torrents of the
# collection (a Windows command line holds about 500 of its paths), checks that the
# Windows build describes them byte for byte as the native build does, then times under
# one warm wineserver (so Wine's start-up is not counted twice):
#   search WORD <COUNT paths>   vs   read-files <COUNT paths>   (goal: at most 3x)
#   describe --mode 0 --raw <COUNT paths>
# and prints the medians, the fastest runs and the ratios. WINE_DESCRIBE_CLI times another
# build of morvalebt-cli.exe instead (an older one, to compare).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
count=${1:-500}
runs=${2:-10}
cd "$root"

cmake --preset windows > /dev/null
cmake --build --preset windows --target morvalebt-cli > /dev/null
# read-files is built for Windows with the same cross compiler, where the build has no
# target for it.
readf=$root/build/windows/bin/read-files.exe
if ! cmake --build --preset windows --target read-files > /dev/null 2>&1; then
    x86_64-w64-mingw32-g++-posix -O2 -static -o "$readf" bench/read_files.cpp
fi
make --no-print-directory wine-prefix
python3 bench/gen_collection.py build/bench/collection > /dev/null

export WINEPREFIX=$root/build/wine WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export HOME=$WINEPREFIX/home
mkdir -p "$HOME"
cli=${WINE_DESCRIBE_CLI:-$root/build/windows/bin/morvalebt-cli.exe}
tmp=$(mktemp -d)
# A wineserver that stays up between the runs (it ends itself half a minute after the last).
wineserver -p30 2> /dev/null || true
trap 'rm -rf "$tmp"' EXIT

cd build/bench/collection
set -f
paths=$(head -n "$count" paths.txt | tr '\n' ' ')
word=$(head -n 1 planted.txt | cut -f1)

wine "$cli" describe --mode 0 --raw $paths > "$tmp/win.out" || true
if [[ -x $root/build/native/bin/morvalebt-cli ]]; then
    "$root/build/native/bin/morvalebt-cli" describe --mode 0 --raw $paths > "$tmp/native.out" || true
    cmp -s "$tmp/win.out" "$tmp/native.out" ||
        { echo "wine_describe: the Windows build's blocks differ from the native build's" >&2; exit 1; }
    echo "sanity: $count blocks, the same bytes as the native build" >&2
fi

hyperfine -N --style none --warmup 2 --runs "$runs" --export-json "$tmp/h.json" \
    "wine $cli search $word $paths" "wine $readf $paths" \
    "wine $cli describe --mode 0 --raw $paths" > /dev/null
python3 - "$tmp/h.json" "$count" <<'PY'
import json, sys
results = json.load(open(sys.argv[1]))["results"]
count = int(sys.argv[2])
search, read, describe = results
def ms(v): return f"{v * 1000:.0f} ms"
print(f"{'under Wine, ' + str(count) + ' torrents':<34} {'median':>8} {'fastest':>8}  ratio to read-files (median, fastest)")
for label, r in (("search WORD", search), ("describe --mode 0 --raw", describe), ("read-files", read)):
    ratio = f"{r['median'] / read['median']:.2f}x, {r['min'] / read['min']:.2f}x"
    print(f"{label:<34} {ms(r['median']):>8} {ms(r['min']):>8}  {ratio}")
goal = search["median"] / read["median"]
print(f"search vs read-files: {goal:.2f}x (goal: at most 3x) {'ok' if goal <= 3 else 'MISSED'}")
PY
