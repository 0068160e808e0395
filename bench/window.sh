#!/bin/sh
# Benchmark run by `make bench-window`: the window at the scale of a large collection, under
# Wine on a virtual display.
#
#   bench/window.sh
#
# Builds the Windows program, its command line and the timing driver (bench/window_win.cpp)
# in build/windows; generates the 10,000-torrent collection (bench/gen_collection.py, as
# `make bench` does) and maps its torrents' folder as drive M: in a Wine prefix of the
# bench's own (build/bench/window/wine); then the driver times, through the real program:
#   disksearch  a one-drive disk search of M: into an empty list; closing by "×" then saves
#               the 10,000 rows, and that list file (written by the program itself) is the
#               fixture of the start-ups. It is kept in build/bench/window/torrentdat.db and
#               made again whenever morvalebt.exe or the collection changed.
#   startup     start-up with the fixture until the window shows its rows
#   close       closing by "×", then (after a second start-up from what it saved) by Alt+F4,
#               until the process ends; the list file must have been written
#   content     the content search for a planted word, its hits checked
#   report      the report: building (bar 0 to 100), then filling ReportWindow, apart
#   paste       a 10 MB link pasted into the tools page and decoded
#   cli         the references: morvalebt-cli.exe describe --mode 0, search and find over
#               the same files under Wine
#   describe500 morvalebt-cli.exe search over 500 of the torrents against read-files.exe
#               (a plain read of the same files) under Wine
# During each window figure a probe thread sends MainWindow a message every 100 ms and
# keeps the longest time an answer took. Each figure is printed beside its goal and its
# reference; a missed goal is reported, not fatal. A step that fails (the program hangs,
# a result is wrong) is reported and the rest still runs.
#
# Environment:
#   BENCH_WINDOW_ONLY     a comma list of the steps above (default: all of them)
#   BENCH_WINDOW_TIMEOUT  seconds before the whole run is given up (default 3600)
#   BENCH_WINDOW_PROGRAM  another build of morvalebt.exe to time (an older one, to compare)
set -eu

root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
all=disksearch,startup,close,content,report,paste,cli,describe500
only=${BENCH_WINDOW_ONLY:-$all}
timeout_s=${BENCH_WINDOW_TIMEOUT:-3600}
word=QuasarVeldt
letter=m

for step in $(echo "$only" | tr , ' '); do
  case ",$all," in
    *",$step,"*) ;;
    *) echo "bench-window: unknown step '$step' (steps: $all)" >&2; exit 2 ;;
  esac
done

echo "building the Windows program, its command line and the driver ..." >&2
cmake --preset windows >/dev/null
cmake --build --preset windows -j 2 --target morvalebt morvalebt-cli window_bench read-files \
  >/dev/null
program=${BENCH_WINDOW_PROGRAM:-build/windows/bin/morvalebt.exe}
program=$(cd "$(dirname "$program")" && pwd)/$(basename "$program")

coll=$root/build/bench/collection
python3 bench/gen_collection.py "$coll" >&2

work=$root/build/bench/window
prefix=$work/wine
mkdir -p "$work"
sh cmake/wine-gui-prefix.sh "$prefix"
export WINEPREFIX="$prefix"
export WINEDEBUG=${WINEDEBUG:--all}

# One run at a time in this prefix.
exec 9>"$prefix.run-lock"
if ! flock -n 9; then
  echo "bench-window: another run holds $prefix" >&2
  exit 1
fi

# The torrents' folder as drive M: (a folder of the build's file system, which Wine takes
# for a fixed drive), the paths as the program lists them, and the planted word's hits.
drive_link=$prefix/dosdevices/$letter:
rm -f "$drive_link"
ln -s "$coll/t" "$drive_link"
drive=$(echo "$letter:" | tr a-z A-Z)
sed "s|^t/|$drive/|; s|/|\\\\|g" "$coll/paths.txt" > "$work/paths.txt"
grep "^$word	" "$coll/planted.txt" | cut -f2- | tr '\t' '\n' |
  sed "s|^t/|$drive/|; s|/|\\\\|g" > "$work/hits.txt"

# The fixture is the program's own: made again when the program or the collection changed.
stamp=$( (sha256sum "$program" | cut -d' ' -f1; cat "$coll/.stamp") | sha256sum | cut -d' ' -f1)
steps=$only
if [ ! -f "$work/torrentdat.db" ] || [ "$(cat "$work/fixture.stamp" 2>/dev/null)" != "$stamp" ]; then
  rm -f "$work/torrentdat.db" "$work/fixture.stamp"
  case ",$only," in
    *,startup,*|*,close,*|*,content,*|*,report,*|*,paste,*)
      case ",$only," in *,disksearch,*) ;; *) steps=fixture,$only ;; esac ;;
  esac
fi

. "$root/cmake/virtual-display.sh"
finish() {
  stop_virtual_display
  rm -f "$drive_link"
}
trap finish EXIT
trap 'exit 130' INT TERM
start_virtual_display

windows_path() {
  printf 'Z:%s' "$1" | tr / '\\'
}
MORVALE_GUI_PROGRAM=$(windows_path "$program")
MORVALE_GUI_DRIVE=$drive
BENCH_WINDOW_DIR=$(windows_path "$work")
BENCH_WINDOW_CLI=$(windows_path "$root/build/windows/bin/morvalebt-cli.exe")
BENCH_WINDOW_READ=$(windows_path "$root/build/windows/bin/read-files.exe")
BENCH_WINDOW_WORD=$word
export MORVALE_GUI_PROGRAM MORVALE_GUI_DRIVE BENCH_WINDOW_DIR BENCH_WINDOW_CLI \
  BENCH_WINDOW_READ BENCH_WINDOW_WORD

# The Wine server of the prefix, started now so that the driver can count its processor
# time beside Xvfb's: the process whose working folder is the prefix's server folder,
# named after the prefix's device and inode.
wineserver -p
server_dir=server-$(printf '%x-%x' "$(stat -c %d "$prefix")" "$(stat -c %i "$prefix")")
server_pid=
for proc in /proc/[0-9]*; do
  case "$(cat "$proc/comm" 2>/dev/null)" in wineserver*) ;; *) continue ;; esac
  case "$(readlink "$proc/cwd" 2>/dev/null)" in */"$server_dir") server_pid=${proc#/proc/} ;; esac
done
BENCH_WINDOW_HELPERS="${server_pid:+wineserver:$server_pid} Xvfb:$xvfb_pid"
BENCH_WINDOW_CLK_TCK=$(getconf CLK_TCK)
export BENCH_WINDOW_HELPERS BENCH_WINDOW_CLK_TCK

echo "warming the page cache ..." >&2
find "$coll/t" -name '*.torrent' -exec cat {} + > /dev/null

rm -f "$work/results.txt"
started=$(date +%s)
echo "timing (steps: $steps) ..." >&2
status=0
timeout --kill-after=10 "$timeout_s" "$root/cmake/wine-run.sh" \
  "$root/build/windows/bin/window_bench.exe" "$steps" >&2 || status=$?
if [ $status -ne 0 ]; then
  echo "bench-window: the driver stopped with status $status; the figures below are those it took" >&2
fi
if [ -f "$work/results.txt" ] && grep -q '^disksearch_rows ' "$work/results.txt" &&
  [ -f "$work/torrentdat.db" ]; then
  echo "$stamp" > "$work/fixture.stamp"
fi

python3 "$root/bench/window_table.py" "$work/results.txt" "$(wc -l < "$work/paths.txt")" \
  "$word" "$(wc -l < "$work/hits.txt")" "$(($(date +%s) - started))"
