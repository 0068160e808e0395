#!/usr/bin/python3
"""Writes golden_json/<sample>.json: what `morvalebt-cli describe --json <sample>.torrent`
must print for the samples of each kind (v1 with one file and with several, v2 only,
hybrid, padded v1, info keys out of order with a key of the maker's own, GBK with and
without ".utf-8" keys, GBK with a broken character).

Run from anywhere:  /usr/bin/python3 tests/data/make_golden_json.py
The fields are written out by hand from what make_samples.py puts in each torrent,
not computed from the files; the info hashes come from info_hashes.tsv (libtorrent's,
or SHA-1 of the info dictionary cut out of the file), made apart from our code.
"""

import json
import os
from urllib.parse import quote

HERE = os.path.dirname(os.path.abspath(__file__))

MODERN_TRACKERS = ["http://tracker.example.com/announce", "udp://backup.example.net:6969/announce"]
ALBUM_FILES = [
    ("cover.jpg", 20000),
    ("disc 1/01 开始.flac", 50000),
    ("disc 1/02.flac", 32768),
    ("disc 2/03 结束.flac", 17),
    ("empty.txt", 0),
]
GBK_FILES = [("第一集.mkv", 1000), ("字幕/简体中文.srt", 200)]
MODERN_DATE = "2023-11-14T22:13:20Z"  # 1700000000

# name, version, piece length, files, trackers, web seeds, private, creation date,
# created by, comment, encoding, publisher, text encoding
CASES = {
    "single_file": ("测试影片.mkv", "v1", 262144, [("测试影片.mkv", 4700000000)],
                    ["http://tracker.example.com:8080/announce"], [], False,
                    "2011-03-13T07:06:40Z", "TorrentMaker 1.0", "", "UTF-8", "", "UTF-8"),
    # "name.utf-8" names it; the paths, which have no ".utf-8" keys, are UTF-8 already.
    "multi_file": ("合集UTF8", "v1", 16384,
                   [("文档/说明.txt", 500), ("文档/readme.txt", 1000), ("音乐/01.mp3", 1048525),
                    ("音乐/子目录/02.mp3", 1048576), ("视频.mkv", 4700000000)],
                   ["http://tracker.example.com/announce", "http://backup.example.com/announce",
                    "udp://open.example.net:6969/announce", "http://cn.example.cn/announce"],
                   [], False, "2038-01-19T03:14:08Z", "BT工具 2.0", "中文注释", "", "某发布组",
                   "UTF-8 (.utf-8 keys)"),
    "v2_single": ("单个文件.mkv", "v2", 16384, [("单个文件.mkv", 40000)], MODERN_TRACKERS, [],
                  False, MODERN_DATE, "libtorrent", "新式种子", "", "", "UTF-8"),
    "v2_multi": ("专辑v2", "v2", 32768, ALBUM_FILES, MODERN_TRACKERS, [], False, MODERN_DATE,
                 "libtorrent", "新式种子", "", "", "UTF-8"),
    # The ".pad" entries between the files are left out.
    "hybrid": ("专辑", "hybrid", 32768, ALBUM_FILES, MODERN_TRACKERS, [], False, MODERN_DATE,
               "libtorrent", "新式种子", "", "", "UTF-8"),
    "padded_v1": ("补齐", "v1", 32768, ALBUM_FILES[:4], ["http://tracker.example.com/announce"],
                  [], False, MODERN_DATE, "libtorrent", "", "", "", "UTF-8"),
    "unsorted_keys": ("乱序.txt", "v1", 16384, [("乱序.txt", 20000)],
                      ["http://t.example.org/announce"], [], False, MODERN_DATE, "", "", "", "",
                      "UTF-8"),
    "gbk_plain": ("电视剧合集", "v1", 16384, GBK_FILES, ["http://bt.example.cn/announce"], [],
                  False, "2011-03-13T07:06:40Z", "比特工具 3.0", "高清字幕版", "GBK", "",
                  "GB18030"),
    "gbk_utf8_keys": ("电视剧合集", "v1", 16384, GBK_FILES, ["http://bt.example.cn/announce"], [],
                      False, "2011-03-13T07:06:40Z", "比特工具 3.0", "高清字幕版", "GBK", "",
                      "UTF-8 (.utf-8 keys)"),
    # The second file's name ends in a lone GBK lead byte.
    "gbk_legacy": ("老种子合集", "v1", 65536,
                   [("中文目录/a.txt", 1536), ("bad\ufffd", 2048), ("最后.txt", 3072)],
                   ["http://bt.example.cn/announce"], [], False, None, "老工具", "", "GBK", "",
                   "GB18030"),
}


def info_hashes():
    hashes = {}
    with open(os.path.join(HERE, "info_hashes.tsv"), encoding="utf-8") as f:
        for line in f:
            name, _, v1, v2 = line.rstrip("\n").split("\t")[:4]
            hashes[name] = (None if v1 == "-" else v1, None if v2 == "-" else v2)
    return hashes


def magnet(v1, v2, name, trackers):
    # Every byte but the unreserved characters of RFC 3986 is percent-encoded.
    parts = []
    if v1:
        parts.append("xt=urn:btih:" + v1)
    if v2:
        parts.append("xt=urn:btmh:1220" + v2)
    parts.append("dn=" + quote(name, safe=""))
    parts += ["tr=" + quote(t, safe="") for t in trackers]
    return "magnet:?" + "&".join(parts)


def main():
    hashes = info_hashes()
    for sample, case in CASES.items():
        (name, version, piece_length, files, trackers, web_seeds, private, date, created_by,
         comment, encoding, publisher, text_encoding) = case
        v1, v2 = hashes[sample]
        assert (version == "v1") == (v1 is not None and v2 is None), sample
        line = json.dumps({
            "path": sample + ".torrent", "status": "ok", "name": name, "version": version,
            "infohash_v1": v1, "infohash_v2": v2, "magnet": magnet(v1, v2, name, trackers),
            "piece_length": piece_length, "total_size": sum(size for _, size in files),
            "files": [{"path": path, "size": size} for path, size in files],
            "trackers": trackers, "web_seeds": web_seeds, "private": private,
            "creation_date": date, "created_by": created_by, "comment": comment,
            "encoding": encoding, "publisher": publisher, "text_encoding": text_encoding,
        }, ensure_ascii=False, separators=(",", ":"))
        with open(os.path.join(HERE, "golden_json", sample + ".json"), "w", encoding="utf-8",
                  newline="\n") as f:
            f.write(line + "\n")


if __name__ == "__main__":
    main()
