#!/usr/bin/env bash
# volfit's time on the five models of the accuracy benchmark, this tree's
# build against the build of an earlier commit given by its hash, in one
# run: the earlier commit's files are taken from git into
# build/against/<hash>/ and its Octave modules and toolbox built there;
# bench/volfit_against.m alternates the two builds, each in an Octave of
# its own, and checks that every result is the same to the bit.
#   bench/volfit_against.sh <commit> [rounds] [table.md]
source "$(dirname "$0")/../scripts/common.sh"
commit=${1:?give an earlier commit by its hash}
rounds=${2:-3}
table=${3:-$ROOT/build/volfit_against.md}
setup
configure linux-x64
build linux-x64 >/dev/null
source "$(dirname "$0")/build_against.sh"
build_against "$commit"
octave-cli --no-gui --norc --no-history "$ROOT/bench/volfit_against.m" "$ROOT/dist/octave" "$against" \
    "$ROOT/examples/data/dem-gbp-returns.csv" "$rounds" "$hash" "$table"
