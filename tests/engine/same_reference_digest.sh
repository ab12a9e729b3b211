#!/usr/bin/env bash
# Two builds of the engine (another compiler, other flags) compute the literal
# algorithm and the real transforms to the same bits, and each its fast
# engine to the literal's.
# Usage: same_reference_digest.sh PROBE OTHER_PROBE
set -euo pipefail
# Both digests of a probe: the literal algorithm's and the real transforms'.
digest() {
    local output
    output=$("$1") || { echo "FAIL: $1 failed: $output" >&2; exit 1; }
    sed -n 's/^\(reference\|real\) digest //p' <<<"$output" | tr '\n' ' '
}
ours=$(digest "$1")
theirs=$(digest "$2")
[ -n "$ours" ] && [ -n "$theirs" ] || { echo "FAIL: a probe printed no digest"; exit 1; }
echo "this build: $ours; the other: $theirs"
[ "$ours" = "$theirs" ] || { echo "FAIL: the literal algorithm's bits differ between the builds"; exit 1; }
