#!/usr/bin/env bash
# Benchmark run by `make bench`:   bench/run.sh [BUILD_DIR]   (default build/native)
#
# Generates the torrent collection (once; see gen_collection.py), warms the
# page cache, checks that describe lists what it must, then times on this
# machine, in this run:
#   a. describe --mode 1 --raw big.torrent      vs libtorrent on big.torrent
#   b. describe --mode 0 --raw <10,000 paths>   vs read-files and vs libtorrent
#   c. peak RSS of (a) minus that of the same command on tiny.torrent,
#      as a multiple of big.torrent's size
#   d. search WORD <10,000 paths>              vs libtorrent doing the same search
#                                               and vs read-files
#   e. find over a tree of 200,000 files       vs GNU find -name '*.torrent' -size -525000c
#   f. describe --json <10,000 paths>           vs libtorrent computing the same (info
#                                               hashes, file list, trackers) and vs
#                                               info-hash-floor (read + SHA-1 of the info
#                                               dictionary)
#   g. dupes over the collection and 200 copies vs libtorrent grouping by info hash and
#                                               vs info-hash-floor over the same files
# and prints each as a ratio to its reference with the goal beside it. The hits of
# search (for words planted by gen_collection.py) and of find (against GNU find's
# list) are checked exactly before anything is timed.
# A missed goal is reported, not fatal; a failed sanity check exits 1.
#
# The JSON's info hashes, file counts, sizes and trackers (against libtorrent's and the
# floor's hashes) and the duplicate groups (against libtorrent's) are checked too.
#
# Overrides (environment): BENCH_CLI, BENCH_READ_FILES, BENCH_FLOOR, BENCH_COLLECTION,
# BENCH_TREE, BENCH_DUPES, BENCH_PYTHON, BENCH_TIMER (hyperfine|python; default: hyperfine when
# installed, else a Python loop).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${1:-build/native}
py=${BENCH_PYTHON:-/usr/bin/python3}
cli=${BENCH_CLI:-$build/bin/morvalebt-cli}
readf=${BENCH_READ_FILES:-$build/bin/read-files}
floor=${BENCH_FLOOR:-$build/bin/info-hash-floor}
coll=${BENCH_COLLECTION:-$root/build/bench/collection}
tree=${BENCH_TREE:-$root/build/bench/tree}
dupes_dir=${BENCH_DUPES:-$root/build/bench/dupes}
peer=$here/peer_libtorrent.py

RUNS_FAST=10    # commands well under a second
RUNS_MID=5
RUNS_SLOW=3     # libtorrent over the whole collection (several seconds a run)
RUNS_MEM=3

die() { echo "bench: FAILED: $*" >&2; exit 1; }

# Absolute path of an executable given as a path or a bare command name.
resolve() {
    case $1 in
        */*) [[ -x $1 ]] || return 1; (cd "$(dirname "$1")" && printf '%s/%s\n' "$PWD" "$(basename "$1")") ;;
        *) command -v "$1" ;;
    esac
}

cli=$(resolve "$cli") || die "no executable ${BENCH_CLI:-$build/bin/morvalebt-cli}; build it first (cmake --preset native && cmake --build --preset native)"
readf=$(resolve "$readf") || die "no executable ${BENCH_READ_FILES:-$build/bin/read-files}; build target read-files first"
floor=$(resolve "$floor") || die "no executable ${BENCH_FLOOR:-$build/bin/info-hash-floor}; build target info-hash-floor first"
[[ -x $py ]] || die "no $py"
case $coll in /*) ;; *) coll=$PWD/$coll ;; esac
case $tree in /*) ;; *) tree=$PWD/$tree ;; esac
case $dupes_dir in /*) ;; *) dupes_dir=$PWD/$dupes_dir ;; esac

have_peer=1
if ! "$py" -c 'import libtorrent' 2>/dev/null; then
    have_peer=0
    echo "bench: warning: python3-libtorrent not importable by $py; libtorrent figures will be n/a" >&2
fi

"$py" "$here/gen_collection.py" "$coll" || die "collection generation"
"$py" "$here/gen_tree.py" "$tree" || die "tree generation"
"$py" "$here/gen_dupes.py" "$coll" "$dupes_dir" || die "duplicate set generation"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cd "$coll"
set -f    # paths.txt is word-split below; never glob it

count=$(wc -l < paths.txt)
big_bytes=$(wc -c < big.torrent)

echo "warming the page cache ..." >&2
find . "$dupes_dir" -name '*.torrent' -exec cat {} + > /dev/null

# ---- sanity: describe must really list everything -----------------------
count_bytes() {   # FILE HEX -> occurrences of those bytes in FILE
    "$py" -c 'import sys; print(open(sys.argv[1], "rb").read().count(bytes.fromhex(sys.argv[2])))' "$1" "$2"
}

rc=0; "$cli" describe --mode 1 --raw big.torrent > "$tmp/big.out" || rc=$?
[[ $rc == 0 ]] || die "describe --mode 1 --raw big.torrent exited $rc"
n=$(count_bytes "$tmp/big.out" 2020b4f3d0a1a3ba)          # "  大小：" in GBK
[[ $n == 50000 ]] || die "describe --mode 1 big.torrent lists $n file entries, expected 50000"

rc=0
# shellcheck disable=SC2046  # one argument per path, on purpose
"$cli" describe --mode 0 --raw $(<paths.txt) > "$tmp/all.out" || rc=$?
[[ $rc == 0 ]] || die "describe --mode 0 --raw over the collection exited $rc"
n=$(count_bytes "$tmp/all.out" a1de3a)                    # "∞:" in GBK, one per block
[[ $n == "$count" ]] || die "describe --mode 0 over the collection printed $n blocks, expected $count"
echo "sanity: big.torrent lists 50000 files; collection gives $count blocks" >&2

# search must print exactly the torrents whose short block shows a planted word, as the
# peer finds them too.
planted_words=()
while IFS=$'\t' read -r word hits; do
    planted_words+=("$word")
    tr '\t' '\n' <<< "$hits" | LC_ALL=C sort > "$tmp/expected"
    rc=0
    # shellcheck disable=SC2046  # one argument per path, on purpose
    "$cli" search "$word" $(<paths.txt) > "$tmp/hits" || rc=$?
    [[ $rc == 0 ]] || die "search $word exited $rc"
    LC_ALL=C sort "$tmp/hits" | cmp -s - "$tmp/expected" ||
        die "search $word: hits differ from planted.txt"
    if [[ $have_peer == 1 ]]; then
        # shellcheck disable=SC2046
        "$py" "$peer" --search "$word" $(<paths.txt) | LC_ALL=C sort > "$tmp/peer_hits" ||
            die "peer search $word failed"
        cmp -s "$tmp/peer_hits" "$tmp/expected" || die "peer search $word: hits differ"
    fi
    echo "sanity: search $word gives the $(wc -l < "$tmp/expected") planted torrents" >&2
done < planted.txt
search_word=${planted_words[0]}

# find must list exactly the files GNU find lists, torrent names in any letter case.
(cd "$tree" && "$cli" find root) | cut -f1 | LC_ALL=C sort > "$tmp/find_ours" ||
    die "find over the tree failed"
(cd "$tree" && find root -iname '*.torrent' -size -525000c ! -type d) | LC_ALL=C sort \
    > "$tmp/find_gnu"
cmp -s "$tmp/find_ours" "$tmp/find_gnu" || die "find lists other files than GNU find"
echo "sanity: find over the tree lists the $(wc -l < "$tmp/find_gnu") files GNU find lists" >&2

# describe --json must give every torrent's info hash, files, size and trackers as
# libtorrent reads them, and the same hashes as the floor.
# shellcheck disable=SC2046
"$cli" describe --json $(<paths.txt) > "$tmp/json_ours" || die "describe --json over the collection failed"
# shellcheck disable=SC2046
"$floor" $(<paths.txt) > "$tmp/floor_hashes" || die "info-hash-floor over the collection failed"
if [[ $have_peer == 1 ]]; then
    # shellcheck disable=SC2046
    "$py" "$peer" --json $(<paths.txt) > "$tmp/json_peer" || die "peer --json failed"
fi
"$py" - "$tmp/json_ours" "$tmp/floor_hashes" "$tmp/json_peer" "$count" <<'EOF' || die "describe --json differs from the references"
import json, os, sys
ours = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
floor = open(sys.argv[2]).read().split()
count = int(sys.argv[4])
assert len(ours) == count == len(floor), (len(ours), len(floor), count)
for o, h in zip(ours, floor):
    assert o["status"] == "ok", o["path"]
    assert o["infohash_v1"] == h, (o["path"], o["infohash_v1"], h)
if os.path.exists(sys.argv[3]):
    peer = [json.loads(line) for line in open(sys.argv[3], encoding="utf-8")]
    assert len(peer) == count
    for o, p in zip(ours, peer):
        assert o["path"] == p["path"]
        for key in ("infohash_v1", "infohash_v2", "total_size", "piece_length"):
            assert o[key] == p[key], (o["path"], key, o[key], p[key])
        # libtorrent shuffles the trackers within each tier, as clients may.
        assert sorted(o["trackers"]) == sorted(p["trackers"]), o["path"]
        assert [f["size"] for f in o["files"]] == [f["size"] for f in p["files"]], o["path"]
print(f"sanity: describe --json gives {count} torrents with libtorrent's hashes, "
      "file sizes and trackers, and the floor's hashes", file=sys.stderr)
EOF

# dupes must find the 200 planted groups, as libtorrent finds them.
dupes_count=$(wc -l < "$dupes_dir/paths.txt")
rc=0; "$cli" dupes --json t "$dupes_dir" > "$tmp/dupes_ours" || rc=$?
[[ $rc == 0 ]] || die "dupes exited $rc"
if [[ $have_peer == 1 ]]; then
    "$py" "$peer" --dupes t "$dupes_dir" > "$tmp/dupes_peer" || die "peer --dupes failed"
fi
"$py" - "$tmp/dupes_ours" "$tmp/dupes_peer" "$dupes_count" <<'EOF' || die "dupes differs from the references"
import json, os, sys
def groups(name):
    return {g["infohash"]: sorted(os.path.normpath(p) for p in g["paths"])
            for g in map(json.loads, open(name, encoding="utf-8"))}
ours = groups(sys.argv[1])
assert len(ours) == int(sys.argv[3]) and all(len(p) == 2 for p in ours.values()), len(ours)
if os.path.exists(sys.argv[2]):
    assert ours == groups(sys.argv[2])
print(f"sanity: dupes finds the {len(ours)} groups libtorrent finds", file=sys.stderr)
EOF
sed "s|^|$dupes_dir/|" "$dupes_dir/paths.txt" | cat paths.txt - > "$tmp/dupes_files"

# ---- timing --------------------------------------------------------------
timer=${BENCH_TIMER:-auto}
if [[ $timer == auto ]]; then
    command -v hyperfine > /dev/null && timer=hyperfine || timer=python
fi

# measure RUNS WARMUP COMMAND -> median wall seconds; COMMAND is run by bash
measure() {
    local runs=$1 warmup=$2 cmd=$3
    echo "  $cmd  [$runs runs]" | cut -c1-110 >&2
    if [[ $timer == hyperfine ]]; then
        hyperfine --shell=bash --style none --runs "$runs" --warmup "$warmup" \
            --export-json "$tmp/h.json" "$cmd" > /dev/null
        "$py" -c 'import json, sys; print(json.load(open(sys.argv[1]))["results"][0]["median"])' "$tmp/h.json"
    else
        "$py" - "$runs" "$warmup" "$cmd" <<'EOF'
import statistics, subprocess, sys, time
runs, warmup, cmd = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
def once():
    t = time.perf_counter()
    subprocess.run(["bash", "-c", cmd], stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - t
for _ in range(warmup):
    once()
print(statistics.median(once() for _ in range(runs)))
EOF
    fi
}

# peak_kb COMMAND... -> median max RSS in KiB over RUNS_MEM runs
peak_kb() {
    local i out=()
    for ((i = 0; i < RUNS_MEM; i++)); do
        if [[ -x /usr/bin/time ]]; then
            /usr/bin/time -f %M -o "$tmp/rss" "$@" > /dev/null
            out+=("$(tail -n 1 "$tmp/rss")")
        else
            out+=("$("$py" -c 'import resource, subprocess, sys
subprocess.run(sys.argv[1:], stdout=subprocess.DEVNULL, check=True)
print(resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss)' "$@")")
        fi
    done
    printf '%s\n' "${out[@]}" | sort -n | sed -n "$(((RUNS_MEM + 1) / 2))p"
}

q_cli=$(printf '%q' "$cli")
q_read=$(printf '%q' "$readf")
q_floor=$(printf '%q' "$floor")
q_dupes=$(printf '%q' "$dupes_dir")
q_dupes_files=$(printf '%q' "$tmp/dupes_files")
q_peer="$(printf '%q' "$py") $(printf '%q' "$peer")"
# shellcheck disable=SC2016  # expanded by the timed shell, once per run
all='$(<paths.txt)'

echo "timing with $timer:" >&2
t_big=$(measure $RUNS_FAST 2 "$q_cli describe --mode 1 --raw big.torrent")
t_all=$(measure $RUNS_MID 1 "$q_cli describe --mode 0 --raw $all")
t_read=$(measure $RUNS_FAST 2 "$q_read $all")
q_word=$(printf '%q' "$search_word")
q_tree=$(printf '%q' "$tree/root")
t_search=$(measure $RUNS_MID 1 "$q_cli search $q_word $all")
t_find=$(measure $RUNS_MID 1 "$q_cli find $q_tree")
t_gnu_find=$(measure $RUNS_MID 1 "find $q_tree -name '*.torrent' -size -525000c")
t_json=$(measure $RUNS_MID 1 "$q_cli describe --json $all")
t_floor=$(measure $RUNS_MID 1 "$q_floor $all")
t_dupes=$(measure $RUNS_MID 1 "$q_cli dupes t $q_dupes")
t_dupes_floor=$(measure $RUNS_MID 1 "$q_floor \$(<$q_dupes_files)")
t_big_peer=n/a; t_all_peer=n/a; t_search_peer=n/a; t_json_peer=n/a; t_dupes_peer=n/a
if [[ $have_peer == 1 ]]; then
    t_big_peer=$(measure $RUNS_MID 1 "$q_peer big.torrent")
    t_all_peer=$(measure $RUNS_SLOW 0 "$q_peer $all")
    t_search_peer=$(measure $RUNS_SLOW 0 "$q_peer --search $q_word $all")
    t_json_peer=$(measure $RUNS_SLOW 0 "$q_peer --json $all")
    t_dupes_peer=$(measure $RUNS_SLOW 0 "$q_peer --dupes t $q_dupes")
fi

echo "peak memory (max RSS, median of $RUNS_MEM):" >&2
rss_big=$(peak_kb "$cli" describe --mode 1 --raw big.torrent)
rss_tiny=$(peak_kb "$cli" describe --mode 1 --raw tiny.torrent)
echo "  big.torrent ${rss_big} KiB, tiny.torrent ${rss_tiny} KiB" >&2

# ---- report --------------------------------------------------------------
cpu=$(grep -m1 '^model name' /proc/cpuinfo 2>/dev/null | cut -d: -f2- | sed 's/^ *//')
PYTHONPATH="$here" "$py" - "$count" "$big_bytes" "$t_big" "$t_big_peer" "$t_all" "$t_read" "$t_all_peer" \
    "$rss_big" "$rss_tiny" "$t_search" "$t_search_peer" "$t_find" "$t_gnu_find" \
    "$t_json" "$t_json_peer" "$t_floor" "$t_dupes" "$t_dupes_peer" "$t_dupes_floor" "$dupes_count" "$(nproc)" "${cpu:-unknown}" "$(date '+%Y-%m-%d %H:%M:%S %Z')" "$timer, median" <<'EOF'
import sys
from figures import print_figures
(count, big_bytes, t_big, t_big_peer, t_all, t_read, t_all_peer,
 rss_big, rss_tiny, t_search, t_search_peer, t_find, t_gnu_find,
 t_json, t_json_peer, t_floor, t_dupes, t_dupes_peer, t_dupes_floor, dupes_count,
 ncpu, cpu, date, timer) = sys.argv[1:]
dupes_count = int(dupes_count)
count, big_bytes = int(count), int(big_bytes)

def num(s):
    return None if s == "n/a" else float(s)

def secs(v):
    return "n/a" if v is None else f"{v * 1000:.1f} ms" if v < 10 else f"{v:.2f} s"

mem = (int(rss_big) - int(rss_tiny)) * 1024
rows = [
    ("a. describe --mode 1 big.torrent, vs libtorrent", num(t_big), num(t_big_peer), secs, 0.2),
    (f"b. describe --mode 0 {count:,} torrents, vs read-files", num(t_all), num(t_read), secs, 3.0),
    (f"b. describe --mode 0 {count:,} torrents, vs libtorrent", num(t_all), num(t_all_peer), secs, 0.15),
    ("c. peak RSS big minus tiny, vs big.torrent size", mem, big_bytes,
     lambda b: f"{b / 2**20:.2f} MiB", 8.0),
    (f"d. search {count:,} torrents, vs libtorrent", num(t_search), num(t_search_peer), secs, 0.15),
    (f"d. search {count:,} torrents, vs read-files", num(t_search), num(t_read), secs, 3.0),
    ("e. find 200,000 files, vs GNU find", num(t_find), num(t_gnu_find), secs, 1.5),
    (f"f. describe --json {count:,} torrents, vs libtorrent", num(t_json), num(t_json_peer), secs, 0.2),
    (f"f. describe --json {count:,} torrents, vs info-hash-floor", num(t_json), num(t_floor), secs, 1.5),
    (f"g. dupes {count + dupes_count:,} torrents, vs libtorrent", num(t_dupes), num(t_dupes_peer), secs, 0.2),
    (f"g. dupes {count + dupes_count:,} torrents, vs info-hash-floor", num(t_dupes), num(t_dupes_floor), secs, 1.5),
]
print_figures(rows)
print()
print(f"machine: {ncpu} cores, {cpu}; {date}; timing: {timer}")
EOF
