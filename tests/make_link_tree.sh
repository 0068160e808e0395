#!/bin/sh
# Makes a tree with links to directories, one of them a cycle, for the Windows build's walk
# under Wine: Wine cannot make such links itself, and shows the ones it finds as reparse
# points.
#
#   make_link_tree.sh DIR
set -eu
tree=$1
rm -rf "$tree"
mkdir -p "$tree/real"
printf 'xxxxxxxxx' >"$tree/real/inner.torrent"
ln -s .. "$tree/real/up"
ln -s real "$tree/across"
ln -s real "$tree/folder.torrent"
ln -s real/inner.torrent "$tree/link.torrent"
