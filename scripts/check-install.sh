#!/usr/bin/env bash
# Installs the program from a build folder into a temporary DESTDIR and checks what the desktop
# gets: the desktop entry and the AppStream file pass their validators, the icon is there in
# every size, and with the installed file type as the only addition to the system's database a
# current and an old diagram are recognised by their content, also without the extension, and
# open with the program. Exits non-zero, naming the fault, when anything is wrong.
#   scripts/check-install.sh BUILD_DIR
set -euo pipefail

build=${1:?usage: scripts/check-install.sh BUILD_DIR}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
id=de.ovra.kastenplaner
type=application/x-kastenplaner
nsd_type=application/x-nsd
sizes=(16 32 48 64 128 256)

failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

for tool in desktop-file-validate update-desktop-database appstreamcli update-mime-database \
    xdg-mime gio file; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/setup.sh installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
DESTDIR="$work/root" cmake --install "$build" --prefix /usr >/dev/null
share="$work/root/usr/share"

# The files, where the desktop looks for them.
[ -x "$work/root/usr/bin/kastenplaner" ] || fail "the program is not installed as /usr/bin/kastenplaner"
desktop="$share/applications/$id.desktop"
metainfo="$share/metainfo/$id.metainfo.xml"
mime_package="$share/mime/packages/$id.xml"
for f in "$desktop" "$metainfo" "$mime_package" "$share/icons/hicolor/scalable/apps/$id.svg"; do
    [ -f "$f" ] || fail "not installed: ${f#"$work/root"}"
done
for size in "${sizes[@]}"; do
    png="$share/icons/hicolor/${size}x${size}/apps/$id.png"
    if [ ! -f "$png" ]; then
        fail "not installed: ${png#"$work/root"}"
    elif ! file -b "$png" | grep -q "^PNG image data, $size x $size,"; then
        fail "${png#"$work/root"} is not a $size × $size PNG: $(file -b "$png")"
    fi
done
# The package's copyright and its changelog, compressed as Debian wants it.
doc="$work/root/usr/share/doc/kastenplaner"
grep -q "^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" "$doc/copyright" 2>/dev/null ||
    fail "no machine-readable copyright file in /usr/share/doc/kastenplaner"
gzip -t "$doc/changelog.Debian.gz" 2>/dev/null ||
    fail "no compressed changelog in /usr/share/doc/kastenplaner"
zcat "$doc/changelog.Debian.gz" 2>/dev/null | head -n 1 | grep -q "^kastenplaner ($(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")-1)" ||
    fail "the changelog's last entry is not the project's version"
[ "$failures" -eq 0 ] || exit 1

# The validators: errors and warnings fail, hints pass.
desktop-file-validate "$desktop" || fail "desktop-file-validate rejects the desktop entry"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects the AppStream file"
# The descriptions tell what the program does now: every export format, printing on pages,
# the code's import and the debugger.
for said in PDF SVG PNG "Windows metafiles" "as many pages" "program code" imported debugger; do
    grep -q "$said" "$metainfo" || fail "the AppStream description does not say \"$said\""
    grep -q "$said" "$source_dir/cmake/Packaging.cmake" ||
        fail "the package description does not say \"$said\""
done
grep -q "printed on one page" "$metainfo" && fail "the AppStream description still prints on one page"

# The files agree with each other and with the build.
entry() { sed -n "s/^$1=//p" "$desktop"; }
[ "$(entry Exec)" = "kastenplaner %F" ] || fail "the desktop entry does not start kastenplaner with the files: Exec=$(entry Exec)"
[ "$(entry Icon)" = "$id" ] || fail "the desktop entry names the icon $(entry Icon), not $id"
[ "$(entry MimeType)" = "$type;$nsd_type;" ] ||
    fail "the desktop entry handles $(entry MimeType), not $type and $nsd_type"
for t in "$type" "$nsd_type"; do
    grep -q "<mime-type type=\"$t\">" "$mime_package" || fail "the file type package does not define $t"
done
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the AppStream file does not launch $id.desktop"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
grep -q "<release version=\"$version\"" "$metainfo" ||
    fail "the AppStream file has no release $version (the project's version)"

# The file type, with the installed share folder as the user's data home in front of the
# system's folders. xdg-mime asks gio under a GNOME desktop, and gio reads the shared-mime-info
# database of every data folder; without a desktop xdg-mime would fall back to `file`, which
# knows nothing of the installed type.
XDG_DATA_HOME="$share" update-mime-database "$share/mime"
update-desktop-database "$share/applications"
samples="$work/samples"
mkdir -p "$samples" "$work/home/.config" "$work/empty"
cp "$source_dir/tests/core/golden/statement.stg" "$samples/current.stg"
cp "$samples/current.stg" "$samples/current"
printf '\xf2\x03\0\0\0\0\0\0\0\xe9\x03' >"$samples/old.STG"
cp "$samples/old.STG" "$samples/old"
printf 'VODO-V01 is no diagram\n' >"$samples/text"
printf '<?xml version="1.0"?>\n<root text="&#34;P&#34;"><children/></root>\n' >"$samples/plan.nsd"

query() {  # data home, then xdg-mime's arguments
    local data_home=$1
    shift
    env -u DBUS_SESSION_BUS_ADDRESS HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
        XDG_DATA_HOME="$data_home" XDG_DATA_DIRS=/usr/local/share:/usr/share \
        XDG_CURRENT_DESKTOP=GNOME GIO_USE_VFS=local xdg-mime query "$@" 2>/dev/null || true
}
expect_type() {  # file, type expected
    local got
    got=$(query "$share" filetype "$samples/$1")
    [ "$got" = "$2" ] || fail "xdg-mime takes the file \"$1\" for \"$got\", not $2"
}
expect_type current.stg "$type"
expect_type current "$type"
expect_type old.STG "$type"
expect_type old "$type"
[ "$(query "$share" filetype "$samples/text")" != "$type" ] ||
    fail "xdg-mime takes a text file for a diagram"
# Without the installed database the files are unknown: the recognition above is its doing
# (unless the package is installed on this machine, which answers for the system's folders).
if grep -qsx "$type" /usr/local/share/mime/types /usr/share/mime/types; then
    echo "note: $type is installed on this machine; the check without the installed type is left out"
elif [ "$(query "$work/empty" filetype "$samples/current")" = "$type" ]; then
    fail "a diagram without extension is recognised without the installed file type: the check proves nothing"
fi

expect_type plan.nsd "$nsd_type"

for t in "$type" "$nsd_type"; do
    default=$(query "$share" default "$t")
    [ "$default" = "$id.desktop" ] || fail "$t files open with \"$default\", not $id.desktop"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures check(s) of the installation failed" >&2
    exit 1
fi
echo "installation checked: files, validators, file type and its program"
