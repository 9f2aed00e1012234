#!/usr/bin/env python3
"""Times two builds of the tools side by side and prints the ratio new/old.

    tools/compare_speed.py [-n QUADS] [-k COPIES] [--cpu N] NEW OLD [ARGS...]

runs `NEW ARGS` and `OLD ARGS` (default ARGS: bench) in quads, new-old-old-new
and old-new-new-old in turn, so that a drift of the machine's speed and the
order of the runs weigh on both alike; each quad gives one ratio.

Each binary is run from K fresh copies of its file. Where a program's code
and constant tables land in physical memory moves its speed by a few
percent (two copies of one binary measured 2.3% apart here, either way round),
so a single copy of each build compares placements as much as builds. Quad q
uses copy q mod K of both.

Prints the minimum, median and maximum of each build's time and of the
ratios, and the median ratio of each pair of copies.
"""
import argparse
import os
import shutil
import statistics
import subprocess
import tempfile
import time


def make_copies(binary, count, folder, tag):
    copies = []
    for i in range(count):
        path = os.path.join(folder, f"{tag}-{i}")
        shutil.copy2(binary, path)
        copies.append(path)
    return copies


def timed_run(command, cpu):
    pin = ["taskset", "-c", str(cpu)] if cpu is not None else []
    start = time.perf_counter()
    subprocess.run(pin + command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start


def spread(values):
    return f"{min(values):.4f} {statistics.median(values):.4f} {max(values):.4f}"


def main():
    parser = argparse.ArgumentParser(description="Side-by-side timing of two builds (new/old).")
    parser.add_argument("-n", "--quads", type=int, default=24, help="quads of runs (default 24)")
    parser.add_argument("-k", "--copies", type=int, default=4, help="fresh copies of each binary (default 4)")
    parser.add_argument("--cpu", type=int, default=None, help="processor to pin the runs to")
    parser.add_argument("new")
    parser.add_argument("old")
    parser.add_argument("args", nargs="*", default=["bench"])
    options = parser.parse_args()

    with tempfile.TemporaryDirectory() as folder:
        # 1. Fresh copies, each run once before the count starts.
        new = make_copies(options.new, options.copies, folder, "new")
        old = make_copies(options.old, options.copies, folder, "old")
        for binary in new + old:
            timed_run([binary] + options.args, options.cpu)

        # 2. The quads: new-old-old-new, then old-new-new-old.
        new_times, old_times, ratios = [], [], []
        per_copy = [[] for _ in range(options.copies)]
        for q in range(options.quads):
            i = q % options.copies
            new_first = (q // options.copies) % 2 == 0
            order = [new[i], old[i], old[i], new[i]] if new_first else [old[i], new[i], new[i], old[i]]
            t = [timed_run([binary] + options.args, options.cpu) for binary in order]
            outer, inner = (t[0] + t[3]) / 2, (t[1] + t[2]) / 2
            new_time, old_time = (outer, inner) if new_first else (inner, outer)
            new_times.append(new_time)
            old_times.append(old_time)
            ratios.append(new_time / old_time)
            per_copy[i].append(new_time / old_time)

    # 3. Minimum, median and maximum.
    print("           min    median max")
    print("new s     ", spread(new_times))
    print("old s     ", spread(old_times))
    print("new/old   ", spread(ratios))
    print("per copy  ", " ".join(f"{statistics.median(r):.4f}" for r in per_copy if r))


if __name__ == "__main__":
    main()
