#!/usr/bin/python3
"""Writes the sample torrent files used by the description tests.

Run from anywhere:  /usr/bin/python3 tests/data/make_samples.py
The output is deterministic; the files under samples/ are committed, so this
script only needs to run again when a sample is changed.

Well-formed samples go through the small bencoder below (dictionary keys are
sorted by their bytes, as torrent makers do).  Hostile samples are spliced
together from Raw byte pieces so that they can break the format on purpose.
The expected descriptions live in make_golden.py and are written out by hand,
not computed from these files.
"""

import hashlib
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "samples")


class Raw:
    """Bytes copied into the output as they are, with no bencoding."""

    def __init__(self, data):
        self.data = data


def b(value):
    return value if isinstance(value, bytes) else value.encode("utf-8")


def benc(value):
    if isinstance(value, Raw):
        return value.data
    if isinstance(value, bool):
        raise TypeError("no booleans in bencoding")
    if isinstance(value, int):
        return b"i%de" % value
    if isinstance(value, (str, bytes)):
        data = b(value)
        return b"%d:" % len(data) + data
    if isinstance(value, list):
        return b"l" + b"".join(benc(v) for v in value) + b"e"
    if isinstance(value, dict):
        items = sorted(((b(k), v) for k, v in value.items()), key=lambda kv: kv[0])
        return b"d" + b"".join(benc(k) + benc(v) for k, v in items) + b"e"
    raise TypeError(type(value))


def hash_bytes(seed, count):
    """Deterministic stand-in for SHA-1 piece hashes.

    Zero bytes and "#" are left out so that a value is never cut early and
    never holds a marker by accident; samples that want those bytes put them
    in on purpose.
    """
    out = bytearray()
    counter = 0
    while len(out) < count:
        block = hashlib.sha256(b"%s/%d" % (seed.encode(), counter)).digest()
        counter += 1
        out.extend(x for x in block if x not in (0x00, 0x23))
    data = bytes(out[:count])
    assert b"GBK" not in data
    return data


SAMPLES = {}


def sample(name):
    def register(fn):
        SAMPLES[name] = fn
        return fn

    return register


@sample("single_file")
def single_file():
    return benc({
        "announce": "http://tracker.example.com:8080/announce",
        "created by": "TorrentMaker 1.0",
        "creation date": 1300000000,
        "encoding": "UTF-8",
        "info": {
            "length": 4700000000,
            "name": "测试影片.mkv",
            "piece length": 262144,
            "pieces": hash_bytes("single_file", 200),
        },
    })


def multi_file_pieces():
    # Line-ending bytes inside the hash, then a zero byte.  Everything after
    # the zero byte is dropped from the key text, including the fake
    # publisher key planted there; the decoder must still skip the whole
    # declared length and go on with the real keys after it.
    pieces = (hash_bytes("multi_file/a", 40) + b"\r\n"
              + hash_bytes("multi_file/b", 36) + b"\r\n"
              + b"\x00"
              + b"\r\n#::publisher=Ghost\r\n9:publisher5:Ghost"
              + hash_bytes("multi_file/c", 20))
    return pieces


@sample("multi_file")
def multi_file():
    return benc({
        "announce": "http://tracker.example.com/announce",
        "announce-list": [
            ["http://tracker.example.com/announce", "http://backup.example.com/announce"],
            ["udp://open.example.net:6969/announce"],
            ["http://cn.example.cn/announce"],
        ],
        "comment": "中文注释",
        "created by": "BT工具 2.0",
        "creation date": 2147483648,
        "info": {
            "files": [
                {"length": 500, "path": ["文档", "说明.txt"]},
                {"length": 1000, "path": ["文档", "readme.txt"]},
                {"length": 1048525, "path": ["音乐", "01.mp3"]},
                {"length": 1048576, "path": ["音乐", "子目录", "02.mp3"]},
                {"length": 4700000000, "path": ["视频.mkv"]},
            ],
            "name": "合集2011",
            "name.utf-8": "合集UTF8",
            "piece length": 16384,
            "pieces": multi_file_pieces(),
            "publisher": "某发布组",
            "publisher-url": "http://pub.example.org/",
        },
        "nodes": [["router.example.net", 6881]],
    })


def long_tracker(i):
    return "http://tracker%03d.example.org:6969/announce" % i


@sample("announce_long")
def announce_long():
    # 150 tiers of one 43-byte address each: 45 bytes per line with its line
    # ending, 6750 bytes in all, so the 5000-byte cut falls inside line 112.
    assert all(len(long_tracker(i)) == 43 for i in range(150))
    return benc({
        "announce": "udp://one.example:80|udp://two.example:80|",
        "announce-list": [[long_tracker(i)] for i in range(150)],
        "creation date": 57600,
        "info": {
            "length": 0,
            "name": "long.txt",
            "piece length": 32768,
            "pieces": hash_bytes("announce_long", 60),
        },
    })


@sample("gbk_legacy")
def gbk_legacy():
    # An older maker that wrote GBK bytes and said so.  The second file's
    # name ends in a lone lead byte (0xB0), as when a name was cut in the
    # middle of a character.
    g = lambda s: s.encode("gbk")
    return benc({
        "announce": "http://bt.example.cn/announce",
        "created by": g("老工具"),
        "encoding": "GBK",
        "info": {
            "files": [
                {"length": 1536, "path": [g("中文目录"), "a.txt"]},
                {"length": 2048, "path": [b"bad\xb0"]},
                {"length": 3072, "path": [g("最后.txt")]},
            ],
            "name": g("老种子合集"),
            "piece length": 65536,
            "pieces": hash_bytes("gbk_legacy", 100),
        },
    })


@sample("gbk_lowercase")
def gbk_lowercase():
    return benc({
        "announce": "http://t.example.org/announce",
        "creation date": 57660,
        "encoding": "gbk",
        "info": {
            "length": 123456789,
            "name": "小写编码.txt",
            "piece length": 1048576,
            "pieces": hash_bytes("gbk_lowercase", 60),
        },
    })


@sample("non_gbk_char")
def non_gbk_char():
    # U+0E01 (Thai) has no code page 936 form.  The first tone-marked vowel
    # is the precomposed U+01CE, the second is "a" followed by the combining
    # caron U+030C.
    return benc({
        "announce": "http://t.example.org/announce",
        "creation date": 4102444799,
        "encoding": "UTF-8",
        "info": {
            "length": 524288,
            "name": "泰文\u0e01-\u01ce-a\u030c.txt",
            "piece length": 4194304,
            "pieces": hash_bytes("non_gbk_char", 60),
        },
    })


@sample("path_named_name")
def path_named_name():
    return benc({
        "announce": "http://t.example.org/announce",
        "info": {
            "files": [
                {"length": 100, "path": ["a.txt"]},
                {"length": 200, "path": ["name", "b.txt"]},
                {"length": 300, "path": ["c.txt"]},
            ],
            "name": "真名",
            "piece length": 16384,
            "pieces": hash_bytes("path_named_name", 60),
        },
    })


@sample("capital_keys")
def capital_keys():
    return benc({
        "ANNOUNCE": "http://upper.example.com/announce",
        "announce-list": [["http://list1.example.com/announce"],
                          ["http://list2.example.com/announce"]],
        "creation date": 1234567890,
        "info": {
            "NAME": "大写名",
            "files": [
                {"LENGTH": 1024, "path": ["one.bin"]},
                {"length": 2048, "path": ["two.bin"]},
                {"LENGTH": 3072, "path": ["three.bin"]},
            ],
            "name": "小写名",
            "piece length": 16384,
            "pieces": hash_bytes("capital_keys", 60),
        },
    })


@sample("not_torrent")
def not_torrent():
    return b"This is not a torrent file.\r\nd8:announce3:abce\r\n"


@sample("no_known_keys")
def no_known_keys():
    return benc({"foo": "bar", "hello": 42})


def truncated_full():
    return benc({
        "announce": "http://t.example.org/announce",
        "created by": "TorrentMaker 1.0",
        "creation date": 57605,
        "encoding": "UTF-8",
        "info": {
            "length": 1310720,
            "name": "截断.bin",
            "piece length": 16384,
            "pieces": hash_bytes("truncated", 200),
        },
        "publisher": "丢失的发布者",
    })


@sample("truncated")
def truncated():
    full = truncated_full()
    cut = full.index(b"6:pieces200:") + len(b"6:pieces200:") + 100
    return full[:cut]


@sample("trailing_bytes")
def trailing_bytes():
    torrent = benc({
        "announce": "http://t.example.org/announce",
        "creation date": 1700000000,
        "encoding": "UTF-8",
        "info": {
            "length": 1048576,
            "name": "附加.dat",
            "piece length": 524288,
            "pieces": hash_bytes("trailing_bytes", 60),
        },
    })
    # Junk that would show a publisher if anything after the torrent's own
    # closing "e" were decoded.
    return torrent + b"d9:publisher5:Ghost7:comment2:hie"


@sample("more_paths_than_lengths")
def more_paths_than_lengths():
    # The middle entry has no length: lengths pair with paths by position.
    return benc({
        "announce": "http://t.example.org/announce",
        "creation date": 946684800,
        "info": {
            "files": [
                {"length": 256, "path": ["a.bin"]},
                {"path": ["b.bin"]},
                {"length": 10240, "path": ["c.bin"]},
            ],
            "name": "缺长度",
            "piece length": 32768,
            "pieces": hash_bytes("more_paths_than_lengths", 60),
        },
    })


@sample("malformed_member")
def malformed_member():
    # Hand-spliced.  Inside info, "3:bad" is followed by a negative integer:
    # that ends the info dictionary, and the top level goes on one byte
    # after the "-", where "9:publisher5:Ghost7:comment" happen to decode.
    # The last string declares a length far beyond 64 bits.
    parts = [
        b"d",
        benc("announce"), benc("http://t.example.org/ann"),
        benc("created by"), b"0:",
        benc("creation date"), b"i99999999999999999999999e",
        benc("encoding"), b"ie",
        benc("info"), b"d",
        benc("length"), b"i99999999999999999999e",
        benc("name"), benc("bad.value"),
        benc("piece length"), b"i1280e",
        benc("bad"), b"i-9:publisher5:Ghost",
        benc("comment"), b"99999999999999999999999:ok",
        b"e",
    ]
    return b"".join(parts)


@sample("deep_nesting")
def deep_nesting():
    head = benc({
        "announce": "http://deep.example.org/",
        "info": {
            "length": 2048,
            "name": "deep.bin",
            "piece length": 16384,
            "pieces": hash_bytes("deep_nesting", 20),
        },
    })
    # Reopen the top-level dictionary and add a nodes key whose value is an
    # unclosed stack of 200000 lists with nothing inside.
    return head[:-1] + benc("nodes") + b"l" * 200000


# ---------------------------------------------------------------------------
# Modern torrents: v2-only, hybrid (as libtorrent 2.0 makes them: a v1 file list
# with ".pad" entries between the files, the v2 file tree and the piece layers)
# and v1 with padding files.  Their file contents are made up and hashed for
# real, so that a client accepts them: v1 pieces are SHA-1 of the pieces of all
# files laid end to end (with the padding's zeros), v2 roots and layers are the
# SHA-256 merkle trees of 16 KiB blocks of each file.

BLOCK = 16384


def content(seed, size):
    out = bytearray()
    counter = 0
    while len(out) < size:
        out.extend(hashlib.sha256(b"%s#%d" % (seed.encode(), counter)).digest())
        counter += 1
    return bytes(out[:size])


def merkle_root(hashes, leaves, pad):
    """The root over `leaves` nodes: `hashes`, then copies of `pad`."""
    layer = list(hashes) + [pad] * (leaves - len(hashes))
    while len(layer) > 1:
        layer = [hashlib.sha256(layer[i] + layer[i + 1]).digest()
                 for i in range(0, len(layer), 2)]
    return layer[0]


def v2_hashes(data, piece_length):
    """(pieces root, piece layer) of one file; the layer is empty for a file
    of one piece or less."""
    blocks = [hashlib.sha256(data[i:i + BLOCK]).digest()
              for i in range(0, len(data), BLOCK)]
    leaves = 1
    while leaves < len(blocks):
        leaves *= 2
    zero = bytes(32)
    if len(data) <= piece_length:
        return merkle_root(blocks, leaves, zero), b""
    per_piece = piece_length // BLOCK
    pieces = [merkle_root(blocks[i:i + per_piece], per_piece, zero)
              for i in range(0, len(blocks), per_piece)]
    pad = merkle_root([], per_piece, zero)
    return merkle_root(pieces, leaves // per_piece, pad), b"".join(pieces)


def v1_pieces(datas, piece_length):
    joined = b"".join(datas)
    return b"".join(hashlib.sha1(joined[i:i + piece_length]).digest()
                    for i in range(0, len(joined), piece_length))


def modern(name, files, piece_length, v1=True, v2=True, top=None):
    """A torrent of `files` [(path parts, size)] in file-tree order.  With v1
    and more than one file, the v1 list gets a ".pad" entry after every file
    that does not end on a piece boundary, except the last."""
    datas = [content(name + "/" + "/".join(p), size) for p, size in files]
    info = {"name": name, "piece length": piece_length}
    single = len(files) == 1 and files[0][0] == [name]
    layers = {}
    if v2:
        tree = {}
        for (path, size), data in zip(files, datas):
            node = tree
            for part in path:
                node = node.setdefault(part, {})
            leaf = {"length": size}
            if size:
                root, layer = v2_hashes(data, piece_length)
                leaf["pieces root"] = root
                if layer:
                    layers[root] = layer
            node[""] = leaf
        info["file tree"] = tree
        info["meta version"] = 2
    if v1:
        if single:
            info["length"] = files[0][1]
            laid = datas
        else:
            entries, laid = [], []
            for i, ((path, size), data) in enumerate(zip(files, datas)):
                entries.append({"length": size, "path": path})
                laid.append(data)
                tail = size % piece_length
                if tail and i + 1 < len(files):
                    pad = piece_length - tail
                    entries.append({"attr": "p", "length": pad, "path": [".pad", str(pad)]})
                    laid.append(bytes(pad))
            info["files"] = entries
        info["pieces"] = v1_pieces(laid, piece_length)
    torrent = {"info": info}
    if layers:
        torrent["piece layers"] = layers
    torrent.update(top or {})
    return benc(torrent)


MODERN_TOP = {
    "announce": "http://tracker.example.com/announce",
    "announce-list": [["http://tracker.example.com/announce"],
                      ["udp://backup.example.net:6969/announce"]],
    "comment": "新式种子",
    "created by": "libtorrent",
    "creation date": 1700000000,
}

MULTI_FILES = [
    (["cover.jpg"], 20000),
    (["disc 1", "01 开始.flac"], 50000),
    (["disc 1", "02.flac"], 32768),
    (["disc 2", "03 结束.flac"], 17),
    (["empty.txt"], 0),
]


@sample("v2_single")
def v2_single():
    return modern("单个文件.mkv", [(["单个文件.mkv"], 40000)], 16384, v1=False,
                  top=MODERN_TOP)


@sample("v2_multi")
def v2_multi():
    return modern("专辑v2", MULTI_FILES, 32768, v1=False, top=MODERN_TOP)


@sample("hybrid")
def hybrid():
    return modern("专辑", MULTI_FILES, 32768, top=MODERN_TOP)


@sample("hybrid_single")
def hybrid_single():
    return modern("影片.mp4", [(["影片.mp4"], 70000)], 32768,
                  top={"announce": "http://tracker.example.com/announce",
                       "creation date": 1700000000})


@sample("padded_v1")
def padded_v1():
    return modern("补齐", MULTI_FILES[:4], 32768, v2=False,
                  top={"announce": "http://tracker.example.com/announce",
                       "created by": "libtorrent",
                       "creation date": 1700000000})


@sample("unsorted_keys")
def unsorted_keys():
    # The info dictionary as some makers write it: keys out of order and a
    # key of the maker's own.  Its info hash is over these bytes as they are.
    info = b"".join([
        b"d",
        benc("name"), benc("乱序.txt"),
        benc("piece length"), benc(16384),
        benc("x-source"), benc("某站"),
        benc("length"), benc(20000),
        benc("pieces"), benc(v1_pieces([content("unsorted", 20000)], 16384)),
        b"e",
    ])
    return b"".join([
        b"d",
        benc("announce"), benc("http://t.example.org/announce"),
        benc("creation date"), benc(1700000000),
        benc("info"), info,
        b"e",
    ])


def gbk_files(utf8_keys):
    g = lambda s: s.encode("gbk")
    files = []
    for path, size in [(["第一集.mkv"], 1000), (["字幕", "简体中文.srt"], 200)]:
        entry = {"length": size, "path": [g(p) for p in path]}
        if utf8_keys:
            entry["path.utf-8"] = path
        files.append(entry)
    info = {
        "files": files,
        "name": g("电视剧合集"),
        "piece length": 16384,
        "pieces": hash_bytes("gbk_files", 20),
    }
    if utf8_keys:
        info["name.utf-8"] = "电视剧合集"
    return benc({
        "announce": "http://bt.example.cn/announce",
        "comment": g("高清字幕版"),
        "created by": g("比特工具 3.0"),
        "creation date": 1300000000,
        "encoding": "GBK",
        "info": info,
    })


@sample("gbk_plain")
def gbk_plain():
    return gbk_files(False)


@sample("gbk_utf8_keys")
def gbk_utf8_keys():
    return gbk_files(True)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, fn in SAMPLES.items():
        data = fn()
        with open(os.path.join(OUT, name + ".torrent"), "wb") as f:
            f.write(data)
        print("%-26s %8d bytes" % (name, len(data)))


if __name__ == "__main__":
    main()
