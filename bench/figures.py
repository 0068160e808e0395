"""The table of figures that the benchmarks end with: each figure, ours against a
reference, their ratio and whether it is within its goal."""


def print_figures(rows):
    """rows: (label, ours, reference, format, goal); ours or reference None when not
    measured. Prints a blank line, then the table."""
    w = max(len(r[0]) for r in rows)
    print()
    print(f"{'figure':<{w}}  {'ours':>11}  {'reference':>11}  {'ratio':>7}  {'goal':>7}")
    for label, ours, ref, fmt, goal in rows:
        if ours is None or ref is None:
            ratio, status = "n/a", "n/a"
        else:
            r = ours / ref
            ratio, status = f"{r:.3f}", ("ok" if r <= goal else "MISSED")
        print(f"{label:<{w}}  {fmt(ours):>11}  {fmt(ref) if ref is not None else 'n/a':>11}  "
              f"{ratio:>7}  {'<= ' + format(goal, 'g'):>7}  {status}")
