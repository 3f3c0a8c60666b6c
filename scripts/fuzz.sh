#!/usr/bin/env bash
# A longer fuzz run than the tests make: every module's mexFunction under
# AddressSanitizer and UndefinedBehaviorSanitizer, one module at a time, for
# the given number of seconds in all (default 3600).  First each module of
# the registry is called until it has had its calls (10^6 an hour, in
# proportion for other lengths), so that a module whose calls are slow gets
# them too; the time left is then shared equally.  The corpus is shared and
# kept in build/address-sanitizer/corpus.  Prints each module's calls at the
# end; a finding stops the run.
#   scripts/fuzz.sh [seconds]
source "$(dirname "$0")/common.sh"
setup
sanitizer address
cd "$ROOT/build/address-sanitizer/tests"
./fuzz_seeds seeds corpus
modules=($(sed -n 's/^\([a-z][a-z0-9_]*\).*/\1/p' "$ROOT/modules.list"))
total=${1:-3600}
target=$((1000000 * total / 3600))
log=$(mktemp)
trap 'rm -f "$log"' EXIT
started=$(date +%s)

# fuzz MODULE [libFuzzer options...]
fuzz() {
    VOLK_FUZZ_MODULE=$1 ./fuzz_modules corpus seeds "${@:2}" -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 2> >(tee -a "$log" | grep -E "^(Done|==|SUMMARY)" >&2)
}
# The calls MODULE has had so far (each run reports its own at exit).
calls() {
    awk -v m="$1" '$1 == m && $3 == "calls," { s += $2 } END { print s + 0 }' "$log"
}

for m in "${modules[@]}"; do
    # Inputs the harness skips as long-running count as runs but are not
    # calls: ask for a quarter more runs than calls are missing.
    while (($(calls "$m") < target)); do
        missing=$((target - $(calls "$m")))
        fuzz "$m" -runs=$((missing + missing / 4 + 1000))
    done
done
share=$(((total - ($(date +%s) - started)) / ${#modules[@]}))
if ((share > 0)); then
    for m in "${modules[@]}"; do
        fuzz "$m" -max_total_time="$share"
    done
fi
echo "Calls per module in $(($(date +%s) - started)) s:"
for m in "${modules[@]}"; do
    printf '%-18s %d calls\n' "$m" "$(calls "$m")"
done
