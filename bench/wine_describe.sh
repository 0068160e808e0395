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
# with hyperfine, then the search and the read once more, one after the other RUNS times,
# and prints the medians, the fastest runs and the ratios (the goal is judged on the ratios
# of the pairs, which a machine whose load drifts skews least). WINE_DESCRIBE_CLI times another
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
# On a shared machine the load drifts between hyperfine's batches: the search and the read
# are also timed in turn, and the ratio of each pair is kept.
python3 - "$runs" "$cli" "$readf" "$word" $paths > "$tmp/pairs.txt" <<'PY'
import subprocess, sys, time
runs, cli, readf, word, paths = int(sys.argv[1]), sys.argv[2], sys.argv[3], sys.argv[4], sys.argv[5:]
def once(cmd):
    t = time.perf_counter()
    subprocess.run(cmd, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - t
for _ in range(runs):
    print(once(["wine", cli, "search", word] + paths) / once(["wine", readf] + paths))
PY
python3 - "$tmp/h.json" "$count" "$tmp/pairs.txt" <<'PY'
import json, statistics, sys
results = json.load(open(sys.argv[1]))["results"]
count = int(sys.argv[2])
pairs = [float(line) for line in open(sys.argv[3])]
search, read, describe = results
def ms(v): return f"{v * 1000:.0f} ms"
print(f"{'under Wine, ' + str(count) + ' torrents':<34} {'median':>8} {'fastest':>8}  ratio to read-files (median, fastest)")
for label, r in (("search WORD", search), ("describe --mode 0 --raw", describe), ("read-files", read)):
    ratio = f"{r['median'] / read['median']:.2f}x, {r['min'] / read['min']:.2f}x"
    print(f"{label:<34} {ms(r['median']):>8} {ms(r['min']):>8}  {ratio}")
paired = statistics.median(pairs)
print(f"search vs read-files, timed in turn: median of {len(pairs)} ratios {paired:.2f}x "
      f"(goal: at most 3x) {'ok' if paired <= 3 else 'MISSED'}")
PY
