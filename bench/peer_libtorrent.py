#!/usr/bin/python3
"""Reference peer for the benchmark: describe torrents with libtorrent.

Usage: peer_libtorrent.py PATH... | @LISTFILE...
       peer_libtorrent.py --search WORD PATH... | @LISTFILE...
       peer_libtorrent.py --json PATH... | @LISTFILE...
       peer_libtorrent.py --dupes DIR...

One process for all paths. For each torrent it loads lt.torrent_info and
builds a text block (name, every file with its size, totals, creation
date, creator, comment, piece length, trackers), then writes all blocks to
stdout. Needs Debian's python3-libtorrent. Exits 1 if any file failed to
load (after trying the rest).

With --search it does the content search's job instead: for each torrent it
builds the short description (name, each file's first path component with
its size, creation date, creator, comment) and prints the paths whose
description holds WORD, one a line.

With --json it does describe --json's job: for each torrent one JSON object a
line with its info hashes, name, file list (padding files left out), total
size and trackers. With --dupes it walks each DIR for *.torrent files (any
letter case), groups them by info hash (v1, else v2) and prints each group of
two or more as a JSON object {infohash, name, paths}.
"""

import json
import os
import sys
import time

import libtorrent as lt


def expand(args):
    for a in args:
        if a.startswith("@"):
            with open(a[1:], encoding="utf-8") as f:
                for line in f:
                    line = line.rstrip("\n")
                    if line:
                        yield line
        else:
            yield a


def describe(path):
    ti = lt.torrent_info(path)
    fs = ti.files()
    n = fs.num_files()
    out = [path, f"name: {ti.name()}"]
    for i in range(n):
        out.append(f"  {fs.file_path(i)}  size: {fs.file_size(i)}")
    out.append(f"files: {n}  total: {ti.total_size()}")
    date = ti.creation_date()
    if date:
        out.append("created: " + time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(date)))
    if ti.creator():
        out.append(f"created by: {ti.creator()}")
    if ti.comment():
        out.append(f"comment: {ti.comment()}")
    out.append(f"piece length: {ti.piece_length()}  pieces: {ti.num_pieces()}")
    for ae in ti.trackers():
        out.append(f"tracker {ae.tier}: {ae.url}")
    out.append("")
    return "\n".join(out)


def short_block(path):
    ti = lt.torrent_info(path)
    fs = ti.files()
    name = ti.name()
    out = [name]
    for i in range(fs.num_files()):
        parts = fs.file_path(i).split(os.sep)
        first = parts[1] if len(parts) > 1 and parts[0] == name else parts[0]
        out.append(f"{first}  {fs.file_size(i)}")
    out.append(time.strftime("%Y-%m-%d %H:%M:%S", time.gmtime(ti.creation_date())))
    out.append(f"{ti.piece_length()} {ti.creator()} {ti.comment()}")
    return "\n".join(out)


def search(word, paths):
    out = open(sys.stdout.fileno(), "w", encoding="utf-8", errors="replace",
               newline="\n", closefd=False, buffering=1 << 20)
    status = 1
    for path in paths:
        try:
            if word in short_block(path):
                out.write(path + "\n")
                status = 0
        except Exception as e:  # a broken file is no hit
            print(f"{path}: {e}", file=sys.stderr)
    out.flush()
    return status


def identity(ti):
    hashes = ti.info_hashes()
    v1 = str(hashes.v1) if hashes.has_v1() else None
    v2 = str(hashes.v2) if hashes.has_v2() else None
    return v1, v2


def as_json(path):
    ti = lt.torrent_info(path)
    fs = ti.files()
    v1, v2 = identity(ti)
    files = [{"path": fs.file_path(i).replace(os.sep, "/"), "size": fs.file_size(i)}
             for i in range(fs.num_files())
             if not fs.file_flags(i) & lt.file_storage.flag_pad_file]
    return json.dumps({
        "path": path, "status": "ok", "name": ti.name(), "infohash_v1": v1,
        "infohash_v2": v2, "piece_length": ti.piece_length(),
        "total_size": sum(f["size"] for f in files), "files": files,
        "trackers": [ae.url for ae in ti.trackers()],
    }, ensure_ascii=False)


def describe_json(paths):
    out = open(sys.stdout.fileno(), "w", encoding="utf-8", errors="replace",
               newline="\n", closefd=False, buffering=1 << 20)
    status = 0
    for path in paths:
        try:
            out.write(as_json(path) + "\n")
        except Exception:
            out.write(json.dumps({"path": path, "status": "invalid"}) + "\n")
            status = 1
    out.flush()
    return status


def dupes(dirs):
    groups = {}
    for top in dirs:
        for folder, subfolders, names in os.walk(top):
            for name in names:
                if not name.lower().endswith(".torrent"):
                    continue
                path = os.path.join(folder, name)
                try:
                    ti = lt.torrent_info(path)
                except Exception:
                    continue
                v1, v2 = identity(ti)
                groups.setdefault(v1 or v2, (ti.name(), []))[1].append(path)
    found = 0
    for infohash, (name, paths) in groups.items():
        if len(paths) > 1:
            found += 1
            print(json.dumps({"infohash": infohash, "name": name, "paths": paths},
                             ensure_ascii=False))
    return 0 if found else 1


def main(argv):
    if len(argv) > 2 and argv[1] == "--search":
        return search(argv[2], expand(argv[3:]))
    if len(argv) > 1 and argv[1] == "--json":
        return describe_json(expand(argv[2:]))
    if len(argv) > 1 and argv[1] == "--dupes":
        return dupes(argv[2:])
    out = open(sys.stdout.fileno(), "w", encoding="utf-8", errors="replace",
               newline="\n", closefd=False, buffering=1 << 20)
    status = 0
    for path in expand(argv[1:]):
        try:
            out.write(describe(path))
            out.write("\n")
        except Exception as e:  # keep going: report every broken file
            print(f"{path}: {e}", file=sys.stderr)
            status = 1
    out.flush()
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv))
