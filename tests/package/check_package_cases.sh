#!/usr/bin/env bash
# check_package_cases.sh <build dir>: resources/check_package.sh over packages made from the
# build's installed tree, one fault each, and over the sound one. Each faulty package must be
# refused with its fault named; the sound one must pass (and starts on an Xvfb).
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
arch=$(dpkg --print-architecture)

base=$work/base
cmake --install "$build" --prefix "$base/usr" --strip >/dev/null
mkdir -p "$base/DEBIAN"
# Alternatives and each kind of version relation, all of them met here.
cat >"$base/DEBIAN/control" <<CONTROL
Package: quarzel
Version: 1.0.1
Architecture: $arch
Maintainer: Quarzel developers <dev@example.invalid>
Installed-Size: 900
Depends: libc6 (>= 2.0), quarzel-no-such-package | libc6 (>> 1.0), dpkg (<< 999)
Recommends: dpkg
Section: games
Priority: optional
Description: Map compile front-end for Allied Assault
 Quarzel writes the build script for compiling maps.
CONTROL

control() { sed -i "$1" "$tree/DEBIAN/control"; }
# case name | what is done to the tree | what the refusal must say ("" for the sound package)
cases=(
  "DependsTooNew|control 's/libc6 (>= 2.0)/libc6 (>= 99)/'|Depends: 'libc6 \\(>= 99\\)' cannot be met"
  "DependsUnknown|control 's/^Depends: /Depends: quarzel-no-such-package, /'|Depends: 'quarzel-no-such-package' cannot"
  "RecommendsUnknown|control 's/^Recommends: .*/Recommends: quarzel-no-such-package/'|Recommends names 'quarzel-no-such-package'"
  "OtherArchitecture|control 's/^Architecture: .*/Architecture: mips/'|Architecture is 'mips'"
  "VersionNotInFileName|control 's/^Version: .*/Version: 1.0.2/'|does not match Package_Version_Architecture"
  "MaintainerWithoutAddress|control 's/^Maintainer: .*/Maintainer: Quarzel developers/'|Maintainer 'Quarzel developers' is not of the form"
  "NoSection|control '/^Section:/d'|control field Section is missing"
  "SynopsisWithFullStop|control 's/^Description: .*/Description: Map compile front-end./'|first line is not 1 to 80 characters"
  "LongDescriptionLine|control 's/^ Quarzel writes.*/ Quarzel writes the build script for compiling maps with Q3map.exe and MOHlight.exe./'|over 80 characters"
  "NoLongDescription|control '/^ Quarzel writes/d'|no long text below its first line"
  "NoMd5sums|rm \"\$tree/DEBIAN/md5sums\"|holds no md5sums"
  "FileOutsideUsr|mkdir -p \"\$tree/etc\" && touch \"\$tree/etc/quarzel.conf\"|./etc/quarzel.conf lies outside /usr"
  "WritableByEveryone|chmod o+w \"\$tree/usr/lib/quarzel/lang/English.lang\"|English.lang is writable by everyone"
  "LinkIsACopy|rm \"\$tree/usr/bin/quarzel\" && cp \"\$tree/usr/lib/quarzel/quarzel\" \"\$tree/usr/bin/\"|usr/bin/quarzel is not the link"
  "NotStripped|cp \"$build/bin/quarzel\" \"\$tree/usr/lib/quarzel/quarzel\"|quarzel is not stripped"
  "LanguageFileMissing|rm \"\$tree/usr/lib/quarzel/lang/Deutsch.lang\"|Deutsch.lang is missing"
  "DesktopEntryMissing|rm \"\$tree/usr/share/applications/quarzel.desktop\"|quarzel.desktop is missing"
  "ExecNotInThePackage|sed -i 's/^Exec=.*/Exec=quarzel-gui %f/' \"\$tree/usr/share/applications/quarzel.desktop\"|Exec 'quarzel-gui %f' is no program"
  "NoMainCategory|sed -i 's/^Categories=.*/Categories=Qt;KDE;/' \"\$tree/usr/share/applications/quarzel.desktop\"|names no main category"
  "CategoriesUnterminated|sed -i 's/^Categories=.*/Categories=Game/' \"\$tree/usr/share/applications/quarzel.desktop\"|does not end with ';'"
  "IconOfAnotherName|sed -i 's/^Icon=.*/Icon=quarzel-map/' \"\$tree/usr/share/applications/quarzel.desktop\"|icon usr/share/icons/hicolor/16x16/apps/quarzel-map.png is missing"
  "IconOfTheWrongSize|cp \"$source_dir/resources/icons/quarzel-16.png\" \"\$tree/usr/share/icons/hicolor/48x48/apps/quarzel.png\"|48x48/apps/quarzel.png is not a 48 x 48 PNG"
  "ScalableIconMissing|rm \"\$tree/usr/share/icons/hicolor/scalable/apps/quarzel.svg\"|scalable icon quarzel.svg is missing"
  "CopyrightMissing|rm \"\$tree/usr/share/doc/quarzel/copyright\"|copyright is missing"
  "CopyrightOfAnotherLicence|sed -i 's/^License: GPL-3+\$/License: MIT/' \"\$tree/usr/share/doc/quarzel/copyright\"|names no 'License: GPL-3\\+'"
  "CopyrightWithoutTheText|sed -i '/Version 3, 29 June 2007/d' \"\$tree/usr/share/doc/quarzel/copyright\"|does not hold the text of the GNU GPL version 3"
  "ReadmeMissing|rm \"\$tree/usr/share/doc/quarzel/README.md\"|README.md, where messages send users, is missing"
  "Sound|:|"
)

failures=0
for row in "${cases[@]}"; do
  IFS='|' read -r name change expected <<<"$row"
  tree=$work/$name
  cp -a "$base" "$tree"
  (cd "$tree" && find usr -type f -exec md5sum {} + >DEBIAN/md5sums)
  eval "$change"
  mkdir -p "$work/out/$name"
  deb=$work/out/$name/quarzel_1.0.1_$arch.deb
  dpkg-deb --root-owner-group -Zgzip -z1 --build "$tree" "$deb" >/dev/null
  status=0
  output=$("$source_dir/resources/check_package.sh" "$deb" 2>&1) || status=$?
  if [ -z "$expected" ]; then
    [ "$status" -eq 0 ] || { echo "FAIL $name: a sound package was refused:"; echo "$output"; failures=$((failures + 1)); }
  elif [ "$status" -eq 0 ] || ! grep -qE -- "$expected" <<<"$output"; then
    echo "FAIL $name: expected a refusal saying /$expected/, got (exit $status):"
    echo "$output"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
done
[ "$failures" -eq 0 ]
