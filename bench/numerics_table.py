#!/usr/bin/env python3
"""Turns fft_numerics' output into the accuracy table of docs/numerics.md.

Usage: numerics_table.py [--doc FILE] [--setup TEXT] RESULT.tsv

RESULT.tsv holds fft_numerics' lines: kind, size, then the relative RMS error
of the engine (default), the accurate flavour, FFTW and KissFFT. Prints the
table in Markdown and, with --doc, replaces the part of FILE between the
accuracy markers with it. Exits with 1 without touching FILE when the file
holds no complete line.
"""

import argparse
import sys

from performance_table import write_doc

BEGIN = "<!-- accuracy: begin (written by ./bench.sh; replaced on every run) -->"
END = "<!-- accuracy: end -->"


def load(path):
    rows = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if len(fields) != 6 or fields[0] not in ("1d", "2d"):
                continue
            rows.append((fields[0], int(fields[1]), *map(float, fields[2:])))
    return rows


def size_text(kind, n):
    if kind == "2d":
        return f"{n} × {n} (2-D)"
    for base in (2, 1021):
        power, m = 0, n
        while m % base == 0:
            m //= base
            power += 1
        if m == 1 and power > 1 and n > 65536:
            return f"{n} ({base}^{power})"
    return str(n)


def table(rows, setup):
    out = [BEGIN, ""]
    if setup:
        out += [setup, ""]
    out += ["| N | engine (default) | accurate | FFTW | KissFFT | accurate/FFTW |", "|---|---|---|---|---|---|"]
    for kind, n, engine, accurate, fftw, kiss in rows:
        out.append(f"| {size_text(kind, n)} | {engine:.2g} | {accurate:.2g} | {fftw:.2g} | {kiss:.2g} | "
                   f"{accurate / fftw:.2f} |")
    out += ["", END]
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("results", help="fft_numerics output")
    parser.add_argument("--doc", help="Markdown file to write the table into")
    parser.add_argument("--setup", help="a sentence on how the numbers were made")
    args = parser.parse_args()
    rows = load(args.results)
    if not rows:
        print("No accuracy results found.", file=sys.stderr)
        return 1
    block = table(rows, args.setup)
    print("\n".join(block[1:-1]).strip("\n"))
    if args.doc:
        write_doc(args.doc, block, BEGIN, END)
        print(f"\nWritten to {args.doc}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
