#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# Sourced by ./run and ./test; installs only what is missing.
set -euo pipefail

KP_PACKAGES=(
    cmake ninja-build g++ pkg-config
    qt6-base-dev qt6-base-dev-tools libqt6printsupport6 libgl-dev
    qt6-qpa-plugins
    qt6-svg-dev qt6-translations-l10n
    fonts-liberation fontconfig
    xvfb xauth
    poppler-utils
    desktop-file-utils appstream shared-mime-info xdg-utils dpkg-dev file libglib2.0-bin
    # The code export's tests build and run what they export, in every target language.
    python3 default-jdk-headless mono-mcs mono-runtime fp-compiler nodejs
    texlive-latex-base texlive-latex-recommended texlive-science texlive-pictures
    texlive-lang-german lmodern
)

kp_missing_packages() {
    local missing=()
    for p in "${KP_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    echo "${missing[@]:-}"
}

kp_install_packages() {
    local missing
    missing=$(kp_missing_packages)
    [ -z "$missing" ] && return 0
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    echo "Installing: $missing"
    $sudo apt-get update -qq
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends $missing
}

# What the fuzz targets need besides (./fuzz): clang with libFuzzer and the sanitizers' runtime,
# and LLVM's tools (the symbolizer for readable reports, llvm-cov for coverage).
KP_FUZZ_PACKAGES=(clang libclang-rt-14-dev llvm)

kp_install_fuzz_packages() {
    local missing=()
    for p in "${KP_FUZZ_PACKAGES[@]}"; do
        if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
            missing+=("$p")
        fi
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    local sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}
