#!/usr/bin/env bash
# Runs the benchmarks and regenerates bench/README.md: every module through
# mexFunction against its floors, linvarfilter in Octave against the
# m-code loop and the filter() formulation, and volfit against R's tseries
# and fGarch on the DEM/GBP returns, with the rolling re-fits.
source "$(dirname "$0")/common.sh"
setup
configure linux-x64
build linux-x64 >/dev/null
out="$ROOT/build/linux-x64/bench"
"$out/module_bench" "$ROOT/dist/linux-x64" "$out/callfloor.mexa64" --table="$out/modules.md" \
    --benchmark_min_time=0.5 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
octave-cli --no-gui --norc --no-history "$ROOT/bench/octave_bench.m" "$ROOT/dist/octave" 100000 "$out/octave.md"
# volfit and the peers, in the same run.
data="$ROOT/examples/data/dem-gbp-returns.csv"
Rscript "$ROOT/bench/peers_speed.R" "$data" 5 > "$out/peers_speed.txt"
octave-cli --no-gui --norc --no-history "$ROOT/bench/volfit_speed.m" "$ROOT/dist/octave" "$data" \
    "$out/peers_speed.txt" 50 "$out/volfit.md"
# volfit against the build of an earlier commit, each result to the bit
# (the table says which differ: GJR-t and APARCH do by design since
# 9e5853f, and the script's status says so too).
"$ROOT/bench/volfit_against.sh" 9e5853f 3 "$out/against.md" || true
# The rolling backtest and the bootstrap, fGarch's time per fit
# from the same run.
octave-cli --no-gui --norc --no-history "$ROOT/bench/forecast_speed.m" "$ROOT/dist/octave" "$data" \
    "$out/peers_speed.txt" 1000 500 "$out/forecast.md"
# Multivariate fits: the joint fit of four indices beside its likelihood in
# m-code, the two-step DCC of the 29 Dow stocks and of 50 simulated series.
octave-cli --no-gui --norc --no-history "$ROOT/bench/mv_speed.m" "$ROOT/dist/octave" \
    "$ROOT/examples/data/eu-stock-markets.csv" "$ROOT/examples/data/dow29-returns.csv" 3 "$out/mv.md"
# Many series: serial, on both cores, and through Slurm on a one-node
# cluster started for the run.
"$ROOT/tests/slurm/run.sh" "$ROOT/dist/octave" "$out" octave-cli --no-gui --norc --no-history \
    "$ROOT/bench/batch_speed.m" "$ROOT/dist/octave" "$out" 1000 slurm "$out/batch.md"

cpu=$(sed -n 's/^model name[[:space:]]*: //p; T; q' /proc/cpuinfo)
{
    cat "$ROOT/bench/notes.md"
    echo
    echo "## Results"
    echo
    echo "Measured on $(date -u '+%Y-%m-%d'): $cpu, $(nproc) cores, $(uname -sr);"
    echo "g++ $(g++ -dumpfullversion), -O2 -ffp-contract=off; $(octave-cli --version | sed -n 1p)."
    echo
    cat "$out/modules.md"
    echo
    cat "$out/octave.md"
    echo
    echo "R $(Rscript -e 'cat(R.version$major, R.version$minor, sep = ".")'), fGarch" \
         "$(Rscript -e 'cat(format(packageVersion("fGarch")))'), tseries $(Rscript -e 'cat(format(packageVersion("tseries")))')."
    echo
    cat "$out/volfit.md"
    echo
    cat "$ROOT/bench/against.md"
    echo
    cat "$out/against.md"
    echo
    cat "$out/forecast.md"
    echo
    cat "$out/mv.md"
    echo
    cat "$out/batch.md"
    echo
    cat "$ROOT/bench/cluster.md"
} > "$ROOT/bench/README.md"
echo "bench/README.md written"
