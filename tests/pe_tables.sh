#!/usr/bin/env bash
# Checks the tables of every Windows module in a folder: the one exported
# name, the imported DLLs (the host's libmx.dll and libmex.dll, its libut.dll
# where a module checks for an interrupt, and nothing beyond Windows' own)
# and the machine type.
#   pe_tables.sh <dir> <suffix> <objdump> <export name> <machine: x86-64|i386>
set -u
dir=$1 suffix=$2 objdump=$3 export_name=$4 machine=$5
windows_dlls='^(kernel32|msvcrt|ucrtbase|user32|advapi32|ntdll|api-ms-win-.*)\.dll$'
status=0 count=0
for f in "$dir"/*"$suffix"; do
    [ -e "$f" ] || continue
    count=$((count + 1))
    name=$(basename "$f")
    tables=$("$objdump" -p "$f")
    exports=$(echo "$tables" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
        sed -n 's/^[[:space:]]*\[ *[0-9]*\] \(.*\)$/\1/p' | tr '\n' ' ')
    [ "$exports" = "$export_name " ] || { echo "$name exports: $exports"; status=1; }
    dlls=$(echo "$tables" | sed -n 's/^[[:space:]]*DLL Name: \(.*\)$/\1/p' | tr 'A-Z' 'a-z')
    echo "$dlls" | grep -qx libmx.dll || { echo "$name does not import libmx.dll"; status=1; }
    echo "$dlls" | grep -qx libmex.dll || { echo "$name does not import libmex.dll"; status=1; }
    others=$(echo "$dlls" | grep -vxE 'libmx\.dll|libmex\.dll|libut\.dll' | grep -vE "$windows_dlls")
    [ -z "$others" ] || { echo "$name needs DLLs a user's machine lacks: $others"; status=1; }
    for op in mxGetPr mxGetM mxGetN mxCreateDoubleMatrix_700 mexErrMsgTxt mxIsDouble; do
        echo "$tables" | grep -qE "[[:space:]]$op\$" || { echo "$name does not import $op"; status=1; }
    done
    echo "$tables" | grep -qE "file format pei-$machine" || { echo "$name is not $machine"; status=1; }
done
[ "$count" -gt 0 ] || { echo "no module files in $dir"; exit 1; }
echo "$count modules checked"
exit $status
