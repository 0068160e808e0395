#!/bin/sh
# Runs the GUI tests: the Windows test driver and the program under Wine, on a virtual
# display of their own that is stopped afterwards.
#
#   run_gui_tests.sh GUI_TESTS_EXE PROGRAM_EXE SCREENSHOT_DIR [test arguments...]
#
# They run in a Wine prefix of their own beside the test driver, made from the build's
# prefix with the Chinese fonts set up (cmake/wine-gui-prefix.sh says why).
set -u

if [ $# -lt 3 ]; then
  echo "usage: $0 GUI_TESTS_EXE PROGRAM_EXE SCREENSHOT_DIR [test arguments...]" >&2
  exit 2
fi
tests_exe=$1
program_exe=$2
screenshots=$3
shift 3

here=$(cd "$(dirname "$0")/../.." && pwd)
prefix=$(cd "$(dirname "$tests_exe")/.." && pwd)/gui-wine
sh "$here/cmake/wine-gui-prefix.sh" "$prefix" || exit 1
export WINEPREFIX="$prefix"
export WINEDEBUG=${WINEDEBUG:--all}

# One run at a time in this prefix: its server and its windows are the run's own.
exec 9>"$prefix.lock"
flock 9

# A drive letter of the tests' own for the disk search: a folder beside the prefix, mapped
# by a link in the prefix's dosdevices before any Wine process of the run starts. The folder
# is on the build's file system, which Wine reports as a fixed drive (a tmpfs folder would
# be a RAM disk, which the drive box does not list).
drive_folder="$prefix-drive"
drive_link=
for letter in m n o p q r s t u v w x y; do
  if [ ! -e "$prefix/dosdevices/$letter:" ] && [ ! -L "$prefix/dosdevices/$letter:" ]; then
    drive_link="$prefix/dosdevices/$letter:"
    break
  fi
done
if [ -z "$drive_link" ]; then
  echo "no free drive letter in $prefix/dosdevices" >&2
  exit 1
fi
rm -rf "$drive_folder"
mkdir -p "$drive_folder"
ln -s "$drive_folder" "$drive_link" || exit 1
MORVALE_GUI_DRIVE=$(printf '%s:' "$letter" | tr a-z A-Z)
export MORVALE_GUI_DRIVE

# A virtual display on the first free number, stopped with whatever ran on it.
. "$here/cmake/virtual-display.sh"
finish() {
  stop_virtual_display
  rm -f "$drive_link"
  rm -rf "$drive_folder"
}
trap finish EXIT
trap 'exit 130' INT TERM
start_virtual_display || exit 1

# Wine sees the machine's root as drive Z:.
windows_path() {
  printf 'Z:%s' "$1" | tr / '\\'
}
mkdir -p "$screenshots"
MORVALE_GUI_PROGRAM=$(windows_path "$(cd "$(dirname "$program_exe")" && pwd)/$(basename "$program_exe")")
MORVALE_GUI_SCREENSHOTS=$(windows_path "$(cd "$screenshots" && pwd)")
export MORVALE_GUI_PROGRAM MORVALE_GUI_SCREENSHOTS
"$here/cmake/wine-run.sh" "$tests_exe" "$@"
status=$?
exit $status
