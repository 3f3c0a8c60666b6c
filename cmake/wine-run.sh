#!/usr/bin/env bash
# Runs a Windows program under wine64 with a throwaway prefix inside the
# build tree and wine's own messages off.  The first start sets the prefix
# up, which takes a while.
set -e
export WINEPREFIX=${WINEPREFIX:?set WINEPREFIX to a folder for wine}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)
exec "$wine" "$@"
