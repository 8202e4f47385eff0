#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer, AddressSanitizer, UBSan) in build-fuzz/ and runs
# one of them on its seeds, its dictionary and the inputs of earlier faults.
#
#     scripts/fuzz.sh TARGET [libFuzzer options ...]
#
# TARGET is diagramfile, documentwindow, clipboardrecord, settingsfile, nsdfile or codeimport.
# Without options it runs on one core until stopped; for example -runs=10000000, -max_total_time=3600, or
# -jobs=4 -workers=4 for four processes. New inputs collect in build-fuzz/corpus/TARGET, faults
# in build-fuzz/findings/TARGET; a fault's input, minimised (-minimize_crash=1), goes into
# fuzz/regressions/TARGET, which ./test replays.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-setup.sh
target=${1:-}
kp_fuzz_check_target fuzz.sh "[libFuzzer-Optionen ...]" "$target"
shift

cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DKP_FUZZ=ON >/dev/null
cmake --build build-fuzz --target "fuzz_$target" fuzz_seeds

defaults=()
case $target in
    settingsfile) dictionary=fuzz/dictionaries/settings.dict ;;
    nsdfile) dictionary=fuzz/dictionaries/nsd.dict ;;
    documentwindow)
        dictionary=fuzz/dictionaries/diagram.dict
        # The leak check after every input costs the window target five times the input (Qt's
        # caches grow); "-detect_leaks=1 -runs=0" replays the corpus with it.
        defaults=(-detect_leaks=0)
        ;;
    codeimport) dictionary=fuzz/dictionaries/code.dict ;;
    *) dictionary=fuzz/dictionaries/diagram.dict ;;
esac
corpus=build-fuzz/corpus/$target
findings=build-fuzz/findings/$target
mkdir -p "$corpus" "$findings" "fuzz/regressions/$target"

kp_fuzz_home
# Without the allocation's call stack in every block the fuzzers run a fifth faster; a fault's
# input replayed by the same program without this option shows where its memory came from.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:malloc_context_size=0
export LSAN_OPTIONS=suppressions=$PWD/tests/lsan.supp
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

build-fuzz/fuzz/fuzz_seeds "$KP_FUZZ_HOME/seeds" >/dev/null
if [ "$target" = codeimport ]; then
    # The teaching programs, each behind the byte that picks its language.
    mkdir -p "$KP_FUZZ_HOME/seeds/codeimport"
    languages=(python java c cpp csharp javascript)
    for i in "${!languages[@]}"; do
        for f in tests/codeimport/programs/"${languages[$i]}"/*; do
            { printf "\\x$(printf %02x "$i")"; cat "$f"; } >"$KP_FUZZ_HOME/seeds/codeimport/${languages[$i]}-$(basename "$f")"
        done
    done
fi
# An input over one second counts as a hang.
build-fuzz/fuzz/"fuzz_$target" -dict="$dictionary" -timeout=1 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" "${defaults[@]}" "$@" \
    "$corpus" "$KP_FUZZ_HOME/seeds/$target" "fuzz/regressions/$target"
