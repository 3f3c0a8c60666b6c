#!/usr/bin/env bash
# The engine's reliability study at full size: for every model and error
# distribution, 1,000 series of 2,000 observations simulated from known
# parameters, each fitted from the engine's own starting values and from
# five others; then fGarch on the same series where it has the model (on
# the first of them only, if a third argument says how many).
# Writes the tables to build/reliability/.
#   scripts/reliability.sh [series per model] [observations] [series for fGarch]
source "$(dirname "$0")/common.sh"
setup
configure linux-x64
build linux-x64 >/dev/null
out="$ROOT/build/reliability"
mkdir -p "$out"
# fGarch runs whatever the study's verdict; the script fails if either
# table shows a failure of ours.
status=0
"$ROOT/build/linux-x64/bench/reliability" "$ROOT/dist/linux-x64" "${1:-1000}" "${2:-2000}" "$out" |
    tee "$out/volfit.md" || status=1
Rscript "$ROOT/bench/reliability_fgarch.R" "$out" ${3:+"$3"}
octave-cli --no-gui --norc --no-history "$ROOT/bench/reliability_fgarch.m" "$ROOT/dist/octave" "$out" |
    tee "$out/fgarch.md" || status=1
exit $status
