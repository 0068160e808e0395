#!/usr/bin/python3
"""Make the duplicate set for the benchmark's dupes figure.

Usage: gen_dupes.py COLLECTION OUTDIR

Copies every 50th torrent of the collection (200 of them) into OUTDIR under other
names, in folders of 20, and writes OUTDIR/paths.txt (the copies, relative to
OUTDIR). Together with the collection that makes 200 groups of two files that hold
the same torrent. Deterministic; redone only when OUTDIR/.stamp is missing or stale.
"""

import os
import shutil
import sys

STEP = 50
STAMP = "morvalebt bench dupes v1 step=50\n"


def main(argv):
    coll, out = argv[1], argv[2]
    stamp = os.path.join(out, ".stamp")
    if os.path.exists(stamp) and open(stamp).read() == STAMP:
        return 0
    shutil.rmtree(out, ignore_errors=True)
    with open(os.path.join(coll, "paths.txt")) as f:
        originals = [line.rstrip("\n") for line in f if line.strip()]
    copies = []
    for n, rel in enumerate(originals[::STEP]):
        copy = f"d{n // 20:02d}/copy-of-{os.path.basename(rel)}"
        os.makedirs(os.path.join(out, os.path.dirname(copy)), exist_ok=True)
        shutil.copyfile(os.path.join(coll, rel), os.path.join(out, copy))
        copies.append(copy)
    with open(os.path.join(out, "paths.txt"), "w") as f:
        f.write("\n".join(copies) + "\n")
    with open(stamp, "w") as f:
        f.write(STAMP)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
