#!/usr/bin/env bash
# The standard errors' coverage at full size: for each model, 1,000 series
# of 2,000 observations simulated from known parameters and fitted, the
# share of 95% intervals (Hessian and robust) that hold the true values.
# Writes build/coverage/coverage.md.
#   scripts/coverage.sh [series per model] [observations]
source "$(dirname "$0")/common.sh"
setup
configure linux-x64
build linux-x64 >/dev/null
out="$ROOT/build/coverage"
mkdir -p "$out"
octave-cli --no-gui --norc --no-history "$ROOT/bench/coverage.m" "$ROOT/dist/octave" "${1:-1000}" "${2:-2000}" |
    tee "$out/coverage.md"
