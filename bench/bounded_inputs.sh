#!/usr/bin/env bash
# Time and peak memory of the largest work each bounded input may ask for:
# signal recipes at their limits (terms, size), a mask far larger than its
# run (refused from its header), and XBM pictures at and beyond their limit.
# Each case runs the program under /usr/bin/time -v; refused cases are
# expected to fail (exit 1 or 2) and are timed all the same. Builds nothing.
#
# Usage: bench/bounded_inputs.sh [PROGRAM] [--doc FILE]
#   PROGRAM     the demo program (default build/app/FFT_Demo_KEP)
#   --doc FILE  also write the table into FILE between the bounded inputs markers
# MB are 10^6 bytes; the peak is /usr/bin/time's "Maximum resident set size".
set -euo pipefail
cd "$(dirname "$0")/.."

program=build/app/FFT_Demo_KEP
doc=""
while [ $# -gt 0 ]; do
    case "$1" in
    --doc) doc=$2; shift 2 ;;
    *) program=$1; shift ;;
    esac
done
if [ ! -x "$program" ]; then
    echo "No program at $program: build the FFT_Demo_KEP target first." >&2
    exit 1
fi
if [ ! -x /usr/bin/time ]; then
    echo "/usr/bin/time is missing (Debian package: time)." >&2
    exit 1
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp vobix.bmp "$work/"

# The inputs: recipes of the most terms the generator takes, a mask and XBM pictures.
max_terms=$(sed -n 's/^constexpr int cMaxSignalTerms = \([0-9]*\);/\1/p' app/core/signals/SignalRecipe.h)
recipe() { python3 -c 'import sys; print("+".join(sys.argv[1] % i for i in range(int(sys.argv[2]))))' "$1" "$max_terms"; }
python3 - "$work" <<'EOF'
import struct, sys, zlib
work = sys.argv[1]
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
# A 16384 x 4096 16-bit grey PNG of white: half a megabyte on the disk, 128 MiB decoded.
row = b"\0" + b"\xff" * (16384 * 2)
idat = zlib.compress(row * 4096, 9)
open(f"{work}/mask-16384x4096.png", "wb").write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 16384, 4096, 16, 0, 0, 0, 0))
                                              + chunk(b"IDAT", idat) + chunk(b"IEND", b""))
def xbm(w, h, n):
    return (b"#define m_width %d\n#define m_height %d\nstatic char m_bits[] = {\n" % (w, h)
            + b",".join(b"0x%02x" % (i * 7 & 255) for i in range(n)) + b"};\n")
open(f"{work}/xbm-4096.xbm", "wb").write(xbm(4096, 4096, 512 * 4096))
open(f"{work}/xbm-20000.xbm", "wb").write(xbm(20000, 20000, 16))
EOF

cases=(
    "$max_terms gratings, 4096 x 4096|--render signal --size 4096 --signal $(recipe 'grating:kx=%d.37,ky=-21.71,amp=0.01')"
    "$max_terms turned squares, 4096 x 4096|--render signal --size 4096 --signal $(recipe 'square:side=3000,angle=%d')"
    "$max_terms blobs, 4096 x 4096|--render signal --size 4096 --signal $(recipe 'blob:sigma=%d5')"
    "a recipe of 130,000 characters (refused)|--render signal --signal impulse$(python3 -c 'print("+impulse" * 16250)')"
    "a 16384 x 4096 mask on a 256 x 256 run (refused)|--render square --mask $work/mask-16384x4096.png"
    "a 4096 x 4096 XBM picture|--render photo --photo $work/xbm-4096.xbm"
    "a 20000 x 20000 XBM picture (refused)|--render photo --photo $work/xbm-20000.xbm"
)
model=$(awk -F': *' '/^model name/ {print $2; exit}' /proc/cpuinfo 2>/dev/null || true)
table="Measured $(date -u '+%Y-%m-%d %H:%M UTC') on ${model:-this machine} ($(nproc) CPUs): \`$program\`, one run each."$'\n\n'
table+="| input | exit code | time (s) | peak RSS (MB) |"$'\n'
table+="| --- | ---: | ---: | ---: |"$'\n'
i=0
for entry in "${cases[@]}"; do
    name=${entry%%|*}
    read -r -a arguments <<<"${entry#*|}"
    i=$((i + 1))
    status=0
    (cd "$work" && QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o "time-$i.txt" \
        "$OLDPWD/$program" "${arguments[@]}" --out "out-$i" >"run-$i.txt" 2>&1) || status=$?
    seconds=$(sed -n 's/.*Elapsed (wall clock).*): //p' "$work/time-$i.txt" |
        awk '{n = split($1, p, ":"); s = 0; for (k = 1; k <= n; ++k) s = s * 60 + p[k]; print s}')
    peak_kib=$(awk -F': *' '/Maximum resident set size/ {print $2}' "$work/time-$i.txt")
    exit_code=$(awk -F': *' '/Exit status/ {print $2}' "$work/time-$i.txt")
    table+=$(python3 -c 'import sys; print(f"| {sys.argv[1]} | {sys.argv[2]} | {float(sys.argv[3]):.2f} | {int(sys.argv[4]) * 1024 / 1e6:.0f} |")' \
        "$name" "${exit_code:-$status}" "$seconds" "$peak_kib")$'\n'
    rm -rf "$work/out-$i"
done
echo -n "$table"

[ -z "$doc" ] || python3 bench/doc_table.py "$doc" "bounded inputs" "$table"
