#!/usr/bin/env python3
"""The engine's real transforms against NumPy's: RealForwardFFT is
numpy.fft.rfft and RealInverseFFT numpy.fft.irfft (which also ignores the
imaginary parts of bin 0 and, for even N, bin N/2), to 1e-12 of the largest
value, for every length the probe writes.
Usage: real_transforms_match_numpy.py PROBE"""
import os
import subprocess
import sys
import tempfile

import numpy as np


def main():
    probe = sys.argv[1]
    with tempfile.TemporaryDirectory() as work:
        results = os.path.join(work, "real.bin")
        subprocess.run([probe, results], check=True)
        data = open(results, "rb").read()
    problems, offset, lengths = [], 0, []
    while offset < len(data):
        n = int(np.frombuffer(data, "<i8", 1, offset)[0])
        offset += 8
        x = np.frombuffer(data, "<f8", n, offset)
        offset += 8 * n
        y = np.frombuffer(data, "<c16", n // 2 + 1, offset)
        offset += 16 * (n // 2 + 1)
        back = np.frombuffer(data, "<f8", n, offset)
        offset += 8 * n
        lengths.append(n)
        expected = np.fft.rfft(x)
        error = np.abs(y - expected).max() / max(np.abs(expected).max(), 1e-300)
        if not error <= 1e-12:
            problems.append(f"N = {n}: rfft differs by {error:.2e} of the largest value")
        changed = y.copy()
        changed[0] += 0.7j
        if n % 2 == 0:
            changed[n // 2] -= 0.3j
        expected_back = np.fft.irfft(changed, n)
        error = np.abs(back - expected_back).max() / max(np.abs(x).max(), 1e-300)
        if not error <= 1e-12:
            problems.append(f"N = {n}: irfft differs by {error:.2e} of the largest value")
    if not lengths:
        problems.append("the probe wrote no results")
    for problem in problems:
        print("FAIL:", problem)
    if problems:
        return 1
    print(f"rfft and irfft agree for {len(lengths)} lengths, {lengths[0]} to {lengths[-1]}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
