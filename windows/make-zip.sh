#!/usr/bin/env bash
# make-zip.sh <Windows build folder> <dist folder>: dist/Quarzel-<version>-windows-x64.zip, one
# folder holding quarzel.exe, the Qt DLLs and plugins it needs, the MinGW runtime DLLs, lang/,
# README.txt, Quarzel's LICENSE.txt and the other licence texts; the DLLs and the program are
# stripped. Two zips of one commit are the same bytes: every time in them (the PE headers', the
# entries') is the commit's time (or SOURCE_DATE_EPOCH), names sorted, modes fixed.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "$1" && pwd)
mkdir -p "$2"
dist=$(cd "$2" && pwd)

fail() { echo "windows/make-zip.sh: $*" >&2; exit 1; }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "$build is no configured build folder (no CMAKE_PROJECT_VERSION in its CMakeCache.txt)"
qt=$(sed -n 's/^Qt6_DIR:PATH=//p' "$build/CMakeCache.txt")
qt=$(cd "$qt/../../.." && pwd)
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$here/.." log -1 --format=%ct 2>/dev/null ||
                      stat -c %Y "$here/../CMakeLists.txt")
fi
export SOURCE_DATE_EPOCH  # strip writes it into each PE header instead of the time of day
name=Quarzel-$version-windows-x64
stage=$build/release/$name
rm -rf "$build/release"
cmake --install "$build" --prefix "$stage" >/dev/null

# Debian's copyright files of the very packages the DLLs come from, and the licences they name.
licences=$stage/licences
mkdir -p "$licences"
if [ -f "$qt/DEBIAN-COPYRIGHT.txt" ]; then
  cp "$qt/DEBIAN-COPYRIGHT.txt" "$licences/Qt-copyright.txt"
else
  cp /usr/share/doc/libqt6core6/copyright "$licences/Qt-copyright.txt"
fi
cp /usr/share/common-licenses/LGPL-3 "$licences/LGPL-3.txt"
cp /usr/share/common-licenses/GPL-3 "$licences/GPL-3.txt"
cp /usr/share/doc/gcc-mingw-w64-x86-64-posix-runtime/copyright "$licences/MinGW-GCC-runtime-copyright.txt"
cp /usr/share/doc/mingw-w64-x86-64-dev/copyright "$licences/MinGW-w64-copyright.txt"
# Qt's own translations (lang/qtbase_*.qm), from Debian's qt6-translations-l10n.
cp /usr/share/doc/qt6-translations-l10n/copyright "$licences/Qt-translations-copyright.txt"
# libvterm (MIT), linked into the program, from the build windows/vterm-mingw.sh made.
vterm=$(sed -n 's/^QUARZEL_VTERM_PREFIX:PATH=//p' "$build/CMakeCache.txt")
if [ -n "$vterm" ] && [ -f "$vterm/DEBIAN-COPYRIGHT.txt" ]; then
  cp "$vterm/DEBIAN-COPYRIGHT.txt" "$licences/libvterm-copyright.txt"
fi
# SQLite (public domain), linked into the program, from the build windows/sqlite-mingw.sh made.
sqlite=$(sed -n 's/^QUARZEL_SQLITE_PREFIX:PATH=//p' "$build/CMakeCache.txt")
if [ -n "$sqlite" ] && [ -f "$sqlite/DEBIAN-COPYRIGHT.txt" ]; then
  cp "$sqlite/DEBIAN-COPYRIGHT.txt" "$licences/SQLite-copyright.txt"
fi
qt_source=$(sed -n 's/^source package: qt6-base //p' "$qt/KEY.txt" 2>/dev/null || true)
# The user's page, README.md, as plain text in the zip's own frame.
python3 "$here/readme-text.py" "$here/../README.md" "$here/README.txt" "$version" \
  "${qt_source:-6.4.2}" >"$stage/README.txt"
cp "$here/../LICENSE" "$stage/LICENSE.txt"
for file in "$licences"/*.txt "$stage/LICENSE.txt"; do sed -i 's/\r*$/\r/' "$file"; done

# A PE file needs no symbol table at all: its exports are a table of their own.
find "$stage" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-all {} +
x86_64-w64-mingw32-strip --strip-all "$stage/quarzel.exe"
# The Qt DLLs come built, with the time of their build in their export tables.
find "$stage" \( -name '*.dll' -o -name '*.exe' \) -exec python3 "$here/pe-time.py" "$SOURCE_DATE_EPOCH" {} +

# What a start needs; a folder without plugins/ starts no window and says nothing.
for file in quarzel.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll plugins/platforms/qwindows.dll \
    plugins/styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
    lang/English.lang lang/Deutsch.lang lang/qtbase_de.qm README.txt LICENSE.txt licences/LGPL-3.txt; do
  [ -f "$stage/$file" ] || fail "$file is missing from the release folder $stage"
done

# Nothing of this machine or this moment in the archive: fixed modes, one time, sorted names, no
# extra fields (uid, gid, Unix times); zip writes local time, so in UTC.
find "$stage" -type d -exec chmod 0755 {} + -o -type f -exec chmod 0644 {} +
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f "$dist/$name.zip"
(cd "$build/release" && find "$name" -print | LC_ALL=C sort |
  TZ=UTC zip -q -9 -X -@ "$dist/$name.zip")
echo "$dist/$name.zip"
