#!/usr/bin/env bash
# Makes the Octave package archive: pkg install <archive> builds every module
# on the user's machine with its own Octave.
#   scripts/package.sh [output dir]    (default build/)
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
NAME=volatilitykernels
VERSION=1.0.0
out=${1:-$ROOT/build}
mkdir -p "$out"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
pkg="$stage/$NAME"
mkdir -p "$pkg/src/help" "$pkg/inst"

sed -e "s/@VERSION@/$VERSION/" -e "s/@DATE@/$(date -u +%Y-%m-%d)/" "$ROOT/package/DESCRIPTION.in" > "$pkg/DESCRIPTION"
# The index: the registry's modules under their headings, then the package's
# m-files.
{
    echo "$NAME >> Volatility kernels"
    awk '/^[a-z]/ { name = $1; $1 = ""; $2 = ""; sub(/^ +/, ""); if ($0 != last) print $0; print " " name; last = $0 }' \
        "$ROOT/modules.list"
    cat "$ROOT/package/INDEX"
} > "$pkg/INDEX"
cp "$ROOT/LICENSE" "$pkg/COPYING"
cp "$ROOT/package/Makefile" "$pkg/src/Makefile"
shopt -s nullglob
cp "$ROOT/modules.list" "$pkg/src/"
for dir in common $(awk '/^[a-z]/ { print $2 }' "$ROOT/modules.list" | sort -u); do
    mkdir -p "$pkg/src/$dir"
    sources=("$ROOT/$dir"/*.cpp "$ROOT/$dir"/*.h "$ROOT/$dir"/*.mk)
    help=("$ROOT/$dir"/*.m)
    cp "${sources[@]}" "$pkg/src/$dir/"
    [ ${#help[@]} -eq 0 ] || cp "${help[@]}" "$pkg/src/help/"
    # Headers a module keeps in a folder of its own (the engine's).
    for sub in "$ROOT/$dir"/*/; do
        [ -d "$sub" ] && cp -r "$sub" "$pkg/src/$dir/"
    done
done
cp "$ROOT"/toolbox/*.m "$pkg/inst/"
mkdir -p "$pkg/inst/private"
cp "$ROOT"/toolbox/private/*.m "$pkg/inst/private/"
cp "$ROOT/examples/garch_dem.m" "$ROOT/examples/data/dem-gbp-returns.csv" "$pkg/inst/"

tar -C "$stage" -czf "$out/$NAME-$VERSION.tar.gz" "$NAME"
echo "$out/$NAME-$VERSION.tar.gz"
