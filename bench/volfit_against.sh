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
hash=$(git -C "$ROOT" rev-parse --short "$commit")
old=$ROOT/build/against/$hash
if [ ! -f "$old/src/CMakeLists.txt" ]; then
    rm -rf "$old"
    mkdir -p "$old/src/build"
    git -C "$ROOT" archive "$hash" | tar -x -C "$old/src"
    ln -s "$ROOT/build/third_party" "$old/src/build/third_party"
fi
cmake -S "$old/src" -B "$old/src/build/linux-x64" -DCMAKE_BUILD_TYPE=Release >/dev/null
targets=$(awk '/^[a-z]/ { print $1 "_octave" }' "$old/src/modules.list")
# shellcheck disable=SC2086
cmake --build "$old/src/build/linux-x64" -j "$JOBS" --target toolbox $targets >/dev/null
octave-cli --no-gui --norc --no-history "$ROOT/bench/volfit_against.m" "$ROOT/dist/octave" "$old/src/dist/octave" \
    "$ROOT/examples/data/dem-gbp-returns.csv" "$rounds" "$hash" "$table"
