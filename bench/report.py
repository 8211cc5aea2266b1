#!/usr/bin/env python3
"""Prints the whole-process table of bench/run.sh from the measurements in its work folder:
stamp.txt (the commit, the date and the machine's load), measurements.tsv (one line per request),
the hyperfine exports <request>.round<N>.json, shapes.tsv (large command lines), large.tsv (the
requests of the 1,111-command program) and limited.txt (a long help request under a memory limit).
It is one Markdown table under a line that says what was measured, where and when, so that it reads
in a terminal and pastes whole into docs/performance.md; it is also kept in table.md beside the
measurements."""
import glob
import json
import os
import statistics
import sys

# Median wall-time ratio to the floor, instructions, and peak RSS ratio that each request may reach.
WALL_TARGETS = {"help": 1.05, "error": 1.05, "dump": 1.10, "bash": 1.10, "zsh": 1.10, "fish": 1.10, "reload": 1.10}
INSTRUCTION_TARGETS = {"help": 30_000, "error": 30_000, "dump": 65_000, "bash": 45_000, "zsh": 45_000, "fish": 45_000,
                       "reload": 35_000}
RSS_TARGET = 1.15
# The large tree's program: a request on one path, and the outputs that describe the whole tree.
LARGE_INSTRUCTION_TARGET = 100_000
LARGE_RSS_TARGET = 1_536
LARGE_PER_BYTE_TARGET = 15
WHOLE_TREE_OUTPUTS = {"dump", "bash", "zsh", "fish"}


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


def request_row(work, row):
    """A request's cells and how many of its targets it missed."""
    name, helper_cmd, floor_cmd, helper_ir, floor_ir, helper_rss, floor_rss, helper_flt, floor_flt = \
        row.rstrip("\n").split("\t")
    helper_wall = statistics.median(run_times(work, name, helper_cmd))
    floor_wall = statistics.median(run_times(work, name, floor_cmd))
    wall_ratio = helper_wall / floor_wall
    wall_ok = wall_ratio <= WALL_TARGETS[name]
    rss_ratio = int(helper_rss) / int(floor_rss)
    rss_ok = rss_ratio <= RSS_TARGET
    ir = number(helper_ir)
    ir_ok = ir is not None and ir <= INSTRUCTION_TARGETS[name]
    ir_cell = f"{ir:,}" if ir is not None else helper_ir
    floor_ir_cell = f"{int(floor_ir):,}" if number(floor_ir) is not None else floor_ir
    cells = [name, f"{helper_wall * 1e6:.0f} / {floor_wall * 1e6:.0f}",
             f"{wall_ratio:.2f} (≤{WALL_TARGETS[name]:.2f} {mark(wall_ok)})",
             f"{ir_cell} / {floor_ir_cell} (≤{INSTRUCTION_TARGETS[name]:,} {mark(ir_ok)})",
             f"{int(helper_rss):,} / {int(floor_rss):,}",
             f"×{rss_ratio:.2f} (≤×{RSS_TARGET:.2f} {mark(rss_ok)})", f"{helper_flt} / {floor_flt}"]
    return cells, (not wall_ok) + (not rss_ok) + (not ir_ok)


def shape_row(row):
    """A large command line's cells: its resident set above the floor's against a budget of
    64 x A + 16 x B bytes for A arguments of B bytes."""
    label, arguments, size, helper_rss, floor_rss = row.rstrip("\n").split("\t")
    above = int(helper_rss) - int(floor_rss)
    budget = (64 * int(arguments) + 16 * int(size)) // 1024
    ok = above <= budget
    cells = [f"{label} (A = {int(arguments):,}, B = {int(size):,})", "", "", "",
             f"{int(helper_rss):,} / {int(floor_rss):,}", f"+{above:,} (≤+{budget:,}, 64A + 16B bytes, {mark(ok)})", ""]
    return cells, int(not ok)


def large_row(row):
    """A request of the 1,111-command program: its instructions and peak resident set against fixed
    targets, or, for an output that describes the whole tree, its instructions per byte written."""
    name, ir_text, rss, size = row.rstrip("\n").split("\t")
    ir = number(ir_text)
    ir_cell = f"{ir:,}" if ir is not None else ir_text
    if name in WHOLE_TREE_OUTPUTS:
        per_byte = ir / int(size) if ir is not None and int(size) else None
        ok = per_byte is not None and per_byte <= LARGE_PER_BYTE_TARGET
        per_byte_cell = f"{per_byte:.1f}" if per_byte is not None else "-"
        cells = [f"cloud: {name}", "", "",
                 f"{ir_cell} for {int(size):,} bytes: {per_byte_cell} a byte (≤{LARGE_PER_BYTE_TARGET} {mark(ok)})",
                 f"{int(rss):,}", "", ""]
        return cells, int(not ok)
    ir_ok = ir is not None and ir <= LARGE_INSTRUCTION_TARGET
    rss_ok = int(rss) <= LARGE_RSS_TARGET
    cells = [f"cloud: {name}", "", "", f"{ir_cell} (≤{LARGE_INSTRUCTION_TARGET:,} {mark(ir_ok)})",
             f"{int(rss):,} (≤{LARGE_RSS_TARGET:,} {mark(rss_ok)})", "", ""]
    return cells, (not ir_ok) + (not rss_ok)


def main():
    work = sys.argv[1]
    with open(os.path.join(work, "stamp.txt")) as f:
        stamp = f.read().strip()
    lines = [stamp, "",
             "| request | median wall µs, helper / floor | wall ratio (target) "
             "| instructions, helper / floor (target) | peak RSS KiB, helper / floor "
             "| RSS against the floor (target) | minor faults, helper / floor |",
             "|---|---|---|---|---|---|---|"]
    missed = 0
    with open(os.path.join(work, "measurements.tsv")) as f:
        for row in f:
            cells, misses = request_row(work, row)
            lines.append("| " + " | ".join(cells) + " |")
            missed += misses
    shapes = os.path.join(work, "shapes.tsv")
    if os.path.exists(shapes):
        with open(shapes) as f:
            for row in f:
                cells, misses = shape_row(row)
                lines.append("| " + " | ".join(cells) + " |")
                missed += misses
    large = os.path.join(work, "large.tsv")
    if os.path.exists(large):
        with open(large) as f:
            for row in f:
                cells, misses = large_row(row)
                lines.append("| " + " | ".join(cells) + " |")
                missed += misses
    limited = os.path.join(work, "limited.txt")
    if os.path.exists(limited):
        with open(limited) as f:
            verdict = f.read().strip()
        lines.append(f"| help and 450,000 x \"help\" under a 64 MiB address-space limit | | | | "
                     f"| the same output and status as without it ({verdict}) | |")
        missed += int(verdict != "ok")
    lines.append("")
    lines.append(f"{missed} target(s) missed." if missed else "All targets met.")
    table = "\n".join(lines) + "\n"
    with open(os.path.join(work, "table.md"), "w") as f:
        f.write(table)
    sys.stdout.write(table)


if __name__ == "__main__":
    main()
