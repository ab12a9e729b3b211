#!/usr/bin/env python3
"""Turns fft_bench's JSON output into the performance table.

Usage: performance_table.py [--doc FILE] [--build-dir DIR] [--setup TEXT] [--clock real|cpu] RESULT.json...

Each JSON file is one run of fft_bench (--benchmark_out_format=json, with every
repetition, not only the aggregates). The time of a contender is the median of
its repetitions' real times; a ratio divides two medians of the same run, so
the contenders compared were measured side by side. Prints the table in
Markdown and, with --doc, replaces the part of FILE between the result
markers with it (FILE is created if it does not exist). Exits with 1 without
touching FILE when a benchmark failed or a file holds no results.

--clock cpu takes the process CPU time instead of the real time for the
single-thread rows (two-thread rows keep the real time): on a machine shared
with other work it leaves out the time the pinned core spent on others.
"""

import argparse
import datetime
import glob
import json
import math
import os
import re
import statistics
import subprocess
import sys

BEGIN = "<!-- results: begin (written by ./bench.sh; replaced on every run) -->"
END = "<!-- results: end -->"

CONTENDERS = ("engine", "accurate", "fftw", "kissfft")
# Complex transforms, and real-input ones (rfft: N/2 + 1 outputs, FFTW's r2c).
KINDS = ("fft1d", "fft2d", "rfft1d", "rfft2d")
TITLES = {"engine": "engine", "accurate": "accurate", "fftw": "FFTW", "kissfft": "KissFFT"}
TO_MICROSECONDS = {"ns": 1e-3, "us": 1.0, "ms": 1e3, "s": 1e6}


class Case:
    """One contender at one size: its repetitions and counters."""

    def __init__(self):
        self.times = []          # real time in microseconds, one per repetition
        self.cpu_times = []      # process CPU time in microseconds, one per repetition
        self.busy = []           # CPU time / real time, one per repetition
        self.thread_counts = set()  # the threads the contender was allowed
        self.max_rel_diff = 0.0
        self.run = None          # index of the JSON file it came from


def parse_name(run_name):
    """'fft2d/engine/256x256/threads:2/...' -> ('fft2d', 'engine', '256x256', 2)."""
    parts = run_name.split("/")
    if len(parts) < 3 or parts[0] not in KINDS or parts[1] not in CONTENDERS:
        return None
    threads = 1
    for part in parts[3:]:
        if part.startswith("threads:"):
            threads = int(part[len("threads:"):])
    return parts[0], parts[1], parts[2], threads


def points(kind, size):
    if kind.endswith("1d"):
        return int(size)
    rows, columns = size.split("x")
    return int(rows) * int(columns)


def measured_runs(data, parse, errors):
    """Yields (benchmark, key) for every repetition of Google Benchmark's JSON
    output whose name parse() understands; failed ones go to errors."""
    for b in data.get("benchmarks", []):
        if b.get("run_type") != "iteration":
            continue
        key = parse(b.get("run_name", b.get("name", "")))
        if key is None:
            continue
        if b.get("error_occurred"):
            errors.append(f"{b['name']}: {b.get('error_message', 'failed')}")
            continue
        yield b, key


def load(paths):
    cases = {}       # (kind, size, threads) -> {contender: Case}
    contexts = []
    errors = []
    for index, path in enumerate(paths):
        with open(path, encoding="utf-8") as f:
            data = json.load(f)
        contexts.append(data.get("context", {}))
        for b, key in measured_runs(data, parse_name, errors):
            kind, contender, size, threads = key
            case = cases.setdefault((kind, size, threads), {}).setdefault(contender, Case())
            if case.run is not None and case.run != index:
                errors.append(f"{b['name']}: measured in more than one run")
                continue
            case.run = index
            case.times.append(b["real_time"] * TO_MICROSECONDS[b["time_unit"]])
            case.cpu_times.append(b["cpu_time"] * TO_MICROSECONDS[b["time_unit"]])
            case.busy.append(b["cpu_time"] / b["real_time"] if b["real_time"] > 0 else 0.0)
            case.thread_counts.add(int(b.get("thread_count", threads)))
            case.max_rel_diff = max(case.max_rel_diff, b.get("max_rel_diff", 0.0))
    return cases, contexts, errors


def fmt_time(us):
    if us < 10:
        return f"{us:.3f}"
    if us < 100:
        return f"{us:.2f}"
    if us < 1000:
        return f"{us:.1f}"
    return f"{us:,.0f}".replace(",", " ")


def fmt_ratio(r):
    return f"{r:.2f}" if r < 10 else f"{r:.1f}"


def mflops(kind, n, us):
    # FFTW's convention: 5 N log2 N for a complex transform, half that for a real one.
    return (2.5 if kind.startswith("r") else 5.0) * n * math.log2(n) / us


def sort_key(item):
    (kind, size, threads), _ = item
    return (kind, points(kind, size), size, threads)


def row_cells(kind, size, threads, by_contender, contenders, clock):
    n = points(kind, size)
    use_cpu = clock == "cpu" and threads == 1
    medians = {c: statistics.median(by_contender[c].cpu_times if use_cpu else by_contender[c].times)
               for c in contenders if c in by_contender}
    cells = [size.replace("x", " × ")]
    if kind.endswith("2d"):
        other = sorted({t for case in by_contender.values() for t in case.thread_counts} - {threads})
        cells.append(f"{threads}" + (" (" + ", ".join(map(str, other)) + " used)" if other else ""))
    cells += [fmt_time(medians[c]) if c in medians else "—" for c in contenders]
    cells += [f"{mflops(kind, n, medians[c]):,.0f}".replace(",", " ") if c in medians else "—" for c in contenders]
    for peer in contenders[1:]:
        if "engine" in medians and peer in medians:
            # The accurate flavour is compared the other way round: its cost over the default.
            ratio = medians[peer] / medians["engine"] if peer == "accurate" else medians["engine"] / medians[peer]
            cells.append(fmt_ratio(ratio))
        else:
            cells.append("—")
    busy = {c: statistics.median(by_contender[c].busy) for c in contenders if c in by_contender}
    if kind.endswith("2d"):
        cells += [f"{busy[c]:.2f}" if c in busy else "—" for c in contenders]
    else:
        cells.append(f"{min(busy.values()):.2f}")
    reps = sorted({len(case.times) for case in by_contender.values()})
    cells.append("/".join(map(str, reps)))
    return cells


def table(kind, cases, contenders, clock):
    header = ["N"] if kind.endswith("1d") else ["size", "threads"]
    header += [f"{TITLES[c]} µs" for c in contenders]
    header += [f"{TITLES[c]} Mflop/s" for c in contenders]
    header += ["accurate/engine" if c == "accurate" else f"engine/{TITLES[c]}" for c in contenders[1:]]
    if kind.endswith("2d"):
        header += [f"{TITLES[c]} CPU/real" for c in contenders]
    else:
        header.append("lowest CPU/real")
    header.append("reps")
    lines = ["| " + " | ".join(header) + " |", "|" + "---|" * len(header)]
    for (k, size, threads), by_contender in sorted(cases.items(), key=sort_key):
        if k == kind:
            lines.append("| " + " | ".join(row_cells(k, size, threads, by_contender, contenders, clock)) + " |")
    return lines


def cpu_model():
    try:
        with open("/proc/cpuinfo", encoding="utf-8") as f:
            for line in f:
                if line.startswith("model name"):
                    return line.split(":", 1)[1].strip()
    except OSError:
        pass
    return "unknown CPU"


def package_version(name):
    try:
        out = subprocess.run(["dpkg-query", "-W", "-f=${Version}", name], capture_output=True, text=True,
                             check=False)
        return out.stdout.strip() or "?"
    except OSError:
        return "?"


def compiler(build_dir):
    if not build_dir:
        return None
    for path in glob.glob(os.path.join(build_dir, "CMakeFiles", "*", "CMakeCXXCompiler.cmake")):
        with open(path, encoding="utf-8") as f:
            text = f.read()
        ident = re.search(r'set\(CMAKE_CXX_COMPILER_ID "([^"]*)"\)', text)
        version = re.search(r'set\(CMAKE_CXX_COMPILER_VERSION "([^"]*)"\)', text)
        if ident and version:
            return f"{ident.group(1)} {version.group(1)}"
    return None


def build_type(build_dir):
    try:
        with open(os.path.join(build_dir, "CMakeCache.txt"), encoding="utf-8") as f:
            for line in f:
                if line.startswith("CMAKE_BUILD_TYPE:"):
                    return line.split("=", 1)[1].strip()
    except (OSError, TypeError):
        pass
    return None


def report(cases, contexts, args):
    date = contexts[0].get("date", "") if contexts else ""
    try:
        date = datetime.datetime.fromisoformat(date).strftime("%Y-%m-%d %H:%M %Z").strip()
    except ValueError:
        pass
    loads = ["/".join(f"{x:.2f}" for x in c.get("load_avg", [])) for c in contexts]
    cpus = contexts[0].get("num_cpus", "?") if contexts else "?"
    tools = [compiler(args.build_dir), build_type(args.build_dir) and f"{build_type(args.build_dir)} build"]
    tools += [f"FFTW {package_version('libfftw3-dev')}", f"KissFFT {package_version('libkissfft-dev')}",
              f"Google Benchmark {package_version('libbenchmark-dev')}"]

    out = [BEGIN, "",
           f"Measured {date} on {cpu_model()} ({cpus} CPUs); load average (1/5/15 min) at the start of each run: "
           + "; ".join(loads) + ".",
           ", ".join(t for t in tools if t) + "."]
    if args.setup:
        out += ["", args.setup]
    clock = ("real (wall-clock) time" if args.clock == "real" else
             "process CPU time in the single-thread rows and real time in the two-thread rows")
    out += ["", f"Times are medians of the {clock} per transform, in microseconds; Mflop/s is 5 N log2 N / time; the ratios are "
            "engine time / peer time from the same run (above 1: the engine is slower), and accurate/engine the "
            "time of the accurate flavour (`TTwiddles::CorrectlyRounded`) over the default's; reps is the number of "
            "repetitions behind each median. CPU/real is the process's CPU time over the real time (median): "
            "the number of cores a contender kept busy; well below 1 in a single-thread row, it means the core "
            "was shared with other work and the times of that row are inflated.", ""]

    out += ["### 1-D forward transforms, one thread", ""]
    out += table("fft1d", cases, list(CONTENDERS), args.clock)
    out += ["", "### 2-D forward transforms (`FFT2D` and FFTW's 2-D plan)", ""]
    out += table("fft2d", cases, ["engine", "fftw"], args.clock)
    out += ["", "### Real-input forward transforms, one thread (`TFFTPlan::RealForward` and FFTW's r2c)", "",
            "Out of place, N/2 + 1 outputs; Mflop/s counts 2.5 N log2 N. Target: engine/FFTW at most 1.0.", ""]
    out += table("rfft1d", cases, ["engine", "fftw"], args.clock)
    out += ["", "### Real-input 2-D forward transforms (`TFFTPlan::RealForward2D` and FFTW's 2-D r2c)", "",
            "n × (n/2 + 1) outputs. Target: engine/FFTW at most 1.0 on one and two threads.", ""]
    out += table("rfft2d", cases, ["engine", "fftw"], args.clock)

    out += ["", "threads: the cores the run had, the engine's thread setting (`SetFFTThreadCount`) and the "
            "thread count of FFTW's plan; a count in brackets is one a contender was held to instead."]
    worst = max(((case.max_rel_diff, k, size, c) for (k, size, _), by in cases.items()
                 for c, case in by.items() if c != "fftw"), default=None)
    if worst is not None:
        out += ["", f"Every result agreed with FFTW's; the largest difference, relative to the largest modulus, "
                f"was {worst[0]:.1e} ({TITLES[worst[3]]}, {worst[2]} points)."]
    out += ["", END]
    return out


def write_doc(path, block, begin=BEGIN, end_marker=END):
    """Replaces the part of path between the markers by block (which holds them)."""
    text = "\n".join(block) + "\n"
    try:
        with open(path, encoding="utf-8") as f:
            old = f.read()
    except FileNotFoundError:
        old = "# Performance\n\n" + begin + "\n" + end_marker + "\n"
    start, end = old.find(begin), old.find(end_marker)
    if start < 0 or end < start:
        new = old.rstrip("\n") + "\n\n" + text
    else:
        new = old[:start] + text.rstrip("\n") + old[end + len(end_marker):]
    with open(path, "w", encoding="utf-8") as f:
        f.write(new)


def measured_lines(context, args, tools):
    """The lines that say when, where and with what a run was measured: its date, CPU and load, the compiler,
    build type and `tools` (versions), and args.setup."""
    date = context.get("date", "")
    try:
        date = datetime.datetime.fromisoformat(date).strftime("%Y-%m-%d %H:%M %Z").strip()
    except ValueError:
        pass
    load_avg = "/".join(f"{x:.2f}" for x in context.get("load_avg", []))
    built = [compiler(args.build_dir), build_type(args.build_dir) and f"{build_type(args.build_dir)} build"]
    lines = [f"Measured {date} on {cpu_model()} ({context.get('num_cpus', '?')} CPUs); load average "
             f"(1/5/15 min) at the start: {load_avg}.",
             ", ".join(t for t in built + tools if t) + "."]
    if args.setup:
        lines += ["", args.setup]
    return lines


def publish(block, errors, found, doc, begin=BEGIN, end_marker=END, nothing="No benchmark results found."):
    """Prints a table's block, then writes it into doc unless a benchmark failed or none was found.

    Returns the exit code: 1 on a failure or no results, 0 otherwise."""
    print("\n".join(block[1:-1]).strip("\n"))
    if errors:
        print("\nFailed benchmarks:\n  " + "\n  ".join(errors), file=sys.stderr)
        return 1
    if not found:
        print(nothing, file=sys.stderr)
        return 1
    if doc:
        write_doc(doc, block, begin, end_marker)
        print(f"\nWritten to {doc}")
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("results", nargs="+", help="fft_bench JSON output, one file per run")
    parser.add_argument("--doc", help="Markdown file to write the table into")
    parser.add_argument("--build-dir", help="the benchmark's build directory (for the compiler and build type)")
    parser.add_argument("--setup", help="a sentence on how the runs were made (pinning, repetitions)")
    parser.add_argument("--clock", choices=("real", "cpu"), default="real",
                        help="the time of the single-thread rows: real (default) or process CPU time")
    args = parser.parse_args()

    cases, contexts, errors = load(args.results)
    return publish(report(cases, contexts, args), errors, cases, args.doc)


if __name__ == "__main__":
    sys.exit(main())
