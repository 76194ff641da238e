#!/usr/bin/env bash
# clang-tidy, with the checks of .clang-tidy, over the sources of the folders below and the headers among them, on the
# compile commands of the check build (configure it first). Quiet when clean; prints every finding and fails when not.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The folders kept clean, from the top of the tree. Widen this list as folders are made clean; "." is all of it.
folders=(
    Host
    Applications/QVR/JobRecords
    Applications/QVR/JP_Dravel/Src/Model
    Applications/QVR/JP_Dravel/Src/Setup
    Applications/QVR/JP_Dravel/Src/Views
    Applications/QVR/JP_Dravel/Src/Screens
    Applications/QVR/JP_Dravel/Src/Measure
    Applications/QVR/JP_ZKTConvert
    Tests/Host
    Tests/Store
    Tests/Instrument
    Tests/Console
    Tests/Model
    Tests/Export
    Tests/Setup
    Tests/Views
    Tests/Measure
    Tests/Faults
    Tests/Support
    Bench
)

build=${1:-build/check}
jobs=${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}
cd "$root"
if [[ ! -f $build/compile_commands.json ]]; then
    echo "tidy: no $build/compile_commands.json; configure the check preset first" >&2
    exit 1
fi

# A header is checked where it lies in one of the folders, whichever source includes it.
escaped=()
for folder in "${folders[@]}"; do
    escaped+=("$(printf '%s' "${folder%/}" | sed 's/[][().^$*+?{}|\\]/\\&/g')")
done
header_filter="^$(printf '%s' "$root" | sed 's/[][().^$*+?{}|\\]/\\&/g')/($(IFS='|'; echo "${escaped[*]}"))/"

log=$build/tidy.log
if find "${folders[@]}" -name '*.cpp' -print0 | sort -z |
    xargs -0 -r -P "$jobs" -n 2 clang-tidy -p "$build" --quiet --header-filter="$header_filter" >"$log" 2>"$log.err"; then
    exit 0
fi
cat "$log"
grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings|^Use -header-filter|^Use -system-headers' \
    "$log.err" >&2 || true
echo "tidy: findings above" >&2
exit 1
