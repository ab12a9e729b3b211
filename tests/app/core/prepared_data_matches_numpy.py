#!/usr/bin/env python3
"""Windows, padding and generated signals against NumPy: `--render ... --save-data`
writes input.npy, what was transformed, and spectrum.npy. input.npy must be the
picture or signal computed here with NumPy (numpy.pad for the padding, the
formulas of docs/signals.md for windows and signals), and spectrum.npy its
numpy.fft.fft2 (fft for 1-D) to 1e-10 of the largest modulus.

Usage: prepared_data_matches_numpy.py FFT_Demo_KEP
Exit 77 (skipped) when NumPy is missing."""
import os
import sys
import tempfile

from render_data import np, render, write_pgm

PROGRAM = sys.argv[1]
TOLERANCE = 1e-10
failures = []


def hann(n):
    # numpy.hanning is the symmetric window; the periodic one is its first n of n + 1.
    return np.hanning(n + 1)[:-1]


def tukey(n, alpha):
    x = np.arange(n) / n
    w = np.ones(n)
    rise = x < alpha / 2
    fall = x > 1 - alpha / 2
    w[rise] = 0.5 - 0.5 * np.cos(2 * np.pi * x[rise] / alpha)
    w[fall] = 0.5 - 0.5 * np.cos(2 * np.pi * (1 - x[fall]) / alpha)
    return w


def gauss(n, sigma):
    return np.exp(-0.5 * ((np.arange(n) - n / 2) / (sigma * n / 2)) ** 2)



def check(name, arguments, expected_input):
    with tempfile.TemporaryDirectory() as out:
        error = render(PROGRAM, arguments, out)
        if error:
            failures.append(f"{name}: {error}")
            return
        signal = np.load(os.path.join(out, "input.npy"))
        spectrum = np.load(os.path.join(out, "spectrum.npy"))
    problems = []
    if signal.shape != expected_input.shape:
        problems.append(f"input.npy is {signal.shape}, expected {expected_input.shape}")
    else:
        error = np.abs(signal - expected_input).max() / max(np.abs(expected_input).max(), 1)
        if not error <= 1e-12:
            problems.append(f"input.npy differs from NumPy's by {error:.3g} of the largest value")
        expected = np.fft.fft(signal) if signal.ndim == 1 else np.fft.fft2(signal)
        error = np.abs(spectrum - expected).max() / np.abs(expected).max()
        if not error <= TOLERANCE:
            problems.append(f"spectrum differs from NumPy's by {error:.3g} of the largest modulus")
    failures.extend(f"{name}: {p}" for p in problems)
    print(f"{name}: {'ok' if not problems else 'FAILED'}")


with tempfile.TemporaryDirectory() as pictures:
    rng = np.random.default_rng(11)
    picture = rng.integers(0, 256, size=(30, 45)).astype(float)  # 45 accepted; pow2 64
    path = os.path.join(pictures, "p.pgm")
    write_pgm(path, picture)
    weighted = picture * np.outer(hann(30), hann(45))
    cases = [
        ("zeros", ["--pad", "zeros"], np.pad(picture, ((0, 15), (0, 0)), mode="constant")),
        ("mirror to a power of two", ["--pad", "mirror:pow2"], np.pad(picture, ((0, 34), (0, 19)), mode="symmetric")),
        ("edge", ["--pad", "edge"], np.pad(picture, ((0, 15), (0, 0)), mode="edge")),
        ("Hann, then zeros", ["--window", "hann", "--pad", "zeros:pow2"],
         np.pad(weighted, ((0, 34), (0, 19)), mode="constant")),
        ("Tukey, then mirror", ["--window", "tukey:0.3", "--pad", "mirror"],
         np.pad(picture * np.outer(tukey(30, 0.3), tukey(45, 0.3)), ((0, 15), (0, 0)), mode="symmetric")),
        ("Gauss, cropped", ["--window", "gauss:0.4"],
         picture[:, 7:37] * np.outer(gauss(30, 0.4), gauss(30, 0.4))),
    ]
    for name, options, expected in cases:
        check(f"picture, {name}", ["photo", "--photo", path] + options, expected)

y, x = np.mgrid[0:48, 0:48]
n = np.arange(100)
check("grating between bins", ["signal", "--signal", "grating:kx=3.5,ky=2", "--size", "48"],
      127.5 * (1 + np.cos(2 * np.pi * (3.5 * x + 2 * y) / 48)))
check("Hann-windowed blob", ["signal", "--signal", "blob:sigma=5,x=20", "--size", "48", "--window", "hann"],
      255 * np.exp(-((x - 20) ** 2 + (y - 24) ** 2) / 50) * np.outer(hann(48), hann(48)))
check("sine padded to 128", ["signal", "--signal", "sine:f=5.5", "--size", "100", "--pad", "zeros:pow2"],
      np.pad(127.5 * (1 + np.sin(2 * np.pi * 5.5 * n / 100)), (0, 28)))
pulse = np.zeros(64)
pulse[:5] = pulse[-4:] = 255
check("pulse at sample 0", ["signal", "--signal", "pulse:width=9", "--size", "64"], pulse)
# Its spectrum is real, the periodic sinc.
k = np.arange(1, 64)
sinc = np.concatenate(([255 * 9], 255 * np.sin(np.pi * k * 9 / 64) / np.sin(np.pi * k / 64)))
if np.abs(np.fft.fft(pulse) - sinc).max() > 1e-9:
    failures.append("pulse at sample 0: NumPy's spectrum is not the periodic sinc")

for failure in failures:
    print("FAILED:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
