#!/usr/bin/env bash
# Builds the release build and runs the benchmark of what a user waits for, first headless
# (offscreen), then on an X server (xvfb-run), where some costs show that offscreen hides.
#   scripts/bench.sh [--no-extremes] [--nested | --flat] [statements ...]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
kp_install_packages
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-release --target bench_editor >&2
BENCH_HOME=$(mktemp -d)
trap 'rm -rf "$BENCH_HOME"' EXIT
export HOME="$BENCH_HOME" XDG_CONFIG_HOME="$BENCH_HOME/.config" XDG_RUNTIME_DIR="$BENCH_HOME/run"
mkdir -p "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
echo "== offscreen"
QT_QPA_PLATFORM=offscreen ./build-release/bench_editor "$@"
echo
echo "== X server (xvfb-run)"
QT_QPA_PLATFORM=xcb xvfb-run -a -s "-screen 0 1600x1400x24" ./build-release/bench_editor "$@"
