#!/usr/bin/env bash
# Peak memory of the photo demo on large square pictures: the program renders
# a random grey PGM picture of each side under /usr/bin/time -v, once per set
# of options (the data, a filter, a transform back, a window, an annotated
# colour picture), and the table gives its peak resident set beside the
# complex matrix it transforms (side * side * 16 bytes). The goal: at most
# twice the matrix for every set. Builds nothing.
#
# Usage: bench/picture_memory.sh [PROGRAM] [--doc FILE] [--setup TEXT]
#   PROGRAM       the demo program (default build/app/FFT_Demo_KEP)
#   --doc FILE    also write the table into FILE between the picture memory markers
#   --setup TEXT  a sentence on what was measured, put above the table
# Settings (environment):
#   PICTURE_SIDES   the sides to measure (default "1024 2048 4096")
#   PICTURE_OPTIONS the option sets, separated by "|" (default: the list below)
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
default_options="|--save-data|--filter lowpass:100 --save-data|--invfft --save-data"
default_options+="|--window hann --filter lowpass:100 --save-data|--colormap viridis --annotate --filter lowpass:100"
default_options+="|--find-noise --save-data|--find-noise notch --save-data"
IFS='|' read -r -a option_sets <<<"${PICTURE_OPTIONS-$default_options}"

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
table+="| side | options | complex matrix (MB) | peak RSS (MB) | peak / matrix |"$'\n'
table+="| ---: | --- | ---: | ---: | ---: |"$'\n'
for n in $sides; do
    # A binary PGM of random grey bytes: the size, not the content, sets the memory.
    picture="$work/grey-$n.pgm"
    { printf 'P5\n%d %d\n255\n' "$n" "$n"; head -c $((n * n)) /dev/urandom; } >"$picture"
    for options in "${option_sets[@]}"; do
        rm -rf "$work/out"
        mkdir -p "$work/out"
        # shellcheck disable=SC2086 # an option set is words
        if ! QT_QPA_PLATFORM=offscreen /usr/bin/time -v -o "$work/time.txt" \
            "$program" --render photo --photo "$picture" --out "$work/out" $options >"$work/run.txt" 2>&1; then
            echo "The run on a $n x $n picture with \"$options\" failed:" >&2
            cat "$work/run.txt" "$work/time.txt" >&2
            exit 1
        fi
        peak_kib=$(awk -F': *' '/Maximum resident set size/ {print $2}' "$work/time.txt")
        table+=$(python3 -c '
import sys
n, kib, options = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
matrix = n * n * 16 / 1e6
peak = kib * 1024 / 1e6
shown = f"`{options}`" if options else "(none)"
print(f"| {n} | {shown} | {matrix:.0f} | {peak:.0f} | {peak / matrix:.2f} |")' "$n" "$peak_kib" "$options")$'\n'
    done
    rm -f "$picture"
done
rm -rf "$work/out"

echo -n "$table"

[ -z "$doc" ] || python3 bench/doc_table.py "$doc" "picture memory" "$table"
