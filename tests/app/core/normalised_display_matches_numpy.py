#!/usr/bin/env python3
"""`--render ... --normalise HOW` with the linear, log and dB displays
against NumPy: the range --verbose reports is NumPy's fft2 (fft for 1-D) of
input.npy read with the normalisation (none; 1/N per axis; 1/sqrt N per
axis; 2/N per axis, 1/N per axis at the bins that are their own mirror),
and for 2-D runs output.pgm is that quantity from the range's low end to
its high end onto 0..255, truncated, within one grey level (a value on a
step may fall either side). spectrum.npy stays the unscaled transform.

Usage: normalised_display_matches_numpy.py FFT_Demo_KEP
Exit 77 (skipped) when NumPy is missing."""
import os
import re
import subprocess
import sys
import tempfile

from render_data import np, read_pgm, reorder

PROGRAM = sys.argv[1]
failures = []

DEMOS = [
    ("photo, even side", ["photo"]),
    ("grating, odd side", ["signal", "--signal", "grating:kx=5,ky=-3,amp=0.5+blob:sigma=9", "--size", "63"]),
    ("sine, 1-D", ["signal", "--signal", "sine:f=7.25,amp=0.5", "--size", "200"]),
]
NORMALISATIONS = ["none", "1/n", "unitary", "amplitude"]
DISPLAYS = [
    ("linear", []),
    ("log", ["--log"]),
    ("dB", ["--db"]),
    ("dB, 40 dB floor", ["--db", "--db-floor", "40"]),
    ("real part", ["--show", "real"]),
]


def factors(shape, how):
    """The normalisation's factor of each bin, unshifted."""
    n = shape[0]
    d = len(shape)
    if how == "none":
        return np.ones(shape)
    per_axis = 1 / np.sqrt(n) if how == "unitary" else 1 / n
    f = np.full(shape, per_axis ** d)
    if how == "amplitude":
        self_mirrored = np.zeros(n, dtype=bool)
        self_mirrored[0] = True
        if n % 2 == 0:
            self_mirrored[n // 2] = True
        mirrored = self_mirrored if d == 1 else np.logical_and.outer(self_mirrored, self_mirrored)
        f = np.where(mirrored, f, 2 * f)
    return f


def expected(x, how, display, floor, centred):
    X = np.fft.fft2(x) if x.ndim == 2 else np.fft.fft(x)
    f = factors(x.shape, how)
    if centred:
        X, f = reorder(X), reorder(f)
    if display == "real part":
        q = X.real * f
    else:
        modulus = np.abs(X) * f
        if display == "log":
            q = np.log1p(modulus)
        elif display.startswith("dB"):
            with np.errstate(divide="ignore"):
                q = 20 * np.log10(modulus)
        else:
            q = modulus
    finite = q[np.isfinite(q)]
    low, high = finite.min(), finite.max()
    if display.startswith("dB"):
        low = high - floor
    return q, low, high


def check(name, arguments, x_file, how, display, floor, centred, out):
    run = subprocess.run([PROGRAM, "--render"] + arguments + ["--save-data", "--verbose", "--out", out],
                         capture_output=True, text=True)
    if run.returncode != 0:
        failures.append(f"{name}: exit {run.returncode}: {run.stderr.strip()}")
        return
    match = re.search(r"^output: (.*) from (\S+) to (\S+)$", run.stderr, re.M)
    if not match:
        failures.append(f"{name}: --verbose gave no output range: {run.stderr.strip()}")
        return
    x = np.load(os.path.join(out, "input.npy"))
    spectrum = np.load(os.path.join(out, "spectrum.npy"))
    raw = np.fft.fft2(x) if x.ndim == 2 else np.fft.fft(x)
    if centred:
        raw = reorder(raw)
    if not np.allclose(spectrum, raw, rtol=0, atol=1e-9 * np.abs(raw).max()):
        failures.append(f"{name}: spectrum.npy is not the unscaled transform")
    q, low, high = expected(x, how, display, floor, centred)
    got_low, got_high = float(match.group(2)), float(match.group(3))
    scale = max(abs(low), abs(high))
    if abs(got_low - low) > 1e-9 * scale or abs(got_high - high) > 1e-9 * scale:
        failures.append(f"{name}: range {got_low} .. {got_high}, NumPy {low} .. {high}")
    if x.ndim != 2 or (how == "none" and display in ("linear", "real part")):
        return  # a plot's bytes, or the toolkit's own conversion, tested elsewhere
    with np.errstate(invalid="ignore"):
        want = np.clip(np.nan_to_num((q - low) / (high - low) * 255, neginf=0), 0, 255).astype(np.uint8)
    got = read_pgm(os.path.join(out, "output.pgm"))
    difference = np.abs(got.astype(int) - want.astype(int))
    if difference.max() > 1 or np.count_nonzero(difference) > 0.001 * difference.size:
        failures.append(f"{name}: output.pgm differs from NumPy's by up to {difference.max()} at "
                        f"{np.count_nonzero(difference)} of {difference.size} pixels")


with tempfile.TemporaryDirectory() as folder:
    # Every normalisation with every display, as computed for half of them
    # and re-centred for the other half, by turns.
    for demo_name, demo in DEMOS:
        for i, how in enumerate(NORMALISATIONS):
            for j, (display, display_arguments) in enumerate(DISPLAYS):
                centred = (i + j) % 2 == 1
                floor = 40.0 if "40" in display else 120.0
                arguments = demo + ["--normalise", how] + display_arguments + (["--reorder"] if centred else [])
                name = f"{demo_name}, {how}, {display}{', re-centred' if centred else ''}"
                check(name, arguments, None, how, display, floor, centred, folder)

# The amplitude reading's promise: a cosine of amplitude A reads A, on and off the axes.
with tempfile.TemporaryDirectory() as folder:
    run = subprocess.run([PROGRAM, "--render", "signal", "--signal", "grating:kx=4,ky=16,amp=0.4", "--size", "32",
                          "--normalise", "amplitude", "--verbose", "--out", folder], capture_output=True, text=True)
    match = re.search(r"^output: amplitude from \S+ to (\S+)$", run.stderr, re.M)
    # 127.5 (1 + 0.4 cos): the mean 127.5 is the largest value, the cosine 51.
    if not match or abs(float(match.group(1)) - 127.5) > 1e-9:
        failures.append(f"amplitude reading of a grating: {run.stderr.strip()}")

for failure in failures:
    print(failure)
print(f"{len(failures)} failures" if failures else "normalised displays agree with NumPy")
sys.exit(1 if failures else 0)
