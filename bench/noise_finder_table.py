#!/usr/bin/env python3
"""Turns noise_finder_bench's JSON output into the periodic-noise table.

Usage: noise_finder_table.py [--doc FILE] [--build-dir DIR] [--setup TEXT] RESULT.json...

Each RESULT.json is one run of noise_finder_bench (--benchmark_out_format=json,
with every repetition). The time of a benchmark is the median of its
repetitions; the table gives, per size, number of gratings and thread count,
the time to find, fit and subtract the periodic noise, the pairs found, and
the time against its target. Prints the table in Markdown and, with --doc,
replaces the part of FILE between the noise-finder markers with it (appended
when FILE has no such markers). Exits with 1 without touching FILE when a
benchmark failed or the files hold no results.
"""

import argparse
import os
import json
import statistics
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from performance_table import (TO_MICROSECONDS, measured_lines, measured_runs,  # noqa: E402
                               package_version, publish)

BEGIN = "<!-- noise finder: begin (written by ./bench.sh; replaced on every run) -->"
END = "<!-- noise finder: end -->"


def parse_name(run_name):
    """'find_noise/1024x1024/gratings:5/threads:2/...' -> (1024, 5, 2)."""
    parts = run_name.split("/")
    if len(parts) < 4 or parts[0] != "find_noise" or not parts[2].startswith("gratings:") \
            or not parts[3].startswith("threads:"):
        return None
    return int(parts[1].split("x")[0]), int(parts[2][len("gratings:"):]), int(parts[3][len("threads:"):])


def load(paths):
    times, found, targets, busy, errors, contexts = {}, {}, {}, {}, [], []
    for path in paths:
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        contexts.append(data.get("context", {}))
        for b, key in measured_runs(data, parse_name, errors):
            times.setdefault(key, []).append(b["real_time"] * TO_MICROSECONDS[b["time_unit"]] / 1e3)
            busy.setdefault(key, []).append(b["cpu_time"] / b["real_time"] if b["real_time"] > 0 else 0.0)
            found[key] = int(b.get("pairs_found", 0))
            targets[key] = b.get("target_ms", 0)
    return times, found, targets, busy, errors, contexts


def report(times, found, targets, busy, contexts, args):
    tools = [f"Qt {package_version('qt6-base-dev')}", f"Google Benchmark {package_version('libbenchmark-dev')}"]
    out = [BEGIN, ""] + measured_lines(contexts[0] if contexts else {}, args, tools)
    out += ["", "Medians of the real (wall-clock) time over the repetitions, in milliseconds: the peaks found, "
            "fitted and subtracted (`FindPeriodicNoise`, `SubtractNoise`), from the picture's bytes to the "
            "filtered and difference bytes. The picture: the test photograph scaled to the size at half its "
            "contrast, with gratings between bins at random angles. CPU/real: the cores the run kept busy, on "
            "average.", "",
            "| size | gratings | threads | time, ms | pairs found | target, ms | met | CPU/real | reps |",
            "|---|---|---|---|---|---|---|---|---|"]
    for key in sorted(times):
        size, gratings, threads = key
        median = statistics.median(times[key])
        target = targets.get(key, 0)
        goal = target and threads == 2
        out.append(f"| {size} × {size} | {gratings} | {threads} | {median:.1f} | {found[key]} | "
                   f"{f'{target:g}' if goal else '—'} | {('met' if median <= target else 'missed') if goal else '—'} | "
                   f"{statistics.median(busy[key]):.2f} | {len(times[key])} |")
    out += ["", "The target (1 s at 1024 × 1024) is for two threads.", "", END]
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("results", nargs="+", help="noise_finder_bench JSON output")
    parser.add_argument("--doc", help="Markdown file to write the table into")
    parser.add_argument("--build-dir", help="the benchmark's build directory (for the compiler and build type)")
    parser.add_argument("--setup", help="a sentence on how the run was made")
    args = parser.parse_args()

    times, found, targets, busy, errors, contexts = load(args.results)
    return publish(report(times, found, targets, busy, contexts, args), errors, times, args.doc, BEGIN, END,
                   "No noise-finder results found.")


if __name__ == "__main__":
    sys.exit(main())
