#!/usr/bin/env bash
# Our exp, log and pow against GNU MPFR at full size: 10^9 arguments per
# function (half over the models' ranges, half over all bit patterns), in
# chunks of 10^7 with seeds of their own, spread over the machine's cores;
# then the hard cases and the special values.  Prints each chunk's counts
# and a total; exits 1 on any mismatch.
#   scripts/crmath_check.sh [arguments per function]   (default 1000000000)
source "$(dirname "$0")/common.sh"
setup
configure linux-x64
build linux-x64 >/dev/null
check="$ROOT/build/linux-x64/tests/crmath_check"
total=${1:-1000000000}
chunk=10000000
[ "$total" -lt $((2 * chunk)) ] && chunk=$((total / 2))
chunks=$((total / (2 * chunk)))  # each chunk runs `chunk` arguments twice: ranges, all bit patterns
out="$ROOT/build/crmath_check"
mkdir -p "$out"
start=$(date +%s)
for f in exp log pow; do
    seq 1 "$chunks" | xargs -P "$JOBS" -I{} sh -c "'$check' $chunk \$((1000 + {})) '' $f > '$out/$f.{}.txt' 2>&1"
done
"$check" 0 1 "$ROOT/tests/data" > "$out/hard.txt" 2>&1 || true
cat "$out/hard.txt"
awk -v chunks="$chunks" -v secs=$(($(date +%s) - start)) '
    / arguments / { n[$1] += $(NF - 3); bad[$1] += $(NF - 1) }
    END {
        for (f in n) { printf "%s: %d arguments, %d mismatches\n", f, n[f], bad[f]; all += bad[f] }
        printf "%d seconds; %s\n", secs, all ? "MISMATCHES FOUND" : "no mismatches"
        exit all ? 1 : 0
    }' "$out"/*.txt
