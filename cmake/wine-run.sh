#!/usr/bin/env bash
# Runs a Windows program under Wine for the tests: wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
# PREFIX is a private Wine prefix (in the build folder), created quietly on first use, once even when
# tests start in parallel. Wine's debug chatter is off. Windows that the programs create need a
# display: run the tests under `xvfb-run -a`.
set -euo pipefail

export WINEPREFIX="$1"
shift
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine64

mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        "$wine" wineboot --init >/dev/null 2>&1 || true
        wineserver -w || true
    fi
) 9>"$WINEPREFIX.lock"

exec "$wine" "$@"
