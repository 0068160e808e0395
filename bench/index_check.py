#!/usr/bin/python3
"""Checks the index's hits for the planted words (bench/index.sh runs it).

Usage: index_check.py CLI DB BASE WORDS_TSV BRUTE_TSV [PATHS_FILE]

For every word of WORDS_TSV (gen_planted.py's words.tsv), `CLI query --db DB --json WORD`
must give exactly the torrents that the brute-force scan (torrent_texts.py's output,
BRUTE_TSV) found the word in. With PATHS_FILE (paths relative to BASE), the words that
`search` can see (words.tsv's third column) must also give exactly what
`CLI search WORD <paths>` gives. Paths are compared relative to BASE. Prints one line a
word; exits 1 when any word's hits differ.
"""

import json
import os
import subprocess
import sys


def rel(base, path):
    return os.path.relpath(os.path.realpath(os.path.join(base, path)), base)


def query_paths(cli, db, base, word):
    run = subprocess.run([cli, "query", "--db", db, "--json", word], cwd=base,
                         capture_output=True, text=True)
    if run.returncode not in (0, 1):
        raise RuntimeError(f"query {word} exited {run.returncode}: {run.stderr.strip()}")
    out = run.stdout.strip()
    if not out:
        return []
    if out.startswith("["):
        rows = json.loads(out)
    else:
        rows = [json.loads(line) for line in out.splitlines() if line.strip()]
    return sorted(rel(base, r["path"]) for r in rows)


def search_paths(cli, base, word, paths):
    run = subprocess.run([cli, "search", word] + paths, cwd=base, capture_output=True, text=True)
    if run.returncode not in (0, 1):
        raise RuntimeError(f"search {word} exited {run.returncode}: {run.stderr.strip()}")
    return sorted(rel(base, p) for p in run.stdout.splitlines() if p)


def main(argv):
    cli, db, base, words_tsv, brute_tsv = argv[1:6]
    paths = None
    if len(argv) > 6:
        paths = [p for p in open(argv[6], encoding="utf-8").read().split("\n") if p]
    brute = {}
    for line in open(brute_tsv, encoding="utf-8"):
        cols = line.rstrip("\n").split("\t")
        brute[cols[0]] = sorted(c for c in cols[1:] if not c.startswith("field:"))
    failed = 0
    for line in open(words_tsv, encoding="utf-8"):
        word, kind, shown = line.rstrip("\n").split("\t")[:3]
        got = query_paths(cli, db, base, word)
        want = brute[word]
        verdict = "ok" if got == want else "DIFFERS"
        note = ""
        if paths is not None and shown == "1":
            seen = search_paths(cli, base, word, paths)
            note = f", search {len(seen)}"
            if seen != got:
                verdict = "DIFFERS from search"
        if verdict != "ok":
            failed += 1
            missing = sorted(set(want) - set(got))[:5]
            extra = sorted(set(got) - set(want))[:5]
            note += f"; missing {missing} extra {extra}"
        print(f"  {word:<12} {kind:<13} index {len(got)}, brute force {len(want)}{note}  {verdict}",
              file=sys.stderr)
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
