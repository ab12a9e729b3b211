#!/usr/bin/env python3
"""`--render photo --photo COLOUR --channels rgb --save-data` against NumPy,
channel by channel: input.npy[c] is the channel's bytes of the centred square,
spectrum.npy[c] its fft2 (centred with --reorder), filtered.npy[c]
numpy.fft.ifft2(mask * numpy.fft.fft2(channel)).real with mask.npy, and
filtered.ppm's channel c those values rounded and clamped (within one grey
level), difference.ppm 128 + (input - filtered) / 2; with --channel, output.pgm
is the spectrum of that channel, as a grey run of that channel writes it.
Found noise is taken from every channel: each channel's grating is gone.

Usage: colour_channels_match_numpy.py FFT_Demo_KEP
Exit 77 (skipped) when NumPy is missing."""
import os
import subprocess
import sys
import tempfile

from render_data import np, read_pgm, render, reorder

PROGRAM = sys.argv[1]
failures = []


def check(condition, what):
    if not condition:
        failures.append(what)


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, width, height, top, pixels = data.split(maxsplit=4)
    assert magic == b"P6" and top == b"255", path
    return np.frombuffer(pixels, dtype=np.uint8).reshape(int(height), int(width), 3)


def write_ppm(path, rgb):
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n255\n" % (rgb.shape[1], rgb.shape[0]))
        f.write(rgb.astype(np.uint8).tobytes())


def colour_picture(width, height):
    """Each channel its own grating on its own ramp: a picture no channel explains."""
    y, x = np.mgrid[0:height, 0:width]
    red = 120 + 70 * np.cos(2 * np.pi * (6.3 * x / width + 2.2 * y / height)) + 0.2 * x
    green = 100 + 60 * np.cos(2 * np.pi * (-3.7 * x / width + 9.4 * y / height) + 1) + 0.3 * y
    blue = 90 + 50 * np.cos(2 * np.pi * 11 * x / width) + 0.25 * (x + y)
    return np.clip(np.round(np.stack([red, green, blue], -1)), 0, 255).astype(np.uint8)


def centred_square(rgb):
    """The largest centred square, as the program cuts it (96 of 128 x 96: columns 16..111)."""
    h, w = rgb.shape[:2]
    n = min(h, w)
    top, left = (h - n) // 2, (w - n) // 2
    return rgb[top:top + n, left:left + n]


def main():
    with tempfile.TemporaryDirectory() as work:
        picture = os.path.join(work, "colour.ppm")
        rgb = colour_picture(128, 96)
        write_ppm(picture, rgb)
        square = centred_square(rgb).astype(np.float64)
        for filter_args, reordered in ((["--filter", "lowpass:9", "--edge", "gauss"], True),
                                       (["--filter", "bandstop:5:13"], False)):
            out = os.path.join(work, "out")
            args = ["photo", "--photo", picture, "--channels", "rgb", "--channel", "green"] + filter_args
            if reordered:
                args.append("--reorder")
            error = render(PROGRAM, args, out)
            if error:
                failures.append(f"{' '.join(args)}: {error}")
                continue
            what = " ".join(filter_args)
            inputs = np.load(os.path.join(out, "input.npy"))
            spectra = np.load(os.path.join(out, "spectrum.npy"))
            filtered = np.load(os.path.join(out, "filtered.npy"))
            mask = np.load(os.path.join(out, "mask.npy"))
            check(inputs.shape == (3, 96, 96) and spectra.shape == (3, 96, 96) and filtered.shape == (3, 96, 96),
                  f"{what}: shapes {inputs.shape} {spectra.shape} {filtered.shape}")
            filtered_ppm = read_ppm(os.path.join(out, "filtered.ppm")).astype(int)
            difference_ppm = read_ppm(os.path.join(out, "difference.ppm")).astype(int)
            check(np.array_equal(read_ppm(os.path.join(out, "input.ppm")), square.astype(np.uint8)),
                  f"{what}: input.ppm is not the centred square")
            for c, name in enumerate(("red", "green", "blue")):
                channel = square[:, :, c]
                check(np.array_equal(inputs[c], channel), f"{what}: input.npy[{name}]")
                expected = np.fft.fft2(channel)
                if reordered:
                    expected = reorder(expected)
                check(np.allclose(spectra[c], expected, rtol=0, atol=1e-9 * np.abs(expected).max()),
                      f"{what}: spectrum.npy[{name}] is not fft2 of the channel")
                wanted = np.fft.ifft2(mask * np.fft.fft2(channel)).real
                check(np.allclose(filtered[c], wanted, rtol=0, atol=1e-9 * 255),
                      f"{what}: filtered.npy[{name}] is not ifft2(mask * fft2(channel))")
                rounded = np.clip(np.round(wanted), 0, 255)
                check(np.abs(filtered_ppm[:, :, c] - rounded).max() <= 1,
                      f"{what}: filtered.ppm's {name} is more than a grey level off")
                removed = np.clip(np.round(128 + (channel - wanted) / 2), 0, 255)
                check(np.abs(difference_ppm[:, :, c] - removed).max() <= 1,
                      f"{what}: difference.ppm's {name} is more than a grey level off")
            # The spectrum shown is the green channel's, as a grey run of the green channel shows it.
            alone = os.path.join(work, "alone")
            error = render(PROGRAM, ["photo", "--photo", picture, "--channel", "green"] + filter_args +
                           (["--reorder"] if reordered else []), alone)
            check(error is None and np.array_equal(read_pgm(os.path.join(out, "output.pgm")),
                                                   read_pgm(os.path.join(alone, "output.pgm"))),
                  f"{what}: output.pgm is not the green channel's spectrum ({error})")
            subprocess.run(["rm", "-rf", out, alone], check=True)

        # Found noise: each channel's own grating is fitted and taken off it.
        out = os.path.join(work, "noise")
        error = render(PROGRAM, ["photo", "--photo", picture, "--channels", "rgb", "--find-noise"], out)
        if error:
            failures.append(f"--find-noise: {error}")
        else:
            cleaned = np.load(os.path.join(out, "filtered.npy"))
            for c, name in enumerate(("red", "green", "blue")):
                before = np.abs(np.fft.fft2(square[:, :, c] - square[:, :, c].mean()))
                after = np.abs(np.fft.fft2(cleaned[c] - cleaned[c].mean()))
                peak = np.unravel_index(np.argmax(before), before.shape)
                check(after[peak] < 0.05 * before[peak],
                      f"--find-noise: {name}'s grating left {after[peak] / before[peak]:.3f} of its peak")
    if failures:
        print("\n".join(failures))
        return 1
    print("every channel agrees with NumPy")
    return 0


if __name__ == "__main__":
    sys.exit(main())
