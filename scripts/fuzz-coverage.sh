#!/usr/bin/env bash
# What a fuzz target's inputs reach of the program's code: builds the target with source-based
# coverage in build-fuzzcov/, replays the inputs and prints llvm-cov's table for src/.
#
#     scripts/fuzz-coverage.sh TARGET [FOLDER ...]
#
# Without folders it replays what scripts/fuzz.sh collected (build-fuzz/corpus/TARGET), the
# seeds and fuzz/regressions/TARGET.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/fuzz-setup.sh
target=${1:-}
kp_fuzz_check_target fuzz-coverage.sh "[ORDNER ...]" "$target"
shift

cmake -S . -B build-fuzzcov -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_COMPILER=clang++ -DKP_FUZZ=ON -DKP_FUZZ_COVERAGE=ON >/dev/null
cmake --build build-fuzzcov --target "fuzz_$target" fuzz_seeds

kp_fuzz_home
mkdir -p "$KP_FUZZ_HOME/none"

folders=("$@")
if [ ${#folders[@]} -eq 0 ]; then
    LLVM_PROFILE_FILE=/dev/null build-fuzzcov/fuzz/fuzz_seeds "$KP_FUZZ_HOME/seeds" >/dev/null
    folders=("$KP_FUZZ_HOME/seeds/$target" "fuzz/regressions/$target")
    [ -d "build-fuzz/corpus/$target" ] && folders+=("build-fuzz/corpus/$target")
fi
profile=build-fuzzcov/$target
LLVM_PROFILE_FILE="$profile.profraw" build-fuzzcov/fuzz/"fuzz_$target" -runs=0 \
    "$KP_FUZZ_HOME/none" "${folders[@]}" 2>&1 | grep -a "INITED" || true
llvm-profdata merge -sparse "$profile.profraw" -o "$profile.profdata"
# The files the inputs reach at all, and their sum.
llvm-cov report build-fuzzcov/fuzz/"fuzz_$target" -instr-profile="$profile.profdata" "$PWD/src" |
    awk '$1 == "Filename" { printf "%-40s %14s %14s\n", "file", "lines", "branches"; next }
         NF == 13 && $1 != "TOTAL" && $5 > $6 {
             printf "%-40s %6d/%-6d %5.1f%% %6d/%-6d\n", $1, $8 - $9, $8, 100 * ($8 - $9) / $8, $11 - $12, $11
             lines += $8; missed += $9; branches += $11; bmissed += $12 }
         END { printf "%-40s %6d/%-6d %5.1f%% %6d/%-6d %5.1f%%\n", "reached files", lines - missed, lines,
                      100 * (lines - missed) / lines, branches - bmissed, branches,
                      100 * (branches - bmissed) / branches }'
