#!/usr/bin/env bash
# The collection index's benchmark (`make bench-index`; `make bench` runs it after
# bench/run.sh):   bench/index.sh [BUILD_DIR]   (default build/native)
#
# Over the 10,000 torrents of `make bench` (gen_collection.py) plus the 147 torrents that
# carry 50 planted query words (gen_planted.py), in one run on this machine:
#   h. index from nothing                  vs describe --json over the same files, and the
#                                             database's size vs the torrents' total size
#   i. index again, nothing changed        vs `find` over the same folders (and GNU find
#                                             asking every file's size and time); strace
#                                             proves that no torrent file is opened
#   j. query, median over the 50 words     vs its 20 ms goal and vs `search` over the
#                                             same files
# and over 100,000 small torrents (gen_small.py, generated once under build/bench/small)
# plus the planted ones:
#   k. index from nothing, per torrent     vs the same at 10,000
#   l. query, median over the 50 words     vs its 50 ms goal; index size per torrent
# Before anything is timed, every word's hits are checked against a brute-force scan of
# the torrents (torrent_texts.py, a decoder of its own), and the words that `search` can
# see (in a name or a first path component) against `search` too; the 100,000 index is
# checked the same way. A missed goal is reported, not fatal; a failed check exits 1
# after the figures.
#
# Overrides (environment): BENCH_CLI, BENCH_PYTHON, BENCH_COLLECTION, BENCH_PLANTED,
# BENCH_SMALL, BENCH_INDEX_WORK (where the databases go), BENCH_INDEX_SMALL=0 (skip k, l).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${1:-build/native}
py=${BENCH_PYTHON:-/usr/bin/python3}
cli=${BENCH_CLI:-$build/bin/morvalebt-cli}
coll=${BENCH_COLLECTION:-$root/build/bench/collection}
planted=${BENCH_PLANTED:-$root/build/bench/planted}
small=${BENCH_SMALL:-$root/build/bench/small}
work=${BENCH_INDEX_WORK:-$root/build/bench/index}
do_small=${BENCH_INDEX_SMALL:-1}

RUNS_FAST=15    # queries
RUNS_MID=5
RUNS_SLOW=3     # building an index from nothing

die() { echo "bench: FAILED: $*" >&2; exit 1; }
abs() { mkdir -p "$1" && (cd "$1" && pwd); }

case $cli in */*) [[ -x $cli ]] && cli=$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli") ;; *) cli=$(command -v "$cli") ;; esac
[[ -x $cli ]] || die "no executable ${BENCH_CLI:-$build/bin/morvalebt-cli}; build it first (make native)"
[[ -x $py ]] || die "no $py"
"$cli" index --help > /dev/null 2>&1 || "$cli" query --help > /dev/null 2>&1 ||
    echo "bench: warning: $cli may have no index command" >&2

"$py" "$here/gen_collection.py" "$coll" || die "collection generation"
"$py" "$here/gen_planted.py" "$planted" || die "planted words generation"
coll=$(abs "$coll"); planted=$(abs "$planted"); work=$(abs "$work")
if [[ $do_small == 1 ]]; then
    "$py" "$here/gen_small.py" "$small" || die "small collection generation"
    small=$(abs "$small")
fi

# Paths are kept relative to the folder holding the sets, so every tool names them alike.
base=$(dirname "$coll")
[[ $(dirname "$planted") == "$base" ]] || die "the collection and the planted set must share a folder"
rel_coll=$(basename "$coll"); rel_planted=$(basename "$planted")
dirs10=("$coll/t" "$planted/p")
sed "s|^|$rel_coll/|" "$coll/paths.txt" > "$work/files10.txt"
sed "s|^|$rel_planted/|" "$planted/paths.txt" >> "$work/files10.txt"
cut -f1 "$planted/words.tsv" > "$work/words.txt"
count10=$(wc -l < "$work/files10.txt")
cd "$base"
set -f    # files10.txt is word-split below; never glob it
bytes10=$(xargs -a "$work/files10.txt" -d '\n' stat -c %s | awk '{s += $1} END {print s}')

echo "warming the page cache ..." >&2
xargs -a "$work/files10.txt" -d '\n' cat > /dev/null
[[ $do_small == 1 ]] && find "$small/s" -name '*.torrent' -exec cat {} + > /dev/null

db10=$work/index10.sqlite3
db100=$work/index100.sqlite3
rm_db() { rm -f "$1" "$1-wal" "$1-shm" "$1-journal"; }
db_bytes() { local s=0 f; for f in "$1" "$1-wal"; do [[ -f $f ]] && s=$((s + $(stat -c %s "$f"))); done; echo $s; }

failures=()

# ---- sanity: the index's summaries and hits --------------------------------
rm_db "$db10"
rc=0; "$cli" index --db "$db10" "${dirs10[@]}" > "$work/build.out" 2>&1 || rc=$?
echo "index from nothing (exit $rc):" >&2; tail -n 3 "$work/build.out" | sed 's/^/  /' >&2
[[ $rc == 0 ]] || die "index over the collection exited $rc"
rc=0; "$cli" index --db "$db10" "${dirs10[@]}" > "$work/refresh.out" 2>&1 || rc=$?
echo "index again, nothing changed (exit $rc):" >&2; tail -n 3 "$work/refresh.out" | sed 's/^/  /' >&2
[[ $rc == 0 ]] || die "index over the unchanged collection exited $rc"
# The summary counts the files read: none when nothing changed.
read_again=$(grep -o '[0-9]* read' "$work/refresh.out" | tail -n 1 | cut -d' ' -f1)
[[ ${read_again:-n/a} == 0 ]] || failures+=("the unchanged run's summary says ${read_again:-no count of} files read")

# No torrent file may be opened when nothing changed: every openat of the run, counted.
opened=n/a; openat_total=n/a
if command -v strace > /dev/null && strace -f -qq -e trace=openat,open -o "$work/strace.log" \
        "$cli" index --db "$db10" "${dirs10[@]}" > /dev/null 2>&1; then
    opened=$(grep -F '.torrent"' "$work/strace.log" | grep -vc 'O_DIRECTORY' || true)
    openat_total=$(grep -c 'open' "$work/strace.log" || true)
    strace -f -c -e trace=openat -o "$work/strace-c.txt" "$cli" index --db "$db10" "${dirs10[@]}" \
        > /dev/null 2>&1 || true
    echo "strace: $openat_total opens in the unchanged run, $opened of them of torrent files" >&2
    [[ $opened == 0 ]] || failures+=("the unchanged run opened $opened torrent files")
else
    echo "bench: warning: no strace (or it may not trace here); the summary's count of files read is the only check" >&2
fi

echo "brute-force scan of the $count10 torrents for the 50 words ..." >&2
"$py" "$here/torrent_texts.py" "$base" "$work/words.txt" "$work/files10.txt" > "$work/brute10.tsv" ||
    die "brute-force scan failed"
echo "hits of the 50 words in the index of $count10 torrents (vs brute force; vs search where it sees the word):" >&2
"$py" "$here/index_check.py" "$cli" "$db10" "$base" "$planted/words.tsv" "$work/brute10.tsv" \
    "$work/files10.txt" || failures+=("hits of the $count10-torrent index")

if [[ $do_small == 1 ]]; then
    count100=$(( $(find "$small/s" -name '*.torrent' | wc -l) + $(wc -l < "$planted/paths.txt") ))
    echo "indexing the $count100 torrents of the large set once (the check) ..." >&2
    rm_db "$db100"
    rc=0; "$cli" index --db "$db100" "$small/s" "$planted/p" > "$work/build100.out" 2>&1 || rc=$?
    tail -n 3 "$work/build100.out" | sed 's/^/  /' >&2
    [[ $rc == 0 ]] || die "index over the large set exited $rc"
    # The small torrents hold none of the words: the hits are the planted set's.
    grep -F "$rel_planted/" "$work/brute10.tsv" > /dev/null || die "brute force found no planted word"
    "$py" - "$work/brute10.tsv" "$rel_planted/" > "$work/brute100.tsv" <<'EOF'
import sys
for line in open(sys.argv[1], encoding="utf-8"):
    cols = line.rstrip("\n").split("\t")
    print("\t".join([cols[0]] + [c for c in cols[1:] if c.startswith(sys.argv[2])]))
EOF
    echo "hits of the 50 words in the index of $count100 torrents:" >&2
    "$py" "$here/index_check.py" "$cli" "$db100" "$base" "$planted/words.tsv" "$work/brute100.tsv" ||
        failures+=("hits of the $count100-torrent index")
fi

# ---- timing ----------------------------------------------------------------
# measure RUNS WARMUP COMMAND [PREPARE] -> median wall seconds
measure() {
    local runs=$1 warmup=$2 cmd=$3 prepare=${4:-}
    echo "  $cmd  [$runs runs]" | cut -c1-110 >&2
    local args=(--shell=bash --style none --runs "$runs" --warmup "$warmup" --export-json "$work/h.json")
    [[ -n $prepare ]] && args+=(--prepare "$prepare")
    hyperfine "${args[@]}" "$cmd" > /dev/null
    "$py" -c 'import json, sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$work/h.json"
}

# query_median DB -> the median over the 50 words of each word's median query time
query_median() {
    local list
    list=$(paste -sd, "$work/words.txt")
    echo "  $cli query --db $1 WORD  [50 words x $RUNS_FAST runs]" | cut -c1-110 >&2
    hyperfine -N -i --style none --runs "$RUNS_FAST" --warmup 2 --export-json "$work/q.json" \
        -L word "$list" "$cli query --db $1 {word}" > /dev/null
    "$py" - "$work/q.json" "$planted/words.tsv" <<'EOF'
import json, statistics, sys
res = json.load(open(sys.argv[1]))["results"]
meds = [r["median"] for r in res]
# Words of fewer than three characters are looked for by a scan of the stored texts.
words = [line.split("\t")[0] for line in open(sys.argv[2], encoding="utf-8")]
short = [m for m, w in zip(meds, words) if len(w) < 3]
long = [m for m, w in zip(meds, words) if len(w) >= 3]
print(statistics.median(meds), max(meds), statistics.median(long), statistics.median(short))
EOF
}

command -v hyperfine > /dev/null || die "no hyperfine (make deps-bench installs it)"
q_cli=$(printf '%q' "$cli")
q_db10=$(printf '%q' "$db10")
q_dirs10="$(printf '%q' "${dirs10[0]}") $(printf '%q' "${dirs10[1]}")"
# shellcheck disable=SC2016  # expanded by the timed shell, once per run
all='$(<'"$(printf '%q' "$work/files10.txt")"')'

echo "timing with hyperfine:" >&2
t_json=$(measure $RUNS_MID 1 "$q_cli describe --json $all")
t_build=$(measure $RUNS_SLOW 0 "$q_cli index --db $q_db10 $q_dirs10" "rm -f $q_db10 $q_db10-wal $q_db10-shm $q_db10-journal")
size10=$(db_bytes "$db10")
t_refresh=$(measure $RUNS_MID 1 "$q_cli index --db $q_db10 $q_dirs10")
t_find=$(measure $RUNS_MID 1 "$q_cli find $q_dirs10")
t_gnu=$(measure $RUNS_MID 1 "find $q_dirs10 -name '*.torrent' -printf '%s %T@\n'")
read -r t_query10 t_query10_max t_query10_long t_query10_short <<< "$(query_median "$db10")"
# What any command costs: starting the program and describing one tiny torrent.
echo "  $cli describe --json tiny.torrent  [$RUNS_FAST runs]" | cut -c1-110 >&2
hyperfine -N --style none --runs "$RUNS_FAST" --warmup 2 --export-json "$work/h.json" \
    "$cli describe --json $coll/tiny.torrent" > /dev/null
t_start=$("$py" -c 'import json, sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$work/h.json")
t_search=$(measure $RUNS_MID 1 "$q_cli search $(printf '%q' "$(head -n 1 "$work/words.txt")") $all")

t_build100=n/a; size100=n/a; t_query100=n/a; t_query100_max=n/a; t_query100_long=n/a; t_query100_short=n/a; count100=${count100:-0}
if [[ $do_small == 1 ]]; then
    q_db100=$(printf '%q' "$db100")
    t_build100=$(measure 2 0 "$q_cli index --db $q_db100 $(printf '%q' "$small/s") $(printf '%q' "$planted/p")" \
        "rm -f $q_db100 $q_db100-wal $q_db100-shm $q_db100-journal")
    size100=$(db_bytes "$db100")
    read -r t_query100 t_query100_max t_query100_long t_query100_short <<< "$(query_median "$db100")"
fi

# ---- report ------------------------------------------------------------------
cpu=$(grep -m1 '^model name' /proc/cpuinfo 2>/dev/null | cut -d: -f2- | sed 's/^ *//')
load=$(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo n/a)
PYTHONPATH="$here" "$py" - "$count10" "$bytes10" "$t_json" "$t_build" "$size10" "$t_refresh" "$t_find" "$t_gnu" \
    "$t_query10" "$t_query10_max" "$t_search" "$opened" "$count100" "$t_build100" "$size100" \
    "$t_query100" "$t_query100_max" "$t_query10_long" "$t_query10_short" "$t_query100_long" \
    "$t_query100_short" "$(nproc)" "${cpu:-unknown}" "$load" \
    "$(date '+%Y-%m-%d %H:%M:%S %Z')" <<'EOF'
import sys
from figures import print_figures
(count10, bytes10, t_json, t_build, size10, t_refresh, t_find, t_gnu, t_q10, t_q10_max,
 t_search, opened, count100, t_build100, size100, t_q100, t_q100_max, t_q10_long, t_q10_short,
 t_q100_long, t_q100_short, ncpu, cpu, load, date) = sys.argv[1:]
count10, bytes10, count100 = int(count10), int(bytes10), int(count100)

def num(s):
    return None if s == "n/a" else float(s)

def secs(v):
    return "n/a" if v is None else f"{v * 1000:.1f} ms" if v < 10 else f"{v:.2f} s"

def mib(v):
    return "n/a" if v is None else f"{v / 2**20:.1f} MiB"

def us(v):
    return "n/a" if v is None else f"{v * 1e6:.1f} us"

per10 = num(t_build) / count10
per100 = None if num(t_build100) is None else num(t_build100) / count100
rows = [
    (f"h. index {count10:,} torrents from nothing, vs describe --json", num(t_build), num(t_json), secs, 4.0),
    ("h. index size, vs the torrents' total size", num(size10), bytes10, mib, 0.5),
    ("i. index again, unchanged, vs find over the folders", num(t_refresh), num(t_find), secs, 2.0),
    ("i. index again, unchanged, vs GNU find -printf size, time", num(t_refresh), num(t_gnu), secs, 2.0),
    ("j. query, median of 50 words, vs 20 ms", num(t_q10), 0.020, secs, 1.0),
    (f"j. query, median of 50 words, vs search over {count10:,}", num(t_q10), num(t_search), secs, 0.01),
    (f"k. index {count100:,} small torrents, per torrent vs at {count10:,}", per100, per10, us, 1.0),
    (f"l. query over {count100:,}, median of 50 words, vs 50 ms", num(t_q100), 0.050, secs, 1.0),
]
print_figures(rows)
print()
print(f"torrent files opened by the unchanged run (strace): {opened} (goal 0)")
print(f"query medians, 46 words of three characters or more / 4 of two (scanned): "
      f"{secs(num(t_q10_long))} / {secs(num(t_q10_short))} over {count10:,}, "
      f"{secs(num(t_q100_long))} / {secs(num(t_q100_short))} over {count100:,}")
print(f"slowest word's median query: {secs(num(t_q10_max))} over {count10:,}, "
      f"{secs(num(t_q100_max))} over {count100:,}")
if num(size100) is not None:
    print(f"index size: {num(size10) / count10:,.0f} bytes per torrent at {count10:,} "
          f"({bytes10 / count10:,.0f} bytes of torrent file each), "
          f"{num(size100) / count100:,.0f} bytes per torrent at {count100:,}")
print(f"machine: {ncpu} cores, {cpu}; load average {load}; {date}; timing: hyperfine, median")
EOF

echo "starting the program (describe --json tiny.torrent): $("$py" -c 'import sys; print(f"{float(sys.argv[1]) * 1000:.1f} ms")' "$t_start"), the floor of any query"
echo "torrent files read by the unchanged run (its summary): ${read_again:-n/a} (goal 0)"

if ((${#failures[@]})); then
    printf 'bench: FAILED: %s\n' "${failures[@]}" >&2
    exit 1
fi
