#!/usr/bin/env python3
"""`--build-up K` against NumPy: buildup.npy is the picture (or 1-D signal)
rebuilt from its K largest coefficients, a coefficient and its mirror
counting once, numpy.fft.ifft2(X * kept).real; buildup.png those values
rounded and clamped; buildup.csv's PSNR at K = 1, 2, 5, ... and all is
10 log10(255^2 / mean((x - rebuilt)^2)), computed here from the rebuilt
pictures themselves.

Usage: build_up_matches_numpy.py FFT_Demo_KEP
Exit 77 (skipped) when NumPy is missing."""
import os
import subprocess
import sys
import tempfile

from render_data import np, read_pgm, render, write_pgm

PROGRAM = sys.argv[1]
failures = []


def units(spectrum):
    """The coefficients, a pair once, largest first (ties: the half spectrum's order)."""
    h, w = spectrum.shape
    found = []
    for r in range(h):
        for c in range(w // 2 + 1):
            pr, pc = (-r) % h, (-c) % w
            if pc <= w // 2 and pr < r:
                continue
            found.append((r, c, pr, pc))
    power = np.array([abs(spectrum[r, c]) ** 2 for r, c, _, _ in found])
    order = np.argsort(-power, kind="stable")
    return [found[i] for i in order], power[order]


def read_png_grey(path):
    """A grey PNG's bytes, through ImageMagick (which ./test.sh installs)."""
    pgm = path + ".pgm"
    subprocess.run(["convert", path, "-depth", "8", "pgm:" + pgm], check=True)
    return read_pgm(pgm)


def rebuilt(spectrum, kept):
    mask = np.zeros(spectrum.shape)
    for r, c, pr, pc in kept:
        mask[r, c] = mask[pr, pc] = 1
    return np.fft.ifft2(spectrum * mask).real


def main():
    rng = np.random.default_rng(11)
    with tempfile.TemporaryDirectory() as work:
        y, x = np.mgrid[0:48, 0:40]
        picture = np.clip(np.round(120 + 60 * np.cos(2 * np.pi * (3 * x / 40 + 2 * y / 48)) +
                                   rng.normal(0, 20, (48, 40))), 0, 255)
        path = os.path.join(work, "picture.pgm")
        write_pgm(path, picture)
        # The program transforms the centred 40 x 40 square.
        square = picture[4:44, :]
        spectrum = np.fft.fft2(square)
        ordered, power = units(spectrum)
        for k in (1, 7, 100, len(ordered)):
            # The picture's own: no two coefficients of the same size where the kept ones end.
            if k < len(ordered) and power[k - 1] - power[k] < 1e-9 * power[k]:
                failures.append(f"the test's picture ties at K = {k}: choose another")
                continue
            out = os.path.join(work, f"k{k}")
            error = render(PROGRAM, ["photo", "--photo", path, "--build-up", str(k)], out)
            if error:
                failures.append(f"K = {k}: {error}")
                continue
            wanted = rebuilt(spectrum, ordered[:k])
            got = np.load(os.path.join(out, "buildup.npy"))
            if got.shape != wanted.shape or not np.allclose(got, wanted, rtol=0, atol=1e-9 * 255):
                failures.append(f"K = {k}: buildup.npy is not ifft2 of the {k} largest coefficients")
            filtered = np.clip(np.round(wanted), 0, 255)
            png = np.asarray(read_png_grey(os.path.join(out, "buildup.png")))
            if png.shape != filtered.shape or np.abs(png.astype(int) - filtered).max() > 1:
                failures.append(f"K = {k}: buildup.png is not the values rounded")
        # The PSNR at the steps, against the rebuilt pictures themselves.
        out = os.path.join(work, "csv")
        error = render(PROGRAM, ["photo", "--photo", path, "--build-up", "all"], out)
        if error:
            failures.append(f"--build-up all: {error}")
        else:
            with open(os.path.join(out, "buildup.csv")) as f:
                rows = [line.strip().split(",") for line in f][1:]
            steps = [int(k) for k, _ in rows]
            if steps != [1, 2, 5, 10, 20, 50, 100, 200, 500, len(ordered)]:
                failures.append(f"buildup.csv's steps {steps}")
            for k, psnr in rows:
                mse = np.mean((square - rebuilt(spectrum, ordered[:int(k)])) ** 2)
                if psnr == "inf":
                    if mse > 1e-20:
                        failures.append(f"K = {k}: inf, but the mean square error is {mse}")
                elif abs(float(psnr) - 10 * np.log10(255 ** 2 / mse)) > 1e-6:
                    failures.append(f"K = {k}: PSNR {psnr} dB, NumPy {10 * np.log10(255 ** 2 / mse)}")
            if not np.allclose(np.load(os.path.join(out, "buildup.npy")), square, atol=1e-9):
                failures.append("--build-up all is not the picture")
            if not np.array_equal(read_pgm(os.path.join(out, "input.pgm")), square):
                failures.append("the picture transformed is not the centred 40 x 40")
    if failures:
        print("\n".join(failures))
        return 1
    print("every build-up agrees with NumPy")
    return 0


if __name__ == "__main__":
    sys.exit(main())
