#!/usr/bin/env bash
# Builds every target and runs the main job: the GARCH(1,1) variance of the
# daily DEM/GBP returns, filtered through the linvarfilter module.
source "$(dirname "$0")/common.sh"
setup
for t in linux-x86 linux-x64; do
    configure "$t"
    build "$t" >/dev/null
done
"$ROOT/build/linux-x64/examples/garch_dem" "$ROOT/dist/linux-x64" "$ROOT/examples/data/dem-gbp-returns.csv"
