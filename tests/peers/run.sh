#!/usr/bin/env bash
# The peer packages' fits (R: tseries, fGarch), then volfit against them;
# fGarch's forecasts, then volforecast against them; voldist against
# fGarch's skewed distributions; the distributions'
# tails against mpmath in 40 digits (the normal inverse Gaussian's and the
# generalised hyperbolic skewed t's from slow_tails.txt, which
# dist_tails.py writes in minutes).
#   run.sh <module dir> <dem-gbp-returns.csv> <eu-stock-markets.csv> <scratch dir>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
Rscript "$here/peers.R" "$2" "$3" > "$4/peers.txt"
octave-cli --no-gui --norc --no-history "$here/test_peers.m" "$1" "$2" "$3" "$4/peers.txt"
Rscript "$here/fgarch_predict.R" "$2" > "$4/predict.txt"
octave-cli --no-gui --norc --no-history "$here/test_predict.m" "$1" "$2" "$4/predict.txt"
python3 "$here/dist_tails.py" > "$4/tails.txt"
cat "$here/slow_tails.txt" >> "$4/tails.txt"
octave-cli --no-gui --norc --no-history "$here/test_dist_tails.m" "$1" "$4/tails.txt"
Rscript "$here/fgarch_dist.R" > "$4/fgarch_dist.txt"
octave-cli --no-gui --norc --no-history "$here/test_fgarch_dist.m" "$1" "$4/fgarch_dist.txt"
