#!/usr/bin/python3
"""The searchable texts of torrent files, read by a decoder of this file's own.

The index benchmark checks the index's hits against this brute-force scan, which shares no
code with the program: a bencode decoder, the texts the index searches (the name, every
file's path, the comment, the publisher, the trackers), and the same folding (ASCII letters
in any case, full-width forms of ASCII as their plain forms).

Usage: torrent_texts.py BASE WORDS_FILE PATHS_FILE > HITS
  WORDS_FILE: one word a line (UTF-8); PATHS_FILE: torrent paths relative to BASE, one a
  line. Prints, for each word in order, the word, a tab and the paths holding it (sorted,
  tab-separated), then a tab and the fields it was found in ("field:" prefixed).
Python 3 standard library only.
"""

import sys


def bdecode(data):
    """The value bencoded in `data`; dictionary keys and strings stay bytes."""
    value, end = _decode(data, 0)
    if end != len(data):
        raise ValueError("trailing bytes")
    return value


def _decode(data, i):
    c = data[i]
    if c == 0x64:  # d
        out = {}
        i += 1
        while data[i] != 0x65:
            key, i = _decode(data, i)
            out[key], i = _decode(data, i)
        return out, i + 1
    if c == 0x6C:  # l
        out = []
        i += 1
        while data[i] != 0x65:
            v, i = _decode(data, i)
            out.append(v)
        return out, i + 1
    if c == 0x69:  # i
        end = data.index(b"e", i)
        return int(data[i + 1:end]), end + 1
    colon = data.index(b":", i)
    n = int(data[i:colon])
    start = colon + 1
    return data[start:start + n], start + n


def _fold_table():
    table = {0x3000: " "}
    for cp in range(0xFF01, 0xFF5F):
        table[cp] = chr(cp - 0xFF01 + 0x21).lower()
    for cp in range(ord("A"), ord("Z") + 1):
        table[cp] = chr(cp).lower()
    return table


_FOLD = _fold_table()


def fold(text):
    """Full-width ASCII forms as plain ones, and ASCII letters in lower case."""
    return text.translate(_FOLD)


def decode_texts(raw):
    """Byte texts as Unicode: all UTF-8 when they all are, else GB18030."""
    try:
        return [b.decode("utf-8") for b in raw]
    except UnicodeDecodeError:
        return [b.decode("gb18030", errors="replace") for b in raw]


def _s(v):
    return v if isinstance(v, bytes) else None


def fields(t):
    """(field, text) pairs of a decoded torrent: name, file paths, comment, publisher,
    trackers. Both the plain and the ".utf-8" forms are given where the torrent has both."""
    info = t.get(b"info") if isinstance(t, dict) else None
    if not isinstance(info, dict):
        return []
    plain, utf8 = [], []  # (field, bytes)

    def add(kind, value, key=b""):
        if isinstance(value, bytes):
            (utf8 if key.endswith(b".utf-8") else plain).append((kind, value))

    for key in (b"name", b"name.utf-8"):
        add("name", info.get(key), key)
    files = info.get(b"files")
    if isinstance(files, list):
        for f in files:
            if not isinstance(f, dict):
                continue
            for key in (b"path", b"path.utf-8"):
                p = f.get(key)
                if isinstance(p, list) and all(isinstance(c, bytes) for c in p):
                    add("path", b"/".join(p), key)
    ftree = info.get(b"file tree")
    if isinstance(ftree, dict):
        stack = [((), ftree)]
        while stack:
            prefix, node = stack.pop()
            for k, v in node.items():
                if k == b"":
                    add("path", b"/".join(prefix))
                elif isinstance(v, dict):
                    stack.append((prefix + (k,), v))
    for key in (b"comment", b"comment.utf-8"):
        add("comment", t.get(key), key)
    for key in (b"publisher", b"publisher.utf-8"):
        add("publisher", t.get(key), key)
    add("tracker", t.get(b"announce"))
    tiers = t.get(b"announce-list")
    if isinstance(tiers, list):
        for tier in tiers:
            if isinstance(tier, list):
                for url in tier:
                    add("tracker", url)
    # A torrent's plain texts are read in one code page together; its ".utf-8" ones as UTF-8.
    out = list(zip((k for k, _ in plain), decode_texts([b for _, b in plain])))
    out += [(k, b.decode("utf-8", errors="replace")) for k, b in utf8]
    return [(k, fold(x)) for k, x in out]


def scan(base, words, paths):
    """{word: (sorted paths holding it, sorted fields it was found in)}."""
    folded = [(w, fold(w)) for w in words]
    hits = {w: ([], set()) for w in words}
    for rel in paths:
        with open(f"{base}/{rel}", "rb") as f:
            data = f.read()
        try:
            t = bdecode(data)
        except (ValueError, IndexError):
            continue
        pairs = fields(t)
        for w, fw in folded:
            found = {kind for kind, text in pairs if fw in text}
            if found:
                hits[w][0].append(rel)
                hits[w][1].update(found)
    return {w: (sorted(p), sorted(k)) for w, (p, k) in hits.items()}


def main(argv):
    base, words_file, paths_file = argv[1:4]
    words = [w for w in open(words_file, encoding="utf-8").read().split("\n") if w]
    paths = [p for p in open(paths_file, encoding="utf-8").read().split("\n") if p]
    for w, (p, k) in scan(base, words, paths).items():
        print("\t".join([w] + p + ["field:" + x for x in k]))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
