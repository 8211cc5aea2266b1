#!/usr/bin/env python3
"""Prints the whole-process table of bench/run.sh from the measurements in its work folder:
stamp.txt (the commit, the date and the machine's load), measurements.tsv (one line per request),
examples.tsv (the requests of the example program, each with the bytes that it and the helper write),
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
# The example program's requests: the helper's request whose targets each follows, and the
# instructions that each byte written beyond the helper's output for the same arguments may cost.
EXAMPLE_REQUESTS = {"pantry-help": ("pantry: help", "help"), "pantry-error": ("pantry: error", "error"),
                    "pantry-callback": ("pantry: call-back", "help")}
EXAMPLE_PER_EXTRA_BYTE = 15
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
    name = row.split("\t", 1)[0]
    return measured_cells(work, row, name, WALL_TARGETS[name], INSTRUCTION_TARGETS[name], "")


def example_row(work, row):
    """A request of the example program: its targets are those of the helper's request that it
    follows, the instruction target raised for each byte that it writes beyond what the helper writes
    for the same arguments."""
    cells = row.rstrip("\n").split("\t")
    program_bytes, helper_bytes = int(cells[-2]), int(cells[-1])
    label, follows = EXAMPLE_REQUESTS[cells[0]]
    extra = max(0, program_bytes - helper_bytes)
    target = INSTRUCTION_TARGETS[follows] + EXAMPLE_PER_EXTRA_BYTE * extra
    note = f", {INSTRUCTION_TARGETS[follows]:,} + {EXAMPLE_PER_EXTRA_BYTE} x {extra:,} bytes beyond the helper's"
    return measured_cells(work, "\t".join(cells[:-2]), label, WALL_TARGETS[follows], target, note)


def measured_cells(work, row, label, wall_target, instruction_target, target_note):
    """The cells of a measured request under `label`, against its targets, and how many it missed."""
    name, program_cmd, floor_cmd, program_ir, floor_ir, program_rss, floor_rss, program_flt, floor_flt = \
        row.rstrip("\n").split("\t")
    program_wall = statistics.median(run_times(work, name, program_cmd))
    floor_wall = statistics.median(run_times(work, name, floor_cmd))
    wall_ratio = program_wall / floor_wall
    wall_ok = wall_ratio <= wall_target
    rss_ratio = int(program_rss) / int(floor_rss)
    rss_ok = rss_ratio <= RSS_TARGET
    ir = number(program_ir)
    ir_ok = ir is not None and ir <= instruction_target
    ir_cell = f"{ir:,}" if ir is not None else program_ir
    floor_ir_cell = f"{int(floor_ir):,}" if number(floor_ir) is not None else floor_ir
    cells = [label, f"{program_wall * 1e6:.0f} / {floor_wall * 1e6:.0f}",
             f"{wall_ratio:.2f} (≤{wall_target:.2f} {mark(wall_ok)})",
             f"{ir_cell} / {floor_ir_cell} (≤{instruction_target:,}{target_note} {mark(ir_ok)})",
             f"{int(program_rss):,} / {int(floor_rss):,}",
             f"×{rss_ratio:.2f} (≤×{RSS_TARGET:.2f} {mark(rss_ok)})", f"{program_flt} / {floor_flt}"]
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
             "| request | median wall µs, program / floor | wall ratio (target) "
             "| instructions, program / floor (target) | peak RSS KiB, program / floor "
             "| RSS against the floor (target) | minor faults, program / floor |",
             "|---|---|---|---|---|---|---|"]
    missed = 0
    with open(os.path.join(work, "measurements.tsv")) as f:
        for row in f:
            cells, misses = request_row(work, row)
            lines.append("| " + " | ".join(cells) + " |")
            missed += misses
    examples = os.path.join(work, "examples.tsv")
    if os.path.exists(examples):
        with open(examples) as f:
            for row in f:
                cells, misses = example_row(work, row)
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
