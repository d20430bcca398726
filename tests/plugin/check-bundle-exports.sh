#!/usr/bin/env bash
# The bundle's executable must export exactly one symbol, AcroPluginMain: everything else of the
# plug-in is its own, and a symbol it exported could bind to or clash with another module's.
set -euo pipefail
executable="$1"
exports=$(nm -D --defined-only "$executable" | awk '{ print $NF }')
echo "exports of $executable:"
echo "$exports"
[ "$exports" = "AcroPluginMain" ]
