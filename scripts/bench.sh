#!/usr/bin/env bash
# Runs the benchmarks and regenerates bench/README.md: every module through
# mexFunction against its floors, and linvarfilter in Octave against the
# m-code loop and the filter() formulation.
source "$(dirname "$0")/common.sh"
setup
configure linux-x64
build linux-x64 >/dev/null
out="$ROOT/build/linux-x64/bench"
"$out/module_bench" "$ROOT/dist/linux-x64" "$out/callfloor.mexa64" --table="$out/modules.md" \
    --benchmark_min_time=0.5 --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
octave-cli --no-gui --norc --no-history "$ROOT/bench/octave_bench.m" "$ROOT/dist/octave" 100000 "$out/octave.md"

cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
{
    cat "$ROOT/bench/notes.md"
    echo
    echo "## Results"
    echo
    echo "Measured on $(date -u '+%Y-%m-%d'): $cpu, $(nproc) cores, $(uname -sr);"
    echo "g++ $(g++ -dumpfullversion), -O2 -ffp-contract=off; $(octave-cli --version | head -n 1)."
    echo
    cat "$out/modules.md"
    echo
    cat "$out/octave.md"
} > "$ROOT/bench/README.md"
echo "bench/README.md written"
