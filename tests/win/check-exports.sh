#!/usr/bin/env bash
# Kalvet.api must export exactly one function, PlugInMain.
set -euo pipefail
library="$1"
exports=$(x86_64-w64-mingw32-objdump -p "$library" | awk '
    /\[Ordinal\/Name Pointer\] Table/ { table = 1; next }
    table && /^[ \t]*\[ *[0-9]+\]/ { print $NF; next }
    table && NF == 0 { table = 0 }')
echo "exports of $library:"
echo "$exports"
[ "$exports" = "PlugInMain" ]
