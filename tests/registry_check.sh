#!/usr/bin/env bash
# The module registry against the tree: every listed module has its source,
# help text, tests, random calls and benchmarks; every module file built for
# this target is listed, and every listed one is built; the README's module
# table names the same modules in the same order.
#   registry_check.sh <repository root> <module dir> <module suffix>
set -euo pipefail
root=$1
dir=$2
suffix=$3
status=0
complain() {
    echo "registry: $*" >&2
    status=1
}

# The listed names as the keys of an array: looked up without a pipe,
# whose reader may leave before the writer is done (under pipefail the
# writer's SIGPIPE then fails the check at random).
listed=()
declare -A is_listed
while read -r name folder _; do
    case $name in '' | '#'*) continue ;; esac
    listed+=("$name")
    is_listed[$name]=1
    for f in "$folder/$name.cpp" "$folder/$name.m" "tests/${name}_test.cpp" "tests/calls/$name.cpp" \
             "bench/$name.cpp"; do
        [ -f "$root/$f" ] || complain "$name lacks $f"
    done
    [ -f "$dir/$name$suffix" ] || complain "$name is listed but $dir/$name$suffix was not built"
done < "$root/modules.list"

for f in "$dir"/*"$suffix"; do
    name=$(basename "$f" "$suffix")
    [ -n "${is_listed[$name]:-}" ] || complain "$f is built but not in modules.list"
done

# The table under the "| module |" header, up to the blank line after it.
readme=$(awk '/^\| module \|/ { table = 1; next } table && !/^\|/ { exit }
              table { if (match($0, /^\| `[a-z0-9_]+`/)) print substr($0, 4, RLENGTH - 4) }' "$root/README.md")
[ "$readme" = "$(printf '%s\n' "${listed[@]}")" ] ||
    complain "README's module table lists $(echo $readme), modules.list ${listed[*]}"

# Every model and distribution of the engine's table (codes.txt) is named
# where users read of them: volfit's help and the README, and voldist's
# help for the distributions; volengine's help gives each code with its
# label (the help's lines joined).
engine_help=$(sed -n 's/^% *//p' "$root/estimation/volengine.m" | tr '\n' ' ' | tr -s ' ')
while read -r group code name _ label rest; do
    case $group in
    model) places="toolbox/volfit.m README.md" ;;
    dist)
        places="toolbox/volfit.m toolbox/voldist.m README.md"
        read -r _ label <<<"$rest"  # label held the shapes, rest what it skews and the label
        ;;
    *) continue ;;
    esac
    for f in $places; do
        grep -qF "'$name'" "$root/$f" || complain "the $group '$name' of codes.txt is not named in $f"
    done
    [[ $engine_help == *"$code $label"* ]] ||
        complain "the $group '$name' of codes.txt is not given as \"$code $label\" in estimation/volengine.m"
done < "$root/estimation/engine/codes.txt"

# A fit names its parameters by the model's own and the distribution's
# shapes side by side ('Fix' finds them by name): no shape may take a
# model's own parameter's name.
own=$(awk '$1 == "model" && $7 != "-" { gsub(",", " ", $7); print $7 }' "$root/estimation/engine/codes.txt")
while read -r name shapes; do
    for s in ${shapes//,/ }; do
        for o in $own; do
            [ "$s" != "$o" ] || complain "the dist '$name' of codes.txt has a shape named '$s', a model's own parameter"
        done
    done
done < <(awk '$1 == "dist" && $5 != "-" { print $3, $5 }' "$root/estimation/engine/codes.txt")

[ $status -eq 0 ] && echo "registry: ${#listed[@]} modules, each with its files, built and in the README; the models and distributions named in the help"
exit $status
