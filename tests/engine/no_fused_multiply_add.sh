#!/usr/bin/env bash
# The engine's and the toolkit's results are defined by separately rounded
# operations: no object of theirs may hold a fused multiply-add instruction
# (x86; elsewhere, and without objdump, this says so and passes as skipped).
# Usage: no_fused_multiply_add.sh OBJECT...
set -euo pipefail
case $(uname -m) in
x86_64 | i?86) ;;
*) echo "skipped: fused instructions are counted on x86 only"; exit 77 ;;
esac
command -v objdump >/dev/null || { echo "skipped: objdump not found"; exit 77; }
[ "$#" -gt 0 ] || { echo "FAIL: no objects given"; exit 1; }
failed=0
for object in "$@"; do
    fused=$(objdump -d "$object" | grep -cE '\svf(n)?m(add|sub)') || true
    if [ "$fused" -ne 0 ]; then
        echo "FAIL: $(basename "$object") holds $fused fused multiply-add instructions"
        failed=1
    fi
done
[ "$failed" -ne 0 ] || echo "no fused multiply-add instruction in $# objects"
exit "$failed"
