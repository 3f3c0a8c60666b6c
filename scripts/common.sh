# Shared by the project's commands: install what a fresh Debian machine
# lacks, and configure and build each target into build/<target>.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
JOBS=${JOBS:-$(nproc)}

PACKAGES=(cmake g++ g++-multilib qemu-user googletest octave liboctave-dev gnuplot-nox
          mingw-w64 wine64 clang libclang-rt-14-dev libbenchmark-dev
          libeigen3-dev libnlopt-dev libmpfr-dev librandom123-dev dpkg-dev octave-parallel slurm-wlm munge r-base-core r-cran-fgarch r-cran-tseries
          python3-mpmath)
# Every target, in the order the tests need them: linux-x64 last, since it
# compares the others' results with its own.
TARGETS=(linux-x86 win-x86 win-x64 linux-x64)

setup() {
    install_packages
    fetch_nlopt
}

install_packages() {
    local missing=()
    for p in "${PACKAGES[@]}"; do
        [ "$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null)" = "install ok installed" ] || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    if [ "$(id -u)" -ne 0 ]; then
        echo "Missing Debian packages: ${missing[*]} (run as root to install them)" >&2
        return 1
    fi
    echo "Installing ${missing[*]}"
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq
    apt-get install -y -qq "${missing[@]}" >/dev/null
}

# NLopt's source, from Debian's source package (apt checks it against the
# archive's signed index), unpacked into build/third_party/nlopt: the engine
# links it on every target, and Debian builds it for Linux only.
fetch_nlopt() {
    local dir="$ROOT/build/third_party"
    [ -f "$dir/nlopt/CMakeLists.txt" ] && return 0
    if ! grep -rqsE "^(deb-src|Types:.*deb-src)" /etc/apt/sources.list /etc/apt/sources.list.d/; then
        if [ "$(id -u)" -ne 0 ]; then
            echo "No deb-src entry for apt: run as root to add one" >&2
            return 1
        fi
        cat > /etc/apt/sources.list.d/volk-deb-src.sources <<'SOURCES'
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: bookworm
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
        apt-get update -qq
    fi
    rm -rf "$dir/download" "$dir/nlopt"
    mkdir -p "$dir/download"
    (cd "$dir/download" && apt-get source -qq --download-only nlopt 2>/dev/null &&
        dpkg-source -x nlopt_*.dsc "$dir/nlopt" >/dev/null 2>&1)
    [ -f "$dir/nlopt/CMakeLists.txt" ] || { echo "Could not fetch NLopt's source" >&2; return 1; }
}

# configure TARGET [cmake args...]
configure() {
    local target=$1
    shift
    local args=(-S "$ROOT" -B "$ROOT/build/$target" -DCMAKE_BUILD_TYPE=Release)
    [ "$target" = linux-x64 ] || args+=(-DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/$target.cmake")
    cmake "${args[@]}" "$@" >/dev/null
}

# sanitizer address|thread [cmake args...]: a clang build of everything
# under the sanitizer, in build/<address|thread>-sanitizer.
sanitizer() {
    local kind=$1
    shift
    CC=clang CXX=clang++ cmake -S "$ROOT" -B "$ROOT/build/$kind-sanitizer" -DCMAKE_BUILD_TYPE=Release \
        -DVOLK_SANITIZE="$kind" "$@" >/dev/null
    build "$kind-sanitizer"
}

build() {
    cmake --build "$ROOT/build/$1" -j "$JOBS"
}
