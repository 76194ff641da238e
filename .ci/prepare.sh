# Sourced by ./run and ./check: installs what a bare Debian 12 lacks for building, and sets the number of build jobs.

packages=(cmake ninja-build g++ libsqlite3-dev libncurses-dev libboost-dev libcli11-dev libgtest-dev libgmock-dev
    libbenchmark-dev clang-format clang-tidy pkg-config g++-mingw-w64-x86-64-posix python3)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
        missing+=("$package")
    fi
done

if ((${#missing[@]} > 0)); then
    as_root=()
    if [[ $(id -u) -ne 0 ]]; then
        as_root=(sudo)
    fi
    echo "installing ${missing[*]}" >&2
    "${as_root[@]}" apt-get update -qq >&2
    "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
        "${missing[@]}" >/dev/null
fi

# CMake and CTest read this; a shared machine may set it lower.
export CMAKE_BUILD_PARALLEL_LEVEL="${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}"
