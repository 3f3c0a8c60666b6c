# Sourced by the benchmarks that compare this tree with an earlier commit:
# build_against <commit> takes the commit's files from git into
# build/against/<hash>/, builds its Octave modules and toolbox there, and
# sets $against to its dist/octave folder and $hash to its short hash.
build_against() {
    hash=$(git -C "$ROOT" rev-parse --short "$1")
    local old=$ROOT/build/against/$hash
    if [ ! -f "$old/src/CMakeLists.txt" ]; then
        rm -rf "$old"
        mkdir -p "$old/src/build"
        git -C "$ROOT" archive "$hash" | tar -x -C "$old/src"
        ln -s "$ROOT/build/third_party" "$old/src/build/third_party"
    fi
    cmake -S "$old/src" -B "$old/src/build/linux-x64" -DCMAKE_BUILD_TYPE=Release >/dev/null
    local targets
    targets=$(awk '/^[a-z]/ { print $1 "_octave" }' "$old/src/modules.list")
    # shellcheck disable=SC2086
    cmake --build "$old/src/build/linux-x64" -j "$JOBS" --target toolbox $targets >/dev/null
    against=$old/src/dist/octave
}
