#!/usr/bin/env python3
"""`--render ... --filter KIND --edge EDGE --save-data` (and `--mask FILE`)
against NumPy: for every preset and edge, mask.npy is the preset's formula
(computed here, from the written formulas, in NumPy's fftfreq frequencies)
and filtered.npy is numpy.fft.ifft2(mask * numpy.fft.fft2(input.npy)).real
(ifft/fft for the pulse) to 1e-9 of the input's largest value; filtered.pgm
and difference.pgm are those values rounded and clamped, and
128 + (input - filtered) / 2.

A mask picture (a PGM, centred as the spectrum with --reorder) that is not
conjugate-symmetric gives mask.npy, its mean with its mirror image, and the
same filtered picture as the real part with the picture's own weights.

Usage: filtered_data_matches_numpy.py FFT_Demo_KEP
Exit 77 (skipped) when NumPy is missing."""
import os
import sys
import tempfile

from render_data import np, read_pgm, render, reorder, write_pgm

PROGRAM = sys.argv[1]
TOLERANCE = 1e-9
MASK_TOLERANCE = 1e-12  # libm's exp and pow beside NumPy's
failures = []


def frequencies(n):
    """Index u of an n-point axis: u for u < (n + 1) div 2, else u - n."""
    u = np.arange(n, dtype=np.float64)
    return np.where(u < (n + 1) // 2, u, u - n)


def preset_mask(filter_text, edge, shape):
    kind, *numbers = filter_text.split(":")
    numbers = [float(x) for x in numbers]
    order = int(edge.split(":")[1]) if edge.startswith("butterworth") else 0
    if len(shape) == 1:
        kx, ky = frequencies(shape[0]), np.zeros(shape[0])
    else:
        ky, kx = np.meshgrid(frequencies(shape[0]), frequencies(shape[1]), indexing="ij")
    rho2 = kx * kx + ky * ky
    rho = np.sqrt(rho2)

    def gauss(d2, r):
        return np.exp(-d2 / (2 * r * r))

    def lowpass(r):
        if edge == "hard":
            return (rho <= r).astype(float)
        if edge == "gauss":
            return gauss(rho2, r)
        return 1 / (1 + (rho / r) ** (2 * order))

    def highpass(r):
        if edge == "hard":
            return (rho > r).astype(float)
        if edge == "gauss":
            return 1 - gauss(rho2, r)
        with np.errstate(divide="ignore"):
            return np.where(rho == 0, 0.0, 1 / (1 + (r / rho) ** (2 * order)))

    def bandpass(r1, r2):
        if edge == "hard":
            return ((r1 < rho) & (rho <= r2)).astype(float)
        if edge == "gauss":
            return gauss(rho2, r2) - gauss(rho2, r1)
        return highpass(r1) * lowpass(r2)

    if kind == "lowpass":
        return lowpass(numbers[0])
    if kind == "highpass":
        return highpass(numbers[0])
    if kind == "bandpass":
        return bandpass(*numbers)
    if kind == "bandstop":
        return 1 - bandpass(*numbers)
    cx, cy, r = numbers
    mask = np.ones(rho.shape)
    for sign in (1, -1):
        d2 = (kx - sign * cx) ** 2 + (ky - sign * cy) ** 2
        d = np.sqrt(d2)
        if edge == "hard":
            mask *= (d > r).astype(float)
        elif edge == "gauss":
            mask *= 1 - gauss(d2, r)
        else:
            with np.errstate(divide="ignore"):
                mask *= np.where(d == 0, 0.0, 1 / (1 + (r / d) ** (2 * order)))
    return mask



def half_away(values):
    """Rounded half away from zero, as C++'s std::round (NumPy's rounds half to even)."""
    return np.sign(values) * np.floor(np.abs(values) + 0.5)




def check(name, arguments, expected_mask=None, picture_mask=None):
    """expected_mask(shape) gives the mask; or picture_mask, the unshifted
    weights of a mask picture, whose real part filters alike."""
    with tempfile.TemporaryDirectory() as out:
        error = render(PROGRAM, arguments, out)
        if error:
            failures.append(f"{name}: {error}")
            return
        signal = np.load(os.path.join(out, "input.npy"))
        filtered = np.load(os.path.join(out, "filtered.npy"))
        mask = np.load(os.path.join(out, "mask.npy"))
        filtered_bytes = read_pgm(os.path.join(out, "filtered.pgm"))
        difference_bytes = read_pgm(os.path.join(out, "difference.pgm"))
    problems = []
    if filtered.dtype != np.float64 or mask.dtype != np.float64:
        problems.append(f"types {filtered.dtype}, {mask.dtype}")
    if filtered.shape != signal.shape or mask.shape != signal.shape:
        problems.append(f"shapes {filtered.shape}, {mask.shape}, the input's {signal.shape}")
    if not problems:
        if picture_mask is not None:
            weights = picture_mask
            mirror = np.roll(np.flip(weights), 1, axis=tuple(range(weights.ndim)))
            if np.abs(mask - (weights + mirror) / 2).max() > MASK_TOLERANCE:
                problems.append("mask.npy is not the picture's weights averaged with their mirror image")
        else:
            weights = expected_mask(signal.shape)
            error = np.abs(mask - weights).max()
            if error > MASK_TOLERANCE:
                problems.append(f"mask.npy differs from the formula by {error:.3g}")
        fft, ifft = (np.fft.fft, np.fft.ifft) if signal.ndim == 1 else (np.fft.fft2, np.fft.ifft2)
        expected = ifft(weights * fft(signal)).real
        error = np.abs(filtered - expected).max() / np.abs(signal).max()
        if not error <= TOLERANCE:
            problems.append(f"filtered.npy differs from NumPy's by {error:.3g} of the input's largest value")
        if signal.ndim == 2:
            rounded = np.clip(half_away(filtered), 0, 255)
            removed = np.clip(half_away(128 + (signal - filtered) / 2), 0, 255)
            if np.abs(filtered_bytes - rounded).max() > 0 or np.abs(difference_bytes - removed).max() > 0:
                problems.append("filtered.pgm or difference.pgm is not the rounded, clamped values")
        elif filtered_bytes.shape != (256, signal.shape[0]):
            problems.append(f"the 1-D plot is {filtered_bytes.shape}")
    failures.extend(f"{name}: {p}" for p in problems)
    print(f"{name}: {'ok' if not problems else 'FAILED'}")


PRESETS = ["lowpass:5", "highpass:5", "bandpass:3:8.5", "bandstop:3:8.5", "notch:4:-3:2"]
EDGES = ["hard", "gauss", "butterworth:1", "butterworth:3"]

with tempfile.TemporaryDirectory() as pictures:
    rng = np.random.default_rng(11)
    inputs = []
    for side in (45, 48):
        path = os.path.join(pictures, f"picture{side}.pgm")
        write_pgm(path, rng.integers(0, 256, size=(side, side)))
        inputs.append((f"{side} x {side} picture", ["photo", "--photo", path]))
    inputs.append(("pulse", ["pulse", "--size", "20"]))
    for input_name, arguments in inputs:
        for preset in PRESETS:
            for edge in EDGES:
                check(f"{input_name}, {preset}, {edge}", arguments + ["--filter", preset, "--edge", edge],
                      lambda shape, p=preset, e=edge: preset_mask(p, e, shape))
    # The square's edge and the default edge (hard), on a built-in demo.
    check("square, lowpass:30", ["square", "--size", "40", "--filter", "lowpass:30"],
          lambda shape: preset_mask("lowpass:30", "hard", shape))
    # Mask pictures that are not symmetric, odd and even sides.
    for side in (45, 48):
        centred = rng.integers(0, 256, size=(side, side))
        path = os.path.join(pictures, f"mask{side}.pgm")
        write_pgm(path, centred)
        check(f"{side} x {side} picture, a mask picture", ["photo", "--photo",
              os.path.join(pictures, f"picture{side}.pgm"), "--mask", path],
              picture_mask=reorder(centred / 255.0))

for failure in failures:
    print("FAILED:", failure, file=sys.stderr)
sys.exit(1 if failures else 0)
