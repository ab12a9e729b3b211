#!/usr/bin/env python3
"""`--render data --data FILE --save-data` against NumPy: input.npy is the
samples as read (a WAV's PCM s / 2^(bits-1), 8-bit (u - 128) / 128; a text
column as written), cut to the longest length the engine takes or padded with
--pad, and spectrum.npy is numpy.fft.fft of input.npy. Filtered, filtered.npy
is numpy.fft.ifft(mask * numpy.fft.fft(input)).real of the values (not of
their display bytes), and a sound's filtered.wav holds it at the sound's rate
and sample width, within one step of that width. --spectrogram LENGTH:HOP[:WINDOW]
writes spectrogram.npy, numpy.abs(numpy.fft.rfft(frames * w, axis=1)) of the
frames of input.npy LENGTH long, HOP apart, w the periodic window.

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
        # A sound filtered (500 cycles per signal of 0.5 s: 1 kHz): the values, and what is heard.
        rate, n = 8000, 4000
        t = np.arange(n) / rate
        tone = np.round((0.4 * np.sin(2 * np.pi * 440 * t) + 0.2 * np.sin(2 * np.pi * 3000 * t)) * 32767).astype(int)
        path = os.path.join(work, "tone.wav")
        write_wav(path, tone, 2, rate=rate)
        out = os.path.join(work, "filtered")
        error = render(PROGRAM, ["data", "--data", path, "--filter", "lowpass:500"], out)
        if error:
            failures.append(f"filtered sound: {error}")
        else:
            samples = np.load(os.path.join(out, "input.npy"))
            mask = np.load(os.path.join(out, "mask.npy"))
            filtered = np.load(os.path.join(out, "filtered.npy"))
            wanted = np.fft.ifft(mask * np.fft.fft(samples)).real
            if not np.allclose(filtered, wanted, rtol=0, atol=1e-12):
                failures.append("filtered sound: filtered.npy is not ifft(mask * fft(samples)).real")
            with wave.open(os.path.join(out, "filtered.wav")) as w:
                heard = np.frombuffer(w.readframes(w.getnframes()), "<i2") / 32768
                if (w.getframerate(), w.getsampwidth(), w.getnchannels()) != (rate, 2, 1):
                    failures.append(f"filtered.wav: {w.getframerate()} Hz, {8 * w.getsampwidth()} bits")
            if heard.shape != filtered.shape or np.abs(heard - np.clip(filtered, -1, 1)).max() > 1.5 / 32768:
                failures.append("filtered.wav does not hold filtered.npy")
            # The 3 kHz tone is gone, the 440 Hz one stays.
            spectrum = np.abs(np.fft.rfft(filtered))
            if spectrum[3000 * n // rate] > 0.01 * spectrum[440 * n // rate]:
                failures.append("filtered sound: the low-pass left the 3 kHz tone")
        # Spectrograms of the chirp's samples, frames HOP apart, the periodic window.
        chirp = np.round(16000 * np.sin(2 * np.pi * (100 * t + 1500 * t * t))).astype(int)
        path = os.path.join(work, "chirp.wav")
        write_wav(path, chirp, 2, rate=rate)
        for choice, window in (("256:64", lambda n: 0.5 - 0.5 * np.cos(2 * np.pi * np.arange(n) / n)),
                               ("200:77:none", lambda n: np.ones(n))):
            out = os.path.join(work, "spectrogram")
            error = render(PROGRAM, ["data", "--data", path, "--spectrogram", choice], out)
            if error:
                failures.append(f"--spectrogram {choice}: {error}")
                continue
            samples = np.load(os.path.join(out, "input.npy"))
            length, hop = (int(x) for x in choice.split(":")[:2])
            frames = 1 + (len(samples) - length) // hop
            cut = np.stack([samples[m * hop:m * hop + length] for m in range(frames)])
            wanted = np.abs(np.fft.rfft(cut * window(length), axis=1))
            got = np.load(os.path.join(out, "spectrogram.npy"))
            if got.shape != wanted.shape or not np.allclose(got, wanted, rtol=0, atol=1e-12 * wanted.max()):
                failures.append(f"--spectrogram {choice}: spectrogram.npy {got.shape} is not |rfft| of the frames "
                                f"{wanted.shape}")
    if failures:
        print("\n".join(failures))
        return 1
    print("every data file's spectrum agrees with NumPy")
    return 0


if __name__ == "__main__":
    sys.exit(main())
