#!/usr/bin/env bash
# make-zip.sh <Windows build folder> <dist folder>: dist/Quarzel-<version>-windows-x64.zip, one
# folder holding quarzel.exe, the Qt DLLs and plugins it needs, the MinGW runtime DLLs, lang/,
# README.txt and the licence texts; the DLLs and the program are stripped.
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
qt_source=$(sed -n 's/^source package: qt6-base //p' "$qt/KEY.txt" 2>/dev/null || true)
sed -e "s/@VERSION@/$version/" -e "s/@QT_SOURCE@/${qt_source:-6.4.2}/" "$here/README.txt" |
  sed 's/$/\r/' >"$stage/README.txt"
for file in "$licences"/*.txt; do sed -i 's/\r*$/\r/' "$file"; done

# A PE file needs no symbol table at all: its exports are a table of their own.
find "$stage" -name '*.dll' -exec x86_64-w64-mingw32-strip --strip-all {} +
x86_64-w64-mingw32-strip --strip-all "$stage/quarzel.exe"

# What a start needs; a folder without plugins/ starts no window and says nothing.
for file in quarzel.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll plugins/platforms/qwindows.dll \
    plugins/styles/qwindowsvistastyle.dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll \
    lang/English.lang lang/Deutsch.lang README.txt licences/LGPL-3.txt; do
  [ -f "$stage/$file" ] || fail "$file is missing from the release folder $stage"
done

rm -f "$dist/$name.zip"
(cd "$build/release" && zip -q -r -9 -X "$dist/$name.zip" "$name")
echo "$dist/$name.zip"
