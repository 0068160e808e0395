#!/usr/bin/python3
"""Generate the directory tree that the find benchmark walks.

Usage: gen_tree.py [OUTDIR]      (default: <repo>/build/bench/tree)

Writes under OUTDIR/root a tree of 200,000 files in about 11,000 directories,
shaped like a download disk: a few top folders, fan-out shrinking with depth
(up to 8 levels), a dozen files per folder on average, Chinese and ASCII names,
hidden files and folders. About 5% of the files are torrents (some with an
upper-case extension, some of 525000 bytes or more, made sparse); the others are
empty, so the tree costs inodes, not disk space. Decoys: names like
"x.torrent.txt" and folders named "*.torrent". .stamp is written last; the tree
is a pure function of VERSION and SEED.
"""

import os
import random
import shutil
import sys
import time

from gen_collection import is_current, output_dir

VERSION = 1
SEED = 20261211
FILES = 200_000
STAMP = f"morvalebt bench tree v{VERSION} seed={SEED} files={FILES}\n"

ZH = ("电影 音乐 下载 资料 照片 文档 备份 游戏 软件 课程 电子书 视频 新建文件夹 种子 "
      "收藏 工作 项目 素材 字幕 相册 旅行 家庭 学习 归档").split()
EN = ("Downloads Movies Music Photos Backup Projects Archive Games Software Docs Videos "
      "Books Work Temp old new misc src build data 2019 2020 2021 2022 2023").split()
EXTS = ["jpg", "png", "txt", "mp3", "mkv", "mp4", "pdf", "docx", "zip", "rar", "srt", "nfo",
        "html", "js", "dll", "exe", "ini", "log", "xml", "json"]


def folder_name(r, used):
    while True:
        base = r.choice(ZH) if r.random() < 0.4 else r.choice(EN)
        if r.random() < 0.5:
            base += f"_{r.randint(1, 999)}"
        if r.random() < 0.02:
            base = "." + base
        if r.random() < 0.003:
            base += ".torrent"        # a folder named like a torrent: not a file
        if base not in used:
            used.add(base)
            return base


def file_name(r, used, torrent):
    while True:
        stem = (r.choice(ZH) if r.random() < 0.3 else r.choice(EN)) + f"{r.randint(0, 99999)}"
        if r.random() < 0.01:
            stem = "." + stem
        if torrent:
            ext = "TORRENT" if r.random() < 0.02 else "torrent"
        elif r.random() < 0.003:
            ext = "torrent." + r.choice(["txt", "bak"])
        else:
            ext = r.choice(EXTS)
        name = f"{stem}.{ext}"
        if name not in used:
            used.add(name)
            return name


def main(argv):
    out = output_dir(argv, "tree")
    stamp = os.path.join(out, ".stamp")
    if is_current(stamp, STAMP):
        return 0
    t0 = time.monotonic()
    if os.path.exists(stamp):
        os.remove(stamp)
    shutil.rmtree(os.path.join(out, "root"), ignore_errors=True)
    r = random.Random(SEED)

    # Folders first, breadth first, with fan-out shrinking by depth.
    fan = [12, 6, 4, 3, 2, 2, 1, 1]
    folders = [("root", 0)]
    i = 0
    while i < len(folders) and len(folders) < FILES // 13:
        path, depth = folders[i]
        i += 1
        if depth >= len(fan):
            continue
        used = set()
        for _ in range(r.randint(0, 2 * fan[depth])):
            folders.append((os.path.join(path, folder_name(r, used)), depth + 1))
    for path, _ in folders:
        os.makedirs(os.path.join(out, path), exist_ok=True)

    # Files spread over the folders, some folders much fuller than others.
    weights = [r.lognormvariate(0, 1.2) for _ in folders]
    chosen = r.choices(range(len(folders)), weights, k=FILES)
    used = [set() for _ in folders]
    torrents = big = 0
    for k in chosen:
        torrent = r.random() < 0.05
        name = file_name(r, used[k], torrent)
        full = os.path.join(out, folders[k][0], name)
        fd = os.open(full, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        if torrent:
            torrents += 1
            size = r.choice([524999, 525000, 900000]) if r.random() < 0.1 \
                else int(r.lognormvariate(10, 1.2)) % 524000
            big += size >= 525000
            os.ftruncate(fd, size)
        os.close(fd)
    with open(stamp, "w") as f:
        f.write(STAMP)
    print(f"tree: {FILES} files ({torrents} torrents, {big} of 525000 bytes or more) in "
          f"{len(folders)} folders, generated in {time.monotonic() - t0:.1f} s into {out}",
          file=sys.stderr)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
