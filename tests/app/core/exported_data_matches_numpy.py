#!/usr/bin/env python3
"""`--render ... --save-data` against NumPy: input.npy and spectrum.npy load,
have the run's shape and type, and spectrum.npy is numpy.fft.fft2 (fft for the
pulse) of input.npy, reordered as the run was, to 1e-10 of the largest modulus.

Our Reorder swaps the halves of the first 2 * (N div 2) entries each way; for
an even N that is numpy.fft.fftshift, for an odd N the last row and column
stay where they are (fftshift would move them).

Usage: exported_data_matches_numpy.py FFT_Demo_KEP
Exit 77 (skipped) when NumPy is missing."""
import os
import sys
import tempfile

from render_data import np, render, reorder, write_pgm

PROGRAM = sys.argv[1]
TOLERANCE = 1e-10
failures = []




def check(name, arguments, shape, picture=None):
    with tempfile.TemporaryDirectory() as out:
        error = render(PROGRAM, arguments, out)
        if error:
            failures.append(f"{name}: {error}")
            return
        signal = np.load(os.path.join(out, "input.npy"))
        spectrum = np.load(os.path.join(out, "spectrum.npy"))
    problems = []
    if signal.dtype != np.float64 or spectrum.dtype != np.complex128:
        problems.append(f"types {signal.dtype}, {spectrum.dtype}")
    if signal.shape != shape or spectrum.shape != shape:
        problems.append(f"shapes {signal.shape}, {spectrum.shape}, expected {shape}")
    if picture is not None and signal.shape == picture.shape and not np.array_equal(signal, picture):
        problems.append("input.npy is not the picture's centred square")
    if not problems:
        expected = np.fft.fft(signal) if signal.ndim == 1 else np.fft.fft2(signal)
        if "--reorder" in arguments:
            expected = reorder(expected)
        error = np.abs(spectrum - expected).max() / np.abs(expected).max()
        if not error <= TOLERANCE:
            problems.append(f"spectrum differs from NumPy's by {error:.3g} of the largest modulus")
        # Only an odd side tells our Reorder from fftshift; make sure the case tests it.
        if "--reorder" in arguments and signal.shape[0] % 2 == 1:
            shifted = np.fft.fftshift(np.fft.fft2(signal))
            if np.abs(spectrum - shifted).max() / np.abs(shifted).max() <= TOLERANCE:
                problems.append("an odd side reordered exactly as fftshift would")
    failures.extend(f"{name}: {p}" for p in problems)
    print(f"{name}: {'ok' if not problems else 'FAILED'}")


with tempfile.TemporaryDirectory() as pictures:
    rng = np.random.default_rng(10)
    odd = rng.integers(0, 256, size=(45, 45))
    even_wide = rng.integers(0, 256, size=(48, 64))  # the centred 48 x 48 is transformed
    write_pgm(os.path.join(pictures, "odd.pgm"), odd)
    write_pgm(os.path.join(pictures, "even.pgm"), even_wide)
    even = even_wide[:, 8:56]
    cases = [
        ("pulse", ["pulse"], (256,), None),
        ("pulse reordered, inverse", ["pulse", "--size", "20", "--reorder", "--invfft"], (256,), None),
        ("square", ["square"], (256, 256), None),
        ("square reordered", ["square", "--reorder"], (256, 256), None),
        ("square reordered, inverse", ["square", "--reorder", "--invfft", "--show", "real"], (256, 256), None),
    ]
    for side, picture, grey in (("odd", "odd.pgm", odd), ("even", "even.pgm", even)):
        path = os.path.join(pictures, picture)
        n = grey.shape[0]
        cases += [
            (f"{side} picture", ["photo", "--photo", path], (n, n), grey),
            (f"{side} picture reordered", ["photo", "--photo", path, "--reorder"], (n, n), grey),
            (f"{side} picture reordered, inverse", ["photo", "--photo", path, "--reorder", "--invfft"], (n, n), grey),
        ]
    for name, arguments, shape, grey in cases:
        check(name, arguments, shape, grey)

for failure in failures:
    print("FAILED:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
