#!/usr/bin/env python3
"""Turns filter_edit_bench's JSON output into the filter-edit table.

Usage: filter_edit_table.py [--doc FILE] [--build-dir DIR] [--setup TEXT] [--clock real|cpu] RESULT.json...

Each RESULT.json is one run of filter_edit_bench (--benchmark_out_format=json,
with every repetition): one with one thread pinned to a core, one with two
threads on two cores. The time of a benchmark is the median of its
repetitions; the table gives, per size and thread count, the edit (a brush
dab to the filtered and difference bytes ready), the inverse transform alone
measured beside it, their ratio (what the mask product and the display add),
and the edit against its target. Prints the table in Markdown and, with
--doc, replaces the part of FILE between the filter-edit markers with it
(appended when FILE has no such markers). Exits with 1 without touching FILE
when a benchmark failed or the files hold no results.

--clock cpu takes the process CPU time instead of the real time for the
one-thread rows (two-thread rows keep the real time, of which the CPU time
counts both threads).
"""

import argparse
import json
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from performance_table import (TO_MICROSECONDS, measured_lines, measured_runs,  # noqa: E402
                               package_version, write_doc)

BEGIN = "<!-- filter edits: begin (written by ./bench.sh; replaced on every run) -->"
END = "<!-- filter edits: end -->"
KINDS = ("filter_edit", "inverse_only", "ring_move")


def parse_name(run_name):
    """'filter_edit/2048x2048/threads:2/...' -> ('filter_edit', 2048, 2)."""
    parts = run_name.split("/")
    if len(parts) < 3 or parts[0] not in KINDS or not parts[2].startswith("threads:"):
        return None
    return parts[0], int(parts[1].split("x")[0]), int(parts[2][len("threads:"):])


def load(paths, clock):
    times, busy, targets, errors, contexts = {}, {}, {}, [], []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        contexts.append(data.get("context", {}))
        for b, key in measured_runs(data, parse_name, errors):
            _, size, threads = key
            value = b["cpu_time"] if clock == "cpu" and threads == 1 else b["real_time"]
            times.setdefault(key, []).append(value * TO_MICROSECONDS[b["time_unit"]] / 1e3)
            busy.setdefault(key, []).append(b["cpu_time"] / b["real_time"] if b["real_time"] > 0 else 0.0)
            if "target_ms" in b:
                targets[(size, threads)] = b["target_ms"]
    return times, busy, targets, errors, contexts


def target_cell(target, threads):
    """The targets are for two threads."""
    return f"{target:g}" if target and threads == 2 else "—"


def met_cell(target, threads, median):
    if not target or threads != 2:
        return "—"
    return "met" if median < target else "missed"


def fmt_ms(ms):
    return f"{ms:.2f}" if ms < 10 else f"{ms:.1f}"


def report(times, busy, targets, contexts, args):
    tools = [f"Qt {package_version('qt6-base-dev')}", f"Google Benchmark {package_version('libbenchmark-dev')}"]
    clock = "real (wall-clock) time" if args.clock == "real" else "process CPU time (one thread), real time (two)"
    out = [BEGIN, ""] + measured_lines(contexts[0] if contexts else {}, args, tools)
    out += ["", f"Medians of the {clock} over the repetitions, in milliseconds. An edit is a brush dab on the mask "
            "and the filtered run's stages (`RunFilterStages`: mask product, inverse transform, filtered and "
            "difference bytes), the forward spectrum kept. edit / inverse: the edit's time over the inverse "
            "transform's alone, measured beside it. ring move: a low-pass ring dragged by a step on the "
            "window's thread (the last ring taken back, the next painted; the tint not included). CPU/real under the thread count means the cores were "
            "shared with other work and the times are inflated.", "",
            "| size | threads | edit, ms | inverse alone, ms | edit / inverse | target, ms | met | ring move, ms | CPU/real | reps |",
            "|---|---|---|---|---|---|---|---|---|---|"]
    for size, threads in sorted({(s, t) for (_, s, t) in times}):
        edit = times.get(("filter_edit", size, threads))
        inverse = times.get(("inverse_only", size, threads))
        if not edit:
            continue
        median = statistics.median(edit)
        target = targets.get((size, threads))
        ratio = f"{median / statistics.median(inverse):.2f}" if inverse else "—"
        ring = times.get(("ring_move", size, threads))
        out.append(f"| {size} × {size} | {threads} | {fmt_ms(median)} | "
                   f"{fmt_ms(statistics.median(inverse)) if inverse else '—'} | {ratio} | "
                   f"{target_cell(target, threads)} | {met_cell(target, threads, median)} | "
                   f"{fmt_ms(statistics.median(ring)) if ring else '—'} | "
                   f"{statistics.median(busy[('filter_edit', size, threads)]):.2f} | {len(edit)} |")
    out += ["", "The targets are for two threads; the one-thread rows show what the second core gives.", "", END]
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("results", nargs="+", help="filter_edit_bench JSON output, one file per run")
    parser.add_argument("--doc", help="Markdown file to write the table into")
    parser.add_argument("--build-dir", help="the benchmark's build directory (for the compiler and build type)")
    parser.add_argument("--setup", help="a sentence on how the run was made (pinning, repetitions)")
    parser.add_argument("--clock", choices=("real", "cpu"), default="real",
                        help="real (default) or process CPU time for the one-thread rows")
    args = parser.parse_args()

    times, busy, targets, errors, contexts = load(args.results, args.clock)
    block = report(times, busy, targets, contexts, args)
    print("\n".join(block[1:-1]).strip("\n"))
    if errors:
        print("\nFailed benchmarks:\n  " + "\n  ".join(errors), file=sys.stderr)
        return 1
    if not times:
        print("No filter-edit results found.", file=sys.stderr)
        return 1
    if args.doc:
        write_doc(args.doc, block, BEGIN, END)
        print(f"\nWritten to {args.doc}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
