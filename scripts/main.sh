#!/usr/bin/env bash
# Builds every target and runs the main job: a GARCH(1,1) estimation by
# maximum likelihood on the daily DEM/GBP returns in GNU Octave, through the
# modules of dist/octave, printed beside the published benchmark, with a
# plot of the returns and the fitted volatility in build/garch_dem.png.
source "$(dirname "$0")/common.sh"
setup
for t in "${TARGETS[@]}"; do
    configure "$t"
    build "$t" >/dev/null
done
# Octave's gnuplot toolkit reports an ignored exception while exiting; the
# line is noise, not a failure of the job.
octave-cli --no-gui --norc --no-history "$ROOT/examples/garch_dem.m" "$ROOT/dist/octave" \
    "$ROOT/examples/data/dem-gbp-returns.csv" "$ROOT/build/garch_dem.png" \
    2> >(grep -v "ignoring const execution_exception" >&2)
