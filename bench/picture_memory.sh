#!/usr/bin/env bash
# Peak memory of the photo demo on large square pictures: the program renders
# a random grey PGM picture of each side under /usr/bin/time -v, and the table
# gives its peak resident set beside the complex matrix it transforms
# (side * side * 16 bytes). Builds nothing.
#
# Usage: bench/picture_memory.sh [PROGRAM] [--doc FILE] [--setup TEXT]
#   PROGRAM       the demo program (default build/app/FFT_Demo_KEP)
#   --doc FILE    also write the table into FILE between the picture memory markers
#   --setup TEXT  a sentence on what was measured, put above the table
# Settings (environment):
#   PICTURE_SIDES   the sides to measure (default "1024 2048 4096")
# MB are 10^6 bytes; the peak is /usr/bin/time's "Maximum resident set size".
set -euo pipefail
cd "$(dirname "$0")/.."

program=build/app/FFT_Demo_KEP
doc=""
setup=""
while [ $# -gt 0 ]; do
    case "$1" in
    --doc) doc=$2; shift 2 ;;
    --setup) setup=$2; shift 2 ;;
    *) program=$1; shift ;;
    esac
done
sides=${PICTURE_SIDES:-1024 2048 4096}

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

model=$(awk -F': *' '/^model name/ {print $2; exit}' /proc/cpuinfo 2>/dev/null || true)
table="Measured $(date -u '+%Y-%m-%d %H:%M UTC') on ${model:-this machine} ($(nproc) CPUs): \`$program\`."
[ -z "$setup" ] || table+=" $setup"
table+=$'\n\n'
table+="| side | complex matrix (MB) | peak RSS (MB) | peak / matrix |"$'\n'
table+="| ---: | ---: | ---: | ---: |"$'\n'
for n in $sides; do
    # A binary PGM of random grey bytes: the size, not the content, sets the memory.
    picture="$work/grey-$n.pgm"
    { printf 'P5\n%d %d\n255\n' "$n" "$n"; head -c $((n * n)) /dev/urandom; } >"$picture"
    mkdir -p "$work/out-$n"
    if ! QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o "$work/time-$n.txt" \
        "$program" --render photo --photo "$picture" --out "$work/out-$n" >"$work/run-$n.txt" 2>&1; then
        echo "The run on a $n x $n picture failed:" >&2
        cat "$work/run-$n.txt" "$work/time-$n.txt" >&2
        exit 1
    fi
    peak_kib=$(awk -F': *' '/Maximum resident set size/ {print $2}' "$work/time-$n.txt")
    table+=$(python3 -c '
import sys
n, kib = int(sys.argv[1]), int(sys.argv[2])
matrix = n * n * 16 / 1e6
peak = kib * 1024 / 1e6
print(f"| {n} | {matrix:.0f} | {peak:.0f} | {peak / matrix:.2f} |")' "$n" "$peak_kib")$'\n'
    rm -f "$picture"
    rm -rf "$work/out-$n"
done

echo -n "$table"

[ -z "$doc" ] || python3 bench/doc_table.py "$doc" "picture memory" "$table"
