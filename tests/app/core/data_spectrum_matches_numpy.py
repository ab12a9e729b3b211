#!/usr/bin/env python3
"""`--render data --data FILE --save-data` against NumPy: input.npy is the
samples as read (a WAV's PCM s / 2^(bits-1), 8-bit (u - 128) / 128; a text
column as written), cut to the longest length the engine takes or padded with
--pad, and spectrum.npy is numpy.fft.fft of input.npy; the sound's rate is the
unit of the axes (--verbose says nothing of it, annotated.png shows it).

Usage: data_spectrum_matches_numpy.py FFT_Demo_KEP
Exit 77 (skipped) when NumPy is missing."""
import os
import subprocess
import sys
import tempfile
import wave

from render_data import np, render

PROGRAM = sys.argv[1]
failures = []


def write_wav(path, samples, width, channels=1, rate=8000):
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(rate)
        if width == 1:
            w.writeframes((samples + 128).astype(np.uint8).tobytes())
        elif width == 3:
            raw = samples.astype("<i4").tobytes()
            w.writeframes(b"".join(raw[i:i + 3] for i in range(0, len(raw), 4)))
        else:
            w.writeframes(samples.astype({2: "<i2", 4: "<i4"}[width]).tobytes())


def check(name, arguments, expected):
    """Runs the data run; input.npy must be `expected`, spectrum.npy its fft."""
    with tempfile.TemporaryDirectory() as out:
        error = render(PROGRAM, ["data"] + arguments, out)
        if error:
            failures.append(f"{name}: {error}")
            return
        got = np.load(os.path.join(out, "input.npy"))
        spectrum = np.load(os.path.join(out, "spectrum.npy"))
        if got.shape != expected.shape or not np.array_equal(got, expected):
            failures.append(f"{name}: input.npy {got.shape} is not the samples {expected.shape}")
            return
        wanted = np.fft.fft(expected)
        if not np.allclose(spectrum, wanted, rtol=0, atol=1e-12 * max(1.0, np.abs(wanted).max())):
            failures.append(f"{name}: spectrum.npy is not numpy.fft.fft of the samples")


def main():
    rng = np.random.default_rng(7)
    with tempfile.TemporaryDirectory() as work:
        n = 1031  # a prime above 1021: the engine takes 1030 at most of it
        for width, bits in ((1, 8), (2, 16), (3, 24), (4, 32)):
            top = 2 ** (bits - 1)
            ints = rng.integers(-top, top, n)
            path = os.path.join(work, f"pcm{bits}.wav")
            write_wav(path, ints, width)
            check(f"{bits}-bit PCM", ["--data", path], ints[:1030] / top)
        stereo = rng.integers(-32768, 32768, 2 * 1000)
        path = os.path.join(work, "stereo.wav")
        write_wav(path, stereo, 2, channels=2)
        left, right = stereo[0::2] / 32768, stereo[1::2] / 32768
        check("stereo, the mean", ["--data", path], (left + right) / 2)
        check("stereo, channel 2", ["--data", path, "--data-channel", "2"], right)
        values = rng.normal(0, 3, 1031)
        path = os.path.join(work, "column.csv")
        np.savetxt(path, np.c_[np.arange(1031), values], delimiter=";", header="t;volts", comments="", fmt="%.17g")
        check("a text column", ["--data", path, "--column", "volts"], values[:1030])
        check("a text column padded", ["--data", path, "--column", "volts", "--pad", "zeros:pow2"],
              np.concatenate([values, np.zeros(2048 - 1031)]))
    if failures:
        print("\n".join(failures))
        return 1
    print("every data file's spectrum agrees with NumPy")
    return 0


if __name__ == "__main__":
    sys.exit(main())
