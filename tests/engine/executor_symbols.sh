#!/usr/bin/env bash
# The executors compiled for AVX2 and AVX-512 must share no code with the
# rest of the program: a weak symbol (an inline function or a template
# instantiated there, say from a standard header) that another object also
# defines would leave the linker free to pick the AVX copy for every caller,
# which then faults on a processor without those instructions.
# Usage: executor_symbols.sh OBJECT... (the engine library's objects)
set -euo pipefail
command -v nm >/dev/null || { echo "skipped: nm is not installed"; exit 77; }
checked=0
failed=0
for object in "$@"; do
    case $(basename "$object") in
    PlanExecutorAvx2.* | PlanExecutorAvx512.*) ;;
    *) continue ;;
    esac
    checked=$((checked + 1))
    # W/w/V/v: weak symbols and objects; u: unique globals; i: indirect functions.
    weak=$(nm -C --defined-only "$object" | awk '$2 ~ /^[WwVvui]$/' || true)
    if [ -n "$weak" ]; then
        echo "FAIL: $(basename "$object") defines weak symbols another object may also define:"
        echo "$weak"
        failed=1
    fi
done
[ "$checked" -eq 2 ] || { echo "FAIL: expected the AVX2 and AVX-512 executors' objects, found $checked"; exit 1; }
[ "$failed" -eq 0 ] && echo "the AVX2 and AVX-512 executors define no weak symbols"
exit "$failed"
