#!/usr/bin/env bash
# Every source of the engine and the toolkit includes
# engine/NoFloatContraction.h before anything else: a pragma after an
# include would leave the inline code of that header free to fuse.
# Usage: contraction_header_first.sh SOURCE_DIR
set -euo pipefail
cd "$1"
bad=0
count=0
while IFS= read -r -d '' file; do
    count=$((count + 1))
    first=$(grep -m1 -E '^[[:space:]]*#[[:space:]]*(include|pragma|if|define)' "$file" || true)
    if [[ "$first" != '#include "engine/NoFloatContraction.h"'* ]]; then
        echo "FAIL: $file starts with '$first'"
        bad=1
    fi
done < <(find engine toolkit -name '*.cpp' -print0)
[ "$count" -gt 0 ] || { echo "FAIL: no sources found in $PWD"; exit 1; }
[ "$bad" -eq 0 ] && echo "all $count sources include the header first"
exit "$bad"
