#!/usr/bin/python3
"""Prints the figures of bench/window.sh beside their goals and references.

Usage: window_table.py RESULTS ROWS WORD HITS SECONDS

RESULTS holds "key value" lines written by window_bench.exe (a key may come more than
once: each start-up adds one). A figure that was not measured shows as n/a.
"""

import os
import statistics
import sys
import time

results_path, rows, word, hits, run_seconds = sys.argv[1:]
rows, hits = int(rows), int(hits)

values = {}
if os.path.exists(results_path):
    with open(results_path, encoding="utf-8") as f:
        for line in f:
            key, _, value = line.strip().partition(" ")
            if key:
                values.setdefault(key, []).append(value)


def text(key):
    return values.get(key, [None])[-1]


def num(key, pick=lambda xs: xs[-1]):
    found = values.get(key)
    return None if not found else pick([float(x) for x in found])


def secs(v):
    return "n/a" if v is None else f"{v:.2f} s"


def ms(v):
    return "n/a" if v is None else f"{v:.0f} ms"


def worst(*vs):
    vs = [v for v in vs if v is not None]
    return max(vs) if vs else None


ANSWER_GOAL_MS = 100
startup = num("startup_s", statistics.median)
startup_runs = values.get("startup_s", [])
describe, search, find = num("cli_describe_s"), num("cli_search_s"), num("cli_find_s")
build_goal = None if describe is None else 1.3 * (rows * 0.001 + describe)
content_goal = None if search is None else 1.5 * search
disk_goal = None if find is None else 3 * find + 0.9
read500 = num("read500_s")

figures = [
    # label, measured, goal (seconds or None), goal text, reference text, answer key(s)
    (f"start-up, list file of {rows:,} rows, until they show", startup, 2.0, "<= 2 s",
     "-", ["startup_answer_ms"]),
    ('closing by "x" until the process ends', num("close_x_s"), 2.0, "<= 2 s", "-",
     ["close_x_answer_ms"]),
    ("closing by Alt+F4 until the process ends", num("close_altf4_s"), 2.0, "<= 2 s", "-",
     ["close_altf4_answer_ms"]),
    ("report: building (bar 0 to 100)", num("report_build_s"), build_goal,
     "n/a" if build_goal is None else f"<= {build_goal:.1f} s",
     f"describe --mode 0: {secs(describe)}", ["report_build_answer_ms"]),
    ("report: filling ReportWindow after 100", num("report_fill_s"), 2.0, "<= 2 s", "-",
     ["report_fill_answer_ms"]),
    (f"content search for {word} ({hits} hits)", num("content_s"), content_goal,
     "n/a" if content_goal is None else f"<= {content_goal:.1f} s",
     f"search: {secs(search)}", ["content_answer_ms"]),
    (f"disk search of the drive ({rows:,} torrents)", num("disksearch_s"), disk_goal,
     "n/a" if disk_goal is None else f"<= {disk_goal:.1f} s", f"find: {secs(find)}",
     ["disksearch_answer_ms"]),
    ("10 MB link pasted and decoded", num("paste_s"), None, "-",
     f"(in the box after {secs(num('paste_in_box_s'))}, decoded "
     f"{secs(num('paste_decoded_s'))} after the button)", ["paste_answer_ms"]),
]


def status(measured, goal):
    if measured is None or goal is None:
        return "n/a" if measured is None else ""
    return "ok" if measured <= goal else "MISSED"


w = max(len(f[0]) for f in figures)
print()
print(f"The window under Wine, {rows:,} rows (window answers: the longest wait for an answer "
      f"to a message sent every 100 ms, goal <= {ANSWER_GOAL_MS} ms; busy: processor time of "
      f"the window's thread, the Wine server and Xvfb meanwhile)")
print(f"{'figure':<{w}}  {'measured':>9}  {'goal':>10}  {'':6}  {'window answers':>14}  "
      f"{'':6}  {'busy':>7}  reference (command line under Wine)")


def busy(base):
    """Processor seconds of the window's thread, the Wine server and Xvfb in a stretch."""
    parts = [num(f"{base}_{p}") for p in ("cpu_s", "wineserver_cpu_s", "Xvfb_cpu_s")]
    return None if parts[0] is None else sum(p for p in parts if p is not None)


for label, measured, goal, goal_text, reference, answer_keys in figures:
    answer = worst(*(num(k) for k in answer_keys)) if answer_keys else None
    answer_status = "" if not answer_keys else (
        "n/a" if answer is None else "ok" if answer <= ANSWER_GOAL_MS else "MISSED")
    cpu = busy(answer_keys[0][:-len("_answer_ms")]) if answer_keys else None
    print(f"{label:<{w}}  {secs(measured):>9}  {goal_text:>10}  {status(measured, goal):6}  "
          f"{ms(answer) if answer_keys else '':>14}  {answer_status:6}  "
          f"{secs(cpu) if answer_keys else '':>7}  {reference}")

cli500, desc500 = num("cli500_search_s"), num("cli500_describe_s")
if cli500 is not None or read500 is not None:
    n500 = text("cli500_files") or "500"
    ratio = None if cli500 is None or not read500 else cli500 / read500
    print()
    print(f"The Windows build's describing, {n500} torrents under Wine (median of 7 runs):")
    print(f"  morvalebt-cli.exe search {secs(cli500)}, read-files.exe {secs(read500)}: "
          f"{'n/a' if ratio is None else f'{ratio:.1f}x'} (goal <= 3x) "
          f"{status(ratio, 3.0) if ratio is not None else 'n/a'}; "
          f"describe --mode 0: {secs(desc500)}")

print()
print("Details:")
if startup_runs:
    print(f"  start-ups: {', '.join(secs(float(x)) for x in startup_runs)} (median above); "
          f"the window first showed after "
          f"{', '.join(secs(float(x)) for x in values.get('startup_window_s', []))}")
for key, label in (("close_x", '"x"'), ("close_altf4", "Alt+F4"),
                   ("close_after_search", '"x" after the disk search')):
    if text(key + "_s") is not None:
        print(f"  closing by {label}: {secs(num(key + '_s'))}, the new list file in place "
              f"after {secs(num(key + '_list_written_s'))}, list file written: "
              f"{text(key + '_saved')}, the pointer changed its shape meanwhile: "
              f"{text(key + '_pointer_changed')}")
checks = [
    ("disk search rows", text("disksearch_rows"), str(rows)),
    ("content search hits", text("content_hits"), str(hits)),
    ("content search hits are the planted ones", text("content_hits_right"), "yes"),
    ("report characters", text("report_chars"), text("cli_describe_chars")),
    ("report text as long as the command line's", text("report_chars_right"), "yes"),
    ("command line search hits are the planted ones", text("cli_search_hits_right"), "yes"),
    ("command line find lists", text("cli_find_files"), str(rows)),
]
for label, got, want in checks:
    if got is not None:
        print(f"  {label}: {got}" + ("" if want is None or got == want else
                                      f"  <-- expected {want}"))
stretches = [k[:-len("_answer_ms")] for k in values if k.endswith("_answer_ms")]
if stretches:
    print("  processor time (last run of each; the window's thread, the Wine server, Xvfb) "
          "against the wall time:")
    for base in stretches:
        parts = [f"window {num(base + '_cpu_s'):.1f} s"]
        for name in ("wineserver", "Xvfb"):
            if num(f"{base}_{name}_cpu_s") is not None:
                parts.append(f"{name} {num(f'{base}_{name}_cpu_s'):.1f} s")
        print(f"    {base}: {', '.join(parts)}; wall {secs(num(base + '_s'))}")
if text("cli_call_s") is not None:
    print(f"  command line references: describe in {text('cli_describe_calls')} calls, search "
          f"in {text('cli_search_calls')} calls (a Windows command line holds about 1,600 "
          f"paths); the times are the sums, each call's own start costing about "
          f"{secs(num('cli_call_s'))}; find: median of 3")
cpu_name = "unknown"
try:
    with open("/proc/cpuinfo") as f:
        cpu_name = next(l.split(":", 1)[1].strip() for l in f if l.startswith("model name"))
except (OSError, StopIteration):
    pass
load = os.getloadavg()[0] if hasattr(os, "getloadavg") else 0
print(f"  machine: {os.cpu_count()} cores, {cpu_name}; load {load:.1f}; "
      f"{time.strftime('%Y-%m-%d %H:%M:%S %Z')}; run took {run_seconds} s")
print("  one run of each window figure: on a shared or busy machine they vary by tens of "
      "per cent")
