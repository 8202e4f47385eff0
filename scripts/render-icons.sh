#!/usr/bin/env bash
# Renders the program's icon (data/icons/de.ovra.kastenplaner.svg) into the PNGs beside it, one
# per size the desktop and the window icon use. Run after changing the SVG and commit the PNGs;
# needs rsvg-convert (Debian package librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../data/icons"
for size in 16 32 48 64 128 256; do
    mkdir -p "${size}x${size}"
    rsvg-convert -w "$size" -h "$size" de.ovra.kastenplaner.svg -o "${size}x${size}/de.ovra.kastenplaner.png"
done
