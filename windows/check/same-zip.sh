#!/usr/bin/env bash
# same-zip.sh <Windows build folder> <work folder>: the release zip made twice from this build
# (the second time later, with another umask and time zone) must be the same bytes; in it every
# PE file and every entry carries the one time of the commit, LICENSE.txt is Quarzel's licence,
# and quarzel.exe has its icon, version information and manifest.
set -euo pipefail
export TZ=UTC LC_ALL=C  # objdump and unzip show times in local time
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "$1" && pwd)
work=$2
rm -rf "$work"
mkdir -p "$work"
faults=0
fault() { echo "same-zip: $*" >&2; faults=$((faults + 1)); }

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
name=Quarzel-$version-windows-x64
epoch=$(git -C "$here/.." log -1 --format=%ct 2>/dev/null || stat -c %Y "$here/../CMakeLists.txt")
pe_time() { x86_64-w64-mingw32-objdump -p "$1" | sed -n '/^Time\/Date[[:space:]]/{s/^Time\/Date[[:space:]]*//p;q;}'; }
export_time() { x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^Time\/Date stamp[[:space:]]*//p'; }

# The linker writes no time of its own into quarzel.exe.
[ "$(pe_time "$build/bin/quarzel.exe")" = "$(date -d @0 '+%a %b %e %H:%M:%S %Y')" ] ||
  fault "the linker put a time into quarzel.exe: $(pe_time "$build/bin/quarzel.exe")"

(umask 022 && env -u SOURCE_DATE_EPOCH TZ=UTC "$here/make-zip.sh" "$build" "$work/first" >/dev/null)
(umask 077 && env -u SOURCE_DATE_EPOCH TZ=Pacific/Kiritimati "$here/make-zip.sh" "$build" "$work/second" >/dev/null)
cmp "$work/first/$name.zip" "$work/second/$name.zip" ||
  fault "two zips of one build differ (first at $(cmp "$work/first/$name.zip" "$work/second/$name.zip" | sed 's/.*differ: //'))"

unzip -q "$work/first/$name.zip" -d "$work/unzipped"
folder=$work/unzipped/$name
want=$(date -d "@$epoch" '+%a %b %e %H:%M:%S %Y')
while IFS= read -r -d '' file; do
  [ "$(pe_time "$file")" = "$want" ] ||
    fault "${file#"$folder"/} carries the time $(pe_time "$file"), not the commit's $want"
  stamp=$(export_time "$file")
  [ -z "$stamp" ] || [ "$((16#$stamp))" -eq "$epoch" ] ||
    fault "${file#"$folder"/}'s export table is dated $stamp, not the commit's $(printf %x "$epoch")"
done < <(find "$folder" \( -name '*.exe' -o -name '*.dll' \) -print0)
entry_time=$(date -d "@$epoch" '+%Y%m%d.%H%M%S')
while read -r _ _ _ _ _ _ when entry; do
  # DOS times count in steps of two seconds.
  [ "${when:0:13}" = "${entry_time:0:13}" ] || fault "the entry $entry is dated $when, not $entry_time"
done < <(unzip -Z -T "$work/first/$name.zip" | sed -n '/^[-d]/p')

# Quarzel's own licence, with Windows line ends.
[ -f "$folder/LICENSE.txt" ] && [ "$(tr -d '\r' <"$folder/LICENSE.txt" | cmp - "$here/../LICENSE" && echo same)" = same ] ||
  fault "LICENSE.txt in the zip is not the repository's LICENSE"

# The resources of quarzel.exe, as windres reads them back.
resources=$(x86_64-w64-mingw32-windres -i "$folder/quarzel.exe" -O rc)
IFS=. read -r major minor patch <<<"$version"
grep -q "^1 14 /\* RT_GROUP_ICON \*/" <<<"$resources" || fault "quarzel.exe has no icon"
grep -q "FILEVERSION $major, $minor, $patch, 0" <<<"$resources" ||
  fault "quarzel.exe's version information does not give $version"
grep -q "VALUE \"ProductVersion\", \"$version\"" <<<"$resources" ||
  fault "quarzel.exe's ProductVersion is not $version"
grep -q "^1 24 /\* RT_MANIFEST \*/" <<<"$resources" || fault "quarzel.exe has no manifest"
for part in 'PerMonitorV2' 'Microsoft.Windows.Common-Controls' '6.0.0.0'; do
  grep -q "$part" <<<"$resources" || fault "quarzel.exe's manifest lacks $part"
done
# The icon is the committed PNGs, as windows/make-ico.py packs them.
python3 "$here/make-ico.py" "$work/quarzel.ico" "$here"/../resources/icons/quarzel-{16,32,48,64,256}.png
cmp -s "$work/quarzel.ico" "$here/../resources/quarzel.ico" ||
  fault "resources/quarzel.ico is not made from resources/icons (run windows/make-ico.py)"

[ "$faults" -eq 0 ] || { echo "same-zip: $faults fault(s)" >&2; exit 1; }
echo "same-zip: two zips of one build are the same bytes, dated $want"
