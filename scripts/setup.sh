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

kp_install_debian_packages() {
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

# The code import's parsers: the tree-sitter runtime and grammars at the versions pinned in
# third_party/tree-sitter/package-lock.json (C sources only: no install scripts run, no Node
# binding is built). Fetched again only when the lock file changed.
# (A Node.js from elsewhere may bring its own npm, which Debian's npm package would conflict with.)
KP_PACKAGES+=(nodejs)
command -v npm >/dev/null || KP_PACKAGES+=(npm)
# The code import's tests build and run the teaching programs in their own languages.
KP_PACKAGES+=(python3 default-jdk-headless gcc g++ mono-mcs mono-runtime)

kp_fetch_parsers() {
    local dir
    dir="$(dirname "${BASH_SOURCE[0]}")/../third_party/tree-sitter"
    if cmp -s "$dir/package-lock.json" "$dir/node_modules/.kp-package-lock.json"; then
        return 0
    fi
    echo "Fetching the parsers (npm ci in third_party/tree-sitter)"
    (cd "$dir" && npm ci --ignore-scripts --legacy-peer-deps --no-audit --no-fund --loglevel=error)
    cp "$dir/package-lock.json" "$dir/node_modules/.kp-package-lock.json"
}

kp_install_packages() {
    kp_install_debian_packages
    kp_fetch_parsers
}
