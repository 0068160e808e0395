#!/usr/bin/python3
"""Generate the index benchmark's large collection: 100,000 small torrents.

Usage: gen_small.py [OUTDIR]      (default: <repo>/build/bench/small)

Writes OUTDIR/s/NNN/NNNNNN.torrent (100 to a folder), each of one to a dozen files with
the collection's names, trackers and comments and a short `pieces` (a few hundred bytes),
then OUTDIR/.stamp. Nothing is done when the stamp is current, so the set is generated once
and reused. None of gen_planted.py's words occurs in it. Deterministic; Python 3 standard
library only.
"""

import os
import random
import shutil
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_collection as gc  # noqa: E402

VERSION = 1
SEED = 20261214
COUNT = 100_000
STAMP = f"morvalebt bench small v{VERSION} seed={SEED} count={COUNT}\n"

EXTS = ["mkv", "mp4", "flac", "mp3", "pdf", "epub", "zip", "iso", "jpg", "srt", "txt"]


def gen_one(i):
    r = random.Random(SEED * 1_000_003 + i)
    zh = r.random() < 0.55
    nm = gc.Names(r, zh)
    name = nm.title()
    n = 1 if r.random() < 0.6 else r.randint(2, 12)
    files = []
    for k in range(n):
        path = [nm.title()] if n > 1 and r.random() < 0.3 else []
        path.append(f"{nm.title()}_{k:02d}.{r.choice(EXTS)}")
        files.append((path, gc.lognorm(r, 40 * gc.MiB, 1.2, 10 * gc.KiB, 4 * gc.GiB)))
    total = sum(s for _, s in files)
    pieces = r.randint(1, 30)
    pl = 16 * gc.KiB
    while pl * pieces < total:
        pl *= 2
    info = {"name": name, "piece length": pl, "pieces": r.randbytes(20 * max(1, -(-total // pl)))}
    if n == 1:
        info["name"] = files[0][0][-1]
        info["length"] = files[0][1]
    else:
        info["files"] = [{"length": s, "path": p} for p, s in files]
    t = gc.announce_fields(r, private=r.random() < 0.05)
    t["info"] = info
    t["creation date"] = r.randint(gc._epoch(2010), gc._epoch(2025) - 1)
    t["created by"] = r.choice(gc.CREATORS)
    if r.random() < 0.3:
        t["comment"] = r.choice(["高清下载，欢迎分享", "请保持做种，谢谢", "Seed please!", "Enjoy."])
    return gc.bencode(t)


def main(argv):
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = argv[1] if len(argv) > 1 else os.path.join(root, "build", "bench", "small")
    stamp = os.path.join(out, ".stamp")
    if gc.is_current(stamp, STAMP):
        return 0
    t0 = time.monotonic()
    if os.path.exists(stamp):
        os.remove(stamp)
    shutil.rmtree(os.path.join(out, "s"), ignore_errors=True)
    total = 0
    for i in range(COUNT):
        folder = os.path.join(out, "s", f"{i // 100:03d}")
        if i % 100 == 0:
            os.makedirs(folder)
        data = gen_one(i)
        total += len(data)
        with open(os.path.join(folder, f"{i:06d}.torrent"), "wb") as f:
            f.write(data)
    with open(stamp, "w") as f:
        f.write(STAMP)
    print(f"small collection: {COUNT} torrents, {total / gc.MiB:.1f} MiB, "
          f"generated in {time.monotonic() - t0:.1f} s into {out}", file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
