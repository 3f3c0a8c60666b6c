#!/usr/bin/env bash
# Builds every target and runs every test: each target's suite (32-bit x86
# under qemu-i386, 64-bit Windows under wine64, 32-bit Windows by its tables
# alone), then linux-x64's, which compares the other targets' results for
# the same random calls with its own and runs the Octave tests; last, the
# whole suite under AddressSanitizer, UndefinedBehaviorSanitizer and leak
# checks with a bounded fuzz run, and under ThreadSanitizer.
source "$(dirname "$0")/common.sh"
setup
cross=()
for t in "${TARGETS[@]}"; do
    if [ "$t" = linux-x64 ]; then
        configure "$t" -DVOLK_CROSS_FILES="$(IFS=';'; echo "${cross[*]}")"
    else
        configure "$t"
    fi
    build "$t"
    ctest --test-dir "$ROOT/build/$t" -j "$JOBS" --output-on-failure
    [ -f "$ROOT/build/$t/crosscheck.txt" ] && cross+=("$t=$ROOT/build/$t/crosscheck.txt")
done
for kind in address thread; do
    sanitizer "$kind"
    ctest --test-dir "$ROOT/build/$kind-sanitizer" -j "$JOBS" --output-on-failure
done
