#!/usr/bin/env bash
# Builds every target and runs the main job: the GARCH(1,1) accuracy
# benchmark on the daily DEM/GBP returns in GNU Octave, fitted by volfit
# through the modules of dist/octave and printed beside the published
# figures, with a plot of the fit in build/garch_dem.png.
source "$(dirname "$0")/common.sh"
setup
for t in "${TARGETS[@]}"; do
    configure "$t"
    build "$t" >/dev/null
done
# Octave's gnuplot toolkit reports an ignored exception while exiting; the
# line is noise, not a failure of the job.
octave-cli --no-gui --norc --no-history \
    --eval "warning('off', 'Octave:gnuplot-graphics'); addpath('$ROOT/dist/octave', '$ROOT/examples'); [~, ok] = garch_dem('$ROOT/build/garch_dem.png'); exit(~ok)" \
    2> >(grep -v "ignoring const execution_exception" >&2)
