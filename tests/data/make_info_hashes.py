#!/usr/bin/python3
"""Writes info_hashes.tsv: the identity of every sample torrent that a client
accepts, as libtorrent (python3-libtorrent) computes it, apart from our code.

Run from anywhere:  /usr/bin/python3 tests/data/make_info_hashes.py
Columns (tab-separated): sample name, version (v1, v2 or hybrid), v1 info hash
("-" when none), v2 info hash ("-" when none), total size of the files without
padding, number of files without padding, and where the values come from.
Samples that libtorrent refuses (made-up piece hashes) but that decode whole get their v1 info hash from hashlib's SHA-1 over the
info dictionary's bytes, cut out of the file by the small decoder below, and
"-" for what only a client would tell; the rest are left out.
"""

import glob
import hashlib
import os

import libtorrent as lt

HERE = os.path.dirname(os.path.abspath(__file__))


def item_end(data, at):
    """Where the bencoded item starting at `at` ends; ValueError when it is
    malformed or cut short."""
    c = data[at:at + 1]
    if c == b"i":
        return data.index(b"e", at) + 1
    if c in (b"l", b"d"):
        at += 1
        while data[at:at + 1] != b"e":
            if not data[at:at + 1]:
                raise ValueError("cut short")
            at = item_end(data, at)
        return at + 1
    if c.isdigit():
        colon = data.index(b":", at)
        end = colon + 1 + int(data[at:colon])
        if end > len(data):
            raise ValueError("cut short")
        return end
    raise ValueError("no item")


def info_bytes(data):
    """The bytes of the top dictionary's first "info" value, or None."""
    if data[:1] != b"d":
        return None
    at = 1
    while data[at:at + 1] not in (b"e", b""):
        key_end = item_end(data, at)
        colon = data.index(b":", at)
        key = data[colon + 1:key_end]
        value_end = item_end(data, key_end)
        if key == b"info" and data[key_end:key_end + 1] == b"d":
            return data[key_end:value_end]
        at = value_end
    return None


def main():
    rows = []
    for path in sorted(glob.glob(os.path.join(HERE, "samples", "*.torrent"))):
        name = os.path.basename(path)[:-len(".torrent")]
        try:
            info = lt.torrent_info(path)
        except RuntimeError:
            try:
                with open(path, "rb") as f:
                    data = f.read()
                item_end(data, 0)  # the whole torrent decodes
                cut = info_bytes(data)
            except (ValueError, RecursionError):
                cut = None
            if cut is not None and b"6:pieces" in cut:
                v1 = hashlib.sha1(cut).hexdigest()
                rows.append("\t".join([name, "v1", v1, "-", "-", "-", "sha1 of the cut"]))
            continue
        hashes = info.info_hashes()
        v1 = str(hashes.v1) if hashes.has_v1() else "-"
        v2 = str(hashes.v2) if hashes.has_v2() else "-"
        version = "hybrid" if v1 != "-" and v2 != "-" else ("v1" if v1 != "-" else "v2")
        files = info.files()
        real = [i for i in range(files.num_files())
                if not files.file_flags(i) & lt.file_storage.flag_pad_file]
        size = sum(files.file_size(i) for i in real)
        rows.append("\t".join([name, version, v1, v2, str(size), str(len(real)), "libtorrent"]))
    with open(os.path.join(HERE, "info_hashes.tsv"), "w") as f:
        f.write("\n".join(rows) + "\n")
    print("\n".join(rows))


if __name__ == "__main__":
    main()
