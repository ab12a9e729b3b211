#!/usr/bin/env python3
"""Batch throughput: pictures per second of --batch beside NumPy doing the same work.

Usage: batch_throughput.py PROGRAM [--doc FILE] [--setup TEXT] [--pictures N] [--side N]
                           [--jobs N] [--rounds N] [--radius R]

Writes N grey PGM pictures of side x side (a grating and noise, the same
every time) into a temporary folder, then times, in rounds whose order is
random:
  - the program: --render photo --batch DIR --out OUT --filter lowpass:R --save-data --jobs J,
    which writes per picture input/output/filtered/difference as PGM and PNG, input.npy,
    spectrum.npy, filtered.npy, mask.npy and recipe.json;
  - NumPy in J worker processes: each picture decoded, numpy.fft.fft2, multiplied by the
    same low-pass mask, numpy.fft.ifft2, and spectrum.npy and filtered.npy written.
Both are timed from the start of their process to its end (wall clock). The
table gives the median rate of each and their ratio beside the goal (the
program at least twice NumPy's rate). Prints the table and, with --doc,
replaces the part of FILE between the batch-throughput markers.
"""

import argparse
import datetime
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from performance_table import cpu_model, package_version, write_doc  # noqa: E402

BEGIN = "<!-- batch throughput: begin (written by ./bench.sh; replaced on every run) -->"
END = "<!-- batch throughput: end -->"
GOAL = 2.0

NUMPY_WORKER = r'''
import os, sys
import numpy as np
from multiprocessing import Pool

def one(task):
    source, folder, radius = task
    with open(source, "rb") as f:
        data = f.read()
    magic, width, height, depth, pixels = data.split(maxsplit=4)
    width, height = int(width), int(height)
    picture = np.frombuffer(pixels[:width * height], dtype=np.uint8).reshape(height, width).astype(np.float64)
    spectrum = np.fft.fft2(picture)
    ky = np.fft.fftfreq(height, 1 / height)[:, None]
    kx = np.fft.fftfreq(width, 1 / width)[None, :]
    mask = (kx * kx + ky * ky <= radius * radius).astype(np.float64)
    filtered = np.fft.ifft2(spectrum * mask).real
    os.makedirs(folder, exist_ok=True)
    np.save(os.path.join(folder, "spectrum.npy"), spectrum)
    np.save(os.path.join(folder, "filtered.npy"), filtered)

if __name__ == "__main__":
    source, out, jobs, radius = sys.argv[1], sys.argv[2], int(sys.argv[3]), float(sys.argv[4])
    names = sorted(n for n in os.listdir(source) if n.endswith(".pgm"))
    with Pool(jobs) as pool:
        pool.map(one, [(os.path.join(source, n), os.path.join(out, n[:-4]), radius) for n in names])
'''


def write_pictures(folder, count, side):
    import numpy as np
    rng = np.random.default_rng(20261218)
    y, x = np.mgrid[0:side, 0:side]
    for i in range(count):
        kx, ky = rng.uniform(2, side / 8, size=2)
        grey = 128 + 50 * np.cos(2 * np.pi * (kx * x + ky * y) / side) + rng.normal(0, 25, (side, side))
        grey = np.clip(np.round(grey), 0, 255).astype(np.uint8)
        with open(os.path.join(folder, f"picture{i:03d}.pgm"), "wb") as f:
            f.write(b"P5\n%d %d\n255\n" % (side, side) + grey.tobytes())


def timed(command):
    start = time.perf_counter()
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return time.perf_counter() - start


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program")
    parser.add_argument("--doc")
    parser.add_argument("--setup", default="")
    parser.add_argument("--pictures", type=int, default=64)
    parser.add_argument("--side", type=int, default=1024)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--rounds", type=int, default=3)
    parser.add_argument("--radius", type=int, default=100)
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="batch-throughput-")
    try:
        pictures = os.path.join(work, "in")
        os.mkdir(pictures)
        write_pictures(pictures, args.pictures, args.side)
        worker = os.path.join(work, "numpy_batch.py")
        with open(worker, "w", encoding="utf-8") as f:
            f.write(NUMPY_WORKER)
        contenders = {
            "FFT_Demo_KEP --batch": lambda out: [args.program, "--render", "photo", "--batch", pictures, "--out", out,
                                                 "--filter", f"lowpass:{args.radius}", "--save-data",
                                                 "--jobs", str(args.jobs)],
            "NumPy": lambda out: [sys.executable, worker, pictures, out, str(args.jobs), str(args.radius)],
        }
        rates = {name: [] for name in contenders}
        load = "/".join(f"{x:.2f}" for x in os.getloadavg())
        started = datetime.datetime.now(datetime.timezone.utc)
        for round_ in range(args.rounds):
            order = list(contenders)
            random.shuffle(order)
            for name in order:
                out = os.path.join(work, "out")
                seconds = timed(contenders[name](out))
                shutil.rmtree(out, ignore_errors=True)
                rates[name].append(args.pictures / seconds)
                print(f"round {round_ + 1}: {name}: {args.pictures / seconds:.2f} pictures/s", file=sys.stderr)
    finally:
        shutil.rmtree(work, ignore_errors=True)

    ours = statistics.median(rates["FFT_Demo_KEP --batch"])
    numpy_rate = statistics.median(rates["NumPy"])
    ratio = ours / numpy_rate
    import numpy
    block = [BEGIN, "",
             f"Measured {started.strftime('%Y-%m-%d %H:%M UTC')} on {cpu_model()} ({os.cpu_count()} CPUs); load "
             f"average (1/5/15 min) at the start: {load}. NumPy {numpy.__version__}, Python "
             f"{sys.version.split()[0]}, Qt {package_version('qt6-base-dev')}.",
             ""]
    if args.setup:
        block += [args.setup, ""]
    block += [f"{args.pictures} pictures of {args.side} × {args.side}, a low-pass of radius {args.radius} with "
              f"--save-data, {args.jobs} jobs; {args.rounds} rounds in random order, medians of the rate over "
              "the rounds, each from its process's start to its end.", "",
              "| contender | pictures/s | rounds (pictures/s) |",
              "|---|---|---|"]
    for name, values in rates.items():
        block.append(f"| {name} | {statistics.median(values):.2f} | {', '.join(f'{v:.2f}' for v in values)} |")
    block += ["",
              f"The program's rate is **{ratio:.2f}×** NumPy's; the goal is at least {GOAL:.1f}× "
              f"({'met' if ratio >= GOAL else 'missed'}).", "", END]
    print("\n".join(block[1:-1]).strip("\n"))
    if args.doc:
        write_doc(args.doc, block, BEGIN, END)
        print(f"\nWritten to {args.doc}")


if __name__ == "__main__":
    main()
