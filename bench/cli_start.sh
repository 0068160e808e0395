#!/usr/bin/env bash
# How fast morvalebt-cli starts and answers one query:
#   bench/cli_start.sh [BUILD_DIR] [COLLECTION]   (defaults build/native, build/bench/collection)
# Builds an index of the collection once (build/bench/start-index.sqlite3), then times with
# hyperfine (no shell, medians): --help, a query of an ASCII word and of a Chinese word
# (the first two words planted by gen_collection.py) and a query by info hash prefix.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")
build=${1:-$root/build/native}
coll=${2:-$root/build/bench/collection}
cli=$build/bin/morvalebt-cli
db=$root/build/bench/start-index.sqlite3

[ -f "$coll/planted.txt" ] || { echo "no collection at $coll (make bench generates it)" >&2; exit 1; }
mkdir -p "$(dirname "$db")"
"$cli" index --db "$db" "$coll" >/dev/null
ascii_word=$(sed -n 1p "$coll/planted.txt" | cut -f1)
chinese_word=$(sed -n 2p "$coll/planted.txt" | cut -f1)
first=$(sed -n 1p "$coll/planted.txt" | cut -f2)
hash=$("$cli" describe --json "$coll/$first" | sed 's/.*"infohash_v1":"\([0-9a-f]\{8\}\).*/\1/')

echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
hyperfine -N --warmup 10 --runs 300 \
  "$cli --help" \
  "$cli query --db $db $ascii_word" \
  "$cli query --db $db $chinese_word" \
  "$cli query --db $db --hash $hash"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
