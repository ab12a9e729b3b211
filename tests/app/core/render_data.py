"""What the NumPy comparisons of `--render ... --save-data` share: NumPy
(exit 77, skipped, without it), the program's run into a folder, the
spectrum's centring and grey PGM files."""
import subprocess
import sys

try:
    import numpy as np
except ImportError:
    print("skipped: NumPy is missing (Debian package python3-numpy)")
    sys.exit(77)


def render(program, arguments, out):
    """Runs `program --render ARGUMENTS --save-data --out OUT`; an error text, or None."""
    run = subprocess.run([program, "--render"] + arguments + ["--save-data", "--out", out],
                         capture_output=True, text=True)
    return None if run.returncode == 0 else f"exit {run.returncode}: {run.stderr.strip()}"


def reorder(values):
    """What Reorder1D / Reorder2D do: the block of the first 2 * (N div 2)
    entries each way rolled by N div 2 (its own inverse); an odd last row
    and column stay."""
    out = values.copy()
    half = values.shape[0] // 2
    block = (slice(0, 2 * half),) * values.ndim
    out[block] = np.roll(values[block], (half,) * values.ndim, axis=tuple(range(values.ndim)))
    return out


def read_pgm(path):
    with open(path, "rb") as f:
        data = f.read()
    magic, width, height, top, pixels = data.split(maxsplit=4)
    assert magic == b"P5" and top == b"255"
    return np.frombuffer(pixels, dtype=np.uint8).reshape(int(height), int(width))


def write_pgm(path, grey):
    with open(path, "wb") as f:
        f.write(b"P5\n%d %d\n255\n" % (grey.shape[1], grey.shape[0]))
        f.write(grey.astype(np.uint8).tobytes())
