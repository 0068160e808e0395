#!/usr/bin/python3
"""Generate the torrents that carry the index benchmark's 50 query words.

Usage: gen_planted.py [OUTDIR]      (default: <repo>/build/bench/planted)

Writes, under OUTDIR:
  p/NNN.torrent   torrents like the collection's (gen_collection.py's kinds), each with one
                  word planted where its kind says (below)
  words.tsv       per word: the word, a tab, its kind, a tab, 1 when `search` must find
                  exactly its torrents (the word stands, in the case queried, in the
                  name or a first path component, which the short block shows) else 0, a
                  tab and the planted paths (relative to OUTDIR, tab-separated)
  paths.txt       the planted torrents' paths, relative to OUTDIR
  .stamp          written last

Kinds: name (ASCII and Chinese; one of the Chinese ones in a GBK torrent), first (a first
path component), deep (only in a file path three or more folders down), comment, tracker
(a tracker's host), short (two Chinese characters, below the trigram's three, in names),
case (planted in another letter case or in full-width forms), mixed (in a name, a deep
path and a comment of different torrents). None of the words occurs in the generated
collection. Deterministic; Python 3 standard library only.
"""

import os
import random
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_collection as gc  # noqa: E402
from torrent_texts import bdecode  # noqa: E402

VERSION = 1
SEED = 20261213
STAMP = f"morvalebt bench planted v{VERSION} seed={SEED}\n"

# (word, kind, form planted: None = the word itself)
WORDS = [
    ("Vorplex", "name", None), ("Quindar", "name", None), ("Zelmuth", "name", None),
    ("Brastow", "name", None), ("Kivotra", "name", None), ("Ompheld", "name", None),
    ("Traxune", "name", None), ("Yelvard", "name", None),
    ("鹳鹬鹭", "name", None), ("饕餮纹", "name", None), ("鼋鼍宫", "name", None),
    ("魑魅谣", "name", None), ("蘅芜苑", "name-gbk", None), ("麒麟堡", "name", None),
    ("翡翠湾琥珀", "name", None), ("琥珀灯", "name", None),
    ("Drevnik", "first", None), ("Fulcrane", "first", None), ("鸾凤阁", "first", None),
    ("鹈鹕岛", "first", None),
    ("Glimmerfax", "deep", None), ("Noctavine", "deep", None), ("Pellucidor", "deep", None),
    ("Zarquon", "deep", None), ("Hexwright", "deep", None), ("蝾螈洞", "deep", None),
    ("鲲鹏志", "deep", None), ("犀兕录", "deep", None), ("貔貅阵", "deep", None),
    ("獬豸冠", "deep", None),
    ("Marbleknot", "comment", None), ("Sundrift", "comment", None),
    ("Wyvernhall", "comment", None), ("Quillaby", "comment", None),
    ("鸬鹚渡", "comment", None), ("鹧鸪天", "comment", None), ("鹦鹉洲", "comment", None),
    ("鸳鸯谱", "comment", None),
    ("trakmoor", "tracker", None), ("seedwhistle", "tracker", None), ("peervault", "tracker", None),
    ("猞猁", "short", None), ("蜉蝣", "short", None), ("鹡鸰", "short", None), ("麋鹿", "short", None),
    ("Cobaltine", "case-deep", "COBALTINE"), ("Ferrowisp", "case-comment", "ＦＥＲＲＯＷＩＳＰ"),
    ("Lunabrisk", "case-name", "lunabrisk"),
    ("Stellarune", "mixed", None), ("鸿鹄志远", "mixed", None),
]
assert len(WORDS) == 50


def output_dir(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    return argv[1] if len(argv) > 1 else os.path.join(root, "build", "bench", "planted")


def base_torrent(r, zh, multi):
    """A name and file list of one of the collection's kinds (multi-file when asked)."""
    while True:
        nm = gc.Names(r, zh)
        kind = r.choices(gc._KIND_FNS, gc._KIND_W)[0]
        name, files = kind(r, nm)
        if isinstance(files, list) and len(files) > 400:
            continue  # keep the planted set small beside the collection
        if not multi or isinstance(files, list):
            return nm, name, files


def plant_one(r, word, form, where, gbk):
    """The bytes of a torrent with `form` planted at `where`."""
    zh = gbk or not form.isascii() or r.random() < 0.5
    nm, name, files = base_torrent(r, zh, multi=where in ("first", "deep"))
    if where == "name":
        name = f"{form}·{name}" if not form.isascii() else f"{name} {form}"
    elif where == "first":
        path, n = files[0]
        files = [([f"{form}-{path[0]}"] + path[1:], n)] + files[1:]
    elif where == "deep":
        folders = ["附录", "资料", "其他"] if zh else ["Extras", "misc", "notes"]
        # Three or four components: the word only in the file's own name.
        path = r.sample(folders, 2) + ([nm.title()] if r.random() < 0.5 else [])
        path.append(f"{form}_{r.randint(1, 99)}.txt")
        files = files + [(path, r.randint(100, 90000))]
    data, _, _ = gc.make_torrent(r, name, files, gbk=gbk)
    if where in ("comment", "tracker"):
        t = bdecode(data)
        enc = (lambda s: s.encode("gbk")) if gbk else (lambda s: s.encode("utf-8"))
        if where == "comment":
            t[b"comment"] = enc(r.choice(["高清下载 {} 欢迎分享", "{} Seed please!", "更多资源：{}论坛"]).format(form))
        else:
            url = f"http://tracker.{form}.net:6969/announce".encode()
            t[b"announce"] = url
            if b"announce-list" in t:
                t[b"announce-list"].insert(r.randint(0, len(t[b"announce-list"])), [url])
            t.pop(b"nodes", None)
        data = gc.bencode(t)
    return data


def main(argv):
    out = output_dir(argv)
    stamp = os.path.join(out, ".stamp")
    if gc.is_current(stamp, STAMP):
        return 0
    if os.path.exists(stamp):
        os.remove(stamp)
    shutil.rmtree(os.path.join(out, "p"), ignore_errors=True)
    os.makedirs(os.path.join(out, "p"))

    r = random.Random(SEED)
    paths, rows = [], []
    for word, kind, form in WORDS:
        form = form or word
        where = {"name-gbk": "name", "short": "name", "case-deep": "deep",
                 "case-comment": "comment", "case-name": "name"}.get(kind, kind)
        count = r.randint(1, 5)
        planted = []
        for k in range(count):
            if kind == "mixed":
                where = ["name", "deep", "comment"][k % 3]
            gbk = kind == "name-gbk" and k == 0
            rel = f"p/{len(paths):03d}.torrent"
            with open(os.path.join(out, rel), "wb") as f:
                f.write(plant_one(r, word, form, where, gbk))
            paths.append(rel)
            planted.append(rel)
        shown = kind in ("name", "name-gbk", "first", "short")
        rows.append("\t".join([word, kind, "1" if shown else "0"] + planted))

    with open(os.path.join(out, "words.tsv"), "w", encoding="utf-8") as f:
        f.write("\n".join(rows) + "\n")
    with open(os.path.join(out, "paths.txt"), "w") as f:
        f.write("\n".join(paths) + "\n")
    with open(stamp, "w") as f:
        f.write(STAMP)
    print(f"planted: {len(WORDS)} words in {len(paths)} torrents under {out}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
