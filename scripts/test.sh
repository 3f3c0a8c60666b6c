#!/usr/bin/env bash
# Builds every target and runs every test: each target's suite (32-bit x86
# under qemu-i386), then the comparison of all targets' results with
# linux-x64's.
source "$(dirname "$0")/common.sh"
setup
configure linux-x86
build linux-x86
ctest --test-dir "$ROOT/build/linux-x86" -j "$JOBS" --output-on-failure
configure linux-x64 -DVOLK_CROSS_FILES="linux-x86=$ROOT/build/linux-x86/crosscheck.txt"
build linux-x64
ctest --test-dir "$ROOT/build/linux-x64" -j "$JOBS" --output-on-failure
