#!/usr/bin/env python3
"""Turns demo_run_bench's JSON output into the demo-run tables.

Usage: demo_run_table.py [--doc FILE] [--build-dir DIR] [--setup TEXT] [--clock real|cpu] RESULT.json

RESULT.json is one run of demo_run_bench (--benchmark_out_format=json, with
every repetition). The time of an option combination is the median of its
repetitions; per demo the tables give the median over its combinations and
the slowest one, against the 5 ms target. Prints the tables in Markdown and,
with --doc, replaces the part of FILE between the demo-run markers with them
(appended when FILE has no such markers). Exits with 1 without touching FILE
when a benchmark failed or the file holds no results.

--clock cpu takes the process CPU time instead of the real time: on a core
shared with other work it leaves out the time the core spent on others.
"""

import argparse
import json
import os
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from performance_table import (TO_MICROSECONDS, measured_lines, measured_runs,  # noqa: E402
                               package_version, write_doc)

BEGIN = "<!-- demo runs: begin (written by ./bench.sh; replaced on every run) -->"
END = "<!-- demo runs: end -->"

TARGET_MS = 5.0
DEMOS = ("pulse", "square", "photo")
TITLES = {"pulse": "pulse (1-D, 256 points)", "square": "square (256 × 256)",
          "photo": "photograph (256 × 256)"}
KINDS = ("module", "logmodule", "phase", "real", "imag")
KIND_TITLES = {"module": "Module", "logmodule": "Module, log scale", "phase": "Phase", "real": "Real",
               "imag": "Imag"}


class Combo:
    """One demo with one option combination: its repetitions."""

    def __init__(self):
        self.times = []      # ms per run, one per repetition (the chosen clock)
        self.busy = []       # CPU time / real time, one per repetition
        self.error_runs = 0.0
        self.labels = set()  # error messages
        self.engine_threads = set()


def parse_name(run_name):
    """'demo/photo/reorder:1/invfft:0/phase/...' -> ('photo', (True, False, 'phase'))."""
    parts = run_name.split("/")
    if len(parts) < 5 or parts[0] != "demo" or parts[1] not in DEMOS or parts[4] not in KINDS:
        return None
    return parts[1], (parts[2] == "reorder:1", parts[3] == "invfft:1", parts[4])


def load(path, clock):
    with open(path, encoding="utf-8") as f:
        data = json.load(f)
    combos, errors = {}, []
    for b, key in measured_runs(data, parse_name, errors):
        combo = combos.setdefault(key, Combo())
        time = b["cpu_time"] if clock == "cpu" else b["real_time"]
        combo.times.append(time * TO_MICROSECONDS[b["time_unit"]] / 1e3)
        combo.busy.append(b["cpu_time"] / b["real_time"] if b["real_time"] > 0 else 0.0)
        combo.error_runs = max(combo.error_runs, b.get("error_runs", 0.0))
        if b.get("label"):
            combo.labels.add(b["label"])
        combo.engine_threads.add(int(b.get("engine_threads", 0)))
    return combos, data.get("context", {}), errors


def options(key):
    reorder, invfft, kind = key
    return f"Reorder {'on' if reorder else 'off'}, InvFFT {'on' if invfft else 'off'}, {KIND_TITLES[kind]}"


def fmt_ms(ms):
    return f"{ms:.2f}" if ms < 10 else f"{ms:.1f}"


def report(combos, context, args):
    tools = [f"Qt {package_version('qt6-base-dev')}", f"Google Benchmark {package_version('libbenchmark-dev')}"]
    threads = sorted({t for c in combos.values() for t in c.engine_threads})
    clock = "real (wall-clock) time" if args.clock == "real" else "process CPU time"
    medians = {key: statistics.median(c.times) for key, c in combos.items()}

    out = [BEGIN, ""] + measured_lines(context, args, tools)
    out += ["", f"Engine threads: {', '.join(map(str, threads))} (the engine's default). Times are medians of the "
            f"{clock} per run over the repetitions, in milliseconds, from the handler's start to both image "
            f"controls repainted. Target: every run under {TARGET_MS:g} ms, so a demo meets it when its slowest "
            "option combination does. CPU/real under 1 means the core was shared with other work and the "
            "times are inflated.", ""]

    out += ["| demo | combinations | median, ms | slowest, ms | slowest combination | "
            f"under {TARGET_MS:g} ms | lowest CPU/real | reps |", "|---|---|---|---|---|---|---|---|"]
    for demo in DEMOS:
        mine = {key: t for (d, key), t in medians.items() if d == demo}
        if not mine:
            continue
        slowest = max(mine, key=mine.get)
        busy = min(statistics.median(combos[(demo, key)].busy) for key in mine)
        reps = sorted({len(combos[(demo, key)].times) for key in mine})
        out.append(f"| {TITLES[demo]} | {len(mine)} | {fmt_ms(statistics.median(mine.values()))} | "
                   f"{fmt_ms(mine[slowest])} | "
                   f"{options(slowest)} | {'met' if mine[slowest] < TARGET_MS else 'missed'} | {busy:.2f} | "
                   + "/".join(map(str, reps)) + " |")

    out += ["", "Every combination, ms:", "", "| Reorder | InvFFT | output | pulse | square | photograph |",
            "|---|---|---|---|---|---|"]
    for reorder in (False, True):
        for invfft in (False, True):
            for kind in KINDS:
                key = (reorder, invfft, kind)
                cells = [fmt_ms(medians[(d, key)]) if (d, key) in medians else "—" for d in DEMOS]
                out.append(f"| {'on' if reorder else 'off'} | {'on' if invfft else 'off'} | {KIND_TITLES[kind]} | "
                           + " | ".join(cells) + " |")

    failing = [(d, key, c) for (d, key), c in sorted(combos.items()) if c.error_runs > 0]
    if failing:
        out += ["", "Runs that ended in an error (timed up to the error and the repaint, without the error box): "
                + "; ".join(f"{d}, {options(key)}: {' / '.join(sorted(c.labels))}" for d, key, c in failing) + "."]
    else:
        out += ["", "No run ended in an error."]
    out += ["", END]
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("result", help="demo_run_bench JSON output")
    parser.add_argument("--doc", help="Markdown file to write the tables into")
    parser.add_argument("--build-dir", help="the benchmark's build directory (for the compiler and build type)")
    parser.add_argument("--setup", help="a sentence on how the run was made (pinning, repetitions)")
    parser.add_argument("--clock", choices=("real", "cpu"), default="real",
                        help="real (default) or process CPU time")
    args = parser.parse_args()

    combos, context, errors = load(args.result, args.clock)
    block = report(combos, context, args)
    print("\n".join(block[1:-1]).strip("\n"))
    if errors:
        print("\nFailed benchmarks:\n  " + "\n  ".join(errors), file=sys.stderr)
        return 1
    if not combos:
        print("No demo-run results found.", file=sys.stderr)
        return 1
    if args.doc:
        write_doc(args.doc, block, BEGIN, END)
        print(f"\nWritten to {args.doc}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
