#!/usr/bin/env python3
"""Prints the whole-process table of bench/run.sh from the measurements in its work folder:
measurements.tsv (one line per request) and the hyperfine exports <request>.round<N>.json; then,
from shapes.tsv, the peak resident set above the floor's of large command lines against their
budget.
The table is Markdown, so it reads in a terminal and pastes into the README; it is also kept in
table.md beside the measurements."""
import glob
import json
import os
import statistics
import sys

# Median wall-time ratio to the floor, instructions, and peak RSS ratio that each request may reach.
WALL_TARGETS = {"help": 1.05, "error": 1.05, "dump": 1.10, "bash": 1.10, "zsh": 1.10, "fish": 1.10, "reload": 1.10}
INSTRUCTION_TARGETS = {"help": 30_000, "error": 30_000, "dump": 45_000, "bash": 45_000, "zsh": 45_000, "fish": 45_000}
RSS_TARGET = 1.15


def run_times(work, name, command):
    times = []
    for path in sorted(glob.glob(os.path.join(work, f"{name}.round*.json"))):
        with open(path) as f:
            for result in json.load(f)["results"]:
                if result["command"] == command:
                    times.extend(result["times"])
    return times


def mark(ok):
    return "ok" if ok else "MISS"


def number(text):
    return int(text) if text.isdigit() else None


def main():
    work = sys.argv[1]
    header = ("| request | median wall helper / floor (µs) | ratio (target) | instructions helper / floor (target) "
              f"| peak RSS helper / floor (KiB) | ratio (target {RSS_TARGET:.2f}) | minor faults helper / floor |")
    lines = [header, "|---|---|---|---|---|---|---|"]
    missed = 0
    with open(os.path.join(work, "measurements.tsv")) as f:
        for row in f:
            name, helper_cmd, floor_cmd, helper_ir, floor_ir, helper_rss, floor_rss, helper_flt, floor_flt = \
                row.rstrip("\n").split("\t")
            helper_wall = statistics.median(run_times(work, name, helper_cmd))
            floor_wall = statistics.median(run_times(work, name, floor_cmd))
            wall_ratio = helper_wall / floor_wall
            wall_ok = wall_ratio <= WALL_TARGETS[name]
            rss_ratio = int(helper_rss) / int(floor_rss)
            rss_ok = rss_ratio <= RSS_TARGET
            ir_cell = f"{helper_ir} / {floor_ir}"
            ir_ok = True
            if name in INSTRUCTION_TARGETS:
                ir = number(helper_ir)
                ir_ok = ir is not None and ir <= INSTRUCTION_TARGETS[name]
                ir_cell += f" (≤{INSTRUCTION_TARGETS[name]:,} {mark(ir_ok)})"
            missed += (not wall_ok) + (not rss_ok) + (not ir_ok)
            lines.append(
                f"| {name} | {helper_wall * 1e6:.0f} / {floor_wall * 1e6:.0f} "
                f"| {wall_ratio:.2f} (≤{WALL_TARGETS[name]:.2f} {mark(wall_ok)}) | {ir_cell} "
                f"| {helper_rss} / {floor_rss} | {rss_ratio:.2f} {mark(rss_ok)} | {helper_flt} / {floor_flt} |")
    shapes = os.path.join(work, "shapes.tsv")
    if os.path.exists(shapes):
        lines += ["", "| command line | A | B | peak RSS helper / floor (KiB) | above the floor (bytes) "
                      "| budget 64 x A + 16 x B (bytes) | |", "|---|---|---|---|---|---|---|"]
        with open(shapes) as f:
            for row in f:
                label, arguments, size, helper_rss, floor_rss = row.rstrip("\n").split("\t")
                above = (int(helper_rss) - int(floor_rss)) * 1024
                budget = 64 * int(arguments) + 16 * int(size)
                ok = above <= budget
                missed += not ok
                lines.append(f"| {label} | {int(arguments):,} | {int(size):,} | {helper_rss} / {floor_rss} "
                             f"| {above:,} | {budget:,} | {mark(ok)} |")
    table = "\n".join(lines) + "\n"
    with open(os.path.join(work, "table.md"), "w") as f:
        f.write(table)
    sys.stdout.write(table)
    print(f"\n{missed} target(s) missed" if missed else "\nall targets met")


if __name__ == "__main__":
    main()
