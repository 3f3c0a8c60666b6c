#!/usr/bin/env bash
# Whether volfit gives the same bits with this tree's build as with an
# earlier commit's on a table of fits (bench/volfit_bits.m): a change
# meant to leave every result alone (a faster path, a rearrangement) is
# checked with it against the commit before it.
#   bench/volfit_bits.sh <commit>
source "$(dirname "$0")/../scripts/common.sh"
commit=${1:?give an earlier commit by its hash}
setup
configure linux-x64
build linux-x64 >/dev/null
source "$(dirname "$0")/build_against.sh"
build_against "$commit"
octave-cli --no-gui --norc --no-history "$ROOT/bench/volfit_bits.m" "$ROOT/dist/octave" "$against" "$ROOT/examples/data"
