#!/usr/bin/env bash
# A longer fuzz run than the tests make: every module's mexFunction under
# AddressSanitizer and UndefinedBehaviorSanitizer, for the given number of
# seconds (default 3600), keeping the corpus in build/address-sanitizer/corpus.
#   scripts/fuzz.sh [seconds]
source "$(dirname "$0")/common.sh"
setup
sanitizer address
cd "$ROOT/build/address-sanitizer/tests"
./fuzz_seeds seeds corpus
./fuzz_modules corpus seeds -max_total_time="${1:-3600}" -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1
