# What scripts/fuzz.sh and scripts/fuzz-coverage.sh share; sourced from the repository's root.
source scripts/setup.sh
kp_install_packages
kp_install_fuzz_packages

kp_fuzz_targets="diagramfile documentwindow clipboardrecord settingsfile nsdfile codeimport"

# kp_fuzz_check_target SCRIPT "FURTHER ARGUMENTS" TARGET: ends with the usage unless TARGET
# names a fuzz target.
kp_fuzz_check_target() {
    if [[ " $kp_fuzz_targets " != *" $3 "* ]] || [ -z "$3" ]; then
        echo "Aufruf: scripts/$1 ZIEL $2; ZIEL: ${kp_fuzz_targets// /, }" >&2
        exit 2
    fi
}

# As the tests run: no display, a home of its own (KP_FUZZ_HOME, removed at the end).
kp_fuzz_home() {
    export QT_QPA_PLATFORM=offscreen QT_QPA_FONTDIR=/usr/share/fonts/truetype
    KP_FUZZ_HOME=$(mktemp -d)
    trap 'rm -rf "$KP_FUZZ_HOME"' EXIT
    export HOME="$KP_FUZZ_HOME" XDG_CONFIG_HOME="$KP_FUZZ_HOME/.config"
    export XDG_RUNTIME_DIR="$KP_FUZZ_HOME/run"
    mkdir -p "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
}
