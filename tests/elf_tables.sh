#!/usr/bin/env bash
# Checks the dynamic tables of every module file in a folder: the only
# exported symbol is mexFunction, the needed libraries include the host's
# libmx and libmex, and the file is of the expected ELF class.
#   elf_tables.sh <dir> <suffix> <ELF32|ELF64>
set -u
dir=$1 suffix=$2 class=$3
status=0 count=0
for f in "$dir"/*"$suffix"; do
    [ -e "$f" ] || continue
    count=$((count + 1))
    name=$(basename "$f")
    exports=$(nm -D --defined-only "$f" | awk '{print $3}' | sort | tr '\n' ' ')
    [ "$exports" = "mexFunction " ] || { echo "$name exports: $exports"; status=1; }
    needed=$(readelf -d "$f" | sed -n 's/.*Shared library: \[\(.*\)\]/\1/p' | tr '\n' ' ')
    case "$needed" in *libmx.so*) ;; *) echo "$name does not need libmx.so: $needed"; status=1 ;; esac
    case "$needed" in *libmex.so*) ;; *) echo "$name does not need libmex.so: $needed"; status=1 ;; esac
    readelf -h "$f" | grep -q "Class: *$class" || { echo "$name is not $class"; status=1; }
    readelf -d "$f" | grep -qE "RPATH|RUNPATH" && { echo "$name carries a build path"; status=1; }
done
[ "$count" -gt 0 ] || { echo "no module files in $dir"; exit 1; }
echo "$count modules checked"
exit $status
