#!/usr/bin/env bash
# Runs a Windows program under Wine for the tests: wine-run.sh PREFIX PROGRAM [ARGUMENTS...]
# PREFIX is a private Wine prefix (in the build folder), created quietly on first use, once even when
# tests start in parallel. Wine's debug chatter is off; the ANSI code page is 1252. Windows that the programs create need a
# display: run the tests under `xvfb-run -a`.
#
# Wine links the prefix's user folders (Documents, Desktop, ...) into the home folder it runs under, so
# HOME is a folder beside the prefix, PREFIX.home, for every run: programs under test never reach the
# real user's files, also when Wine refreshes the prefix after an upgrade.
set -euo pipefail

export WINEPREFIX="$1"
shift
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
export HOME="$WINEPREFIX.home"
# Wine takes the ANSI code page from the Unix locale: the programs run as on a Western European system,
# in code page 1252, whatever the machine's own locale. English (United States) gives it, and so does
# the C locale where that one is not installed; both in UTF-8, so file names of every script pass.
if locale -a 2>/dev/null | grep -qix 'en_US.utf-\?8'; then
    export LC_ALL=en_US.UTF-8
else
    export LC_ALL=C.UTF-8
fi
export XDG_CONFIG_HOME="$HOME/.config"
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || wine=wine64

mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    if [ -e "$WINEPREFIX" ] && [ ! -d "$HOME" ]; then
        # A prefix made before its home was set aside may link into the real home: make it anew.
        wineserver -k >/dev/null 2>&1 || true
        rm -rf "$WINEPREFIX"
    fi
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        mkdir -p "$HOME/Documents"
        "$wine" wineboot --init >/dev/null 2>&1 || true
        wineserver -w || true
    fi
    if [ ! -f "$WINEPREFIX/.unmanaged-windows" ]; then
        # Xvfb runs no window manager: Wine draws its own window frames instead of waiting for one,
        # so boxes close at once and captions show in screenshots.
        "$wine" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1 || true
        wineserver -w || true
        touch "$WINEPREFIX/.unmanaged-windows"
    fi
) 9>"$WINEPREFIX.lock"

exec "$wine" "$@"
