#!/usr/bin/env bash
# Formats the C++ sources by .clang-format, in place: every tracked .cpp
# and .h but the generated ones (their first line says which script writes
# them).  With --check, lists the files that would change and fails if any.
#   scripts/format.sh [--check]
set -euo pipefail
cd "$(dirname "$0")/.."
check=0
[ "${1:-}" = "--check" ] && check=1
status=0
while IFS= read -r f; do
    first=$(head -1 "$f")
    [[ $first =~ ^//\ (Generated\ by|Written\ by) ]] && continue
    if [ $check = 1 ]; then
        clang-format "$f" | cmp -s - "$f" || { echo "$f"; status=1; }
    else
        clang-format -i "$f"
    fi
done < <(git ls-files '*.cpp' '*.h')
exit $status
