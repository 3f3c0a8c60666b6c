#!/usr/bin/env bash
# A longer fuzz run than the tests make: every module's mexFunction under
# AddressSanitizer and UndefinedBehaviorSanitizer, each module in turn for
# its share of the given number of seconds (default 3600), so that a module
# with little code gets its calls too; the corpus is shared and kept in
# build/address-sanitizer/corpus.  Prints each module's calls at the end.
#   scripts/fuzz.sh [seconds]
source "$(dirname "$0")/common.sh"
setup
sanitizer address
cd "$ROOT/build/address-sanitizer/tests"
./fuzz_seeds seeds corpus
modules=($(sed -n 's/^\([a-z][a-z0-9_]*\).*/\1/p' "$ROOT/modules.list"))
share=$(( ${1:-3600} / ${#modules[@]} ))
log=$(mktemp)
trap 'rm -f "$log"' EXIT
for m in "${modules[@]}"; do
    VOLK_FUZZ_MODULE=$m ./fuzz_modules corpus seeds -max_total_time="$share" -timeout=10 -rss_limit_mb=4096 \
        -print_final_stats=1 2> >(tee -a "$log" | grep -E "^(Done|==|SUMMARY)" >&2)
done
echo "Calls per module in ${1:-3600} s:"
grep -E "^[a-z]+ +[0-9]+ calls" "$log"
