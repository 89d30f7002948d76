#!/usr/bin/env bash
# check_package.sh <quarzel_*.deb>: checks the Debian package without installing it. Its control
# data (fields, dependencies that this system can meet), its files (layout, owners, desktop entry,
# icons) and, unpacked into a temporary root, the program started from there
# (check_installed_start.sh). Every fault found is listed; exit 0 when there is none.
# No pipe here ends its reader early (grep -q, head): with pipefail the writer's SIGPIPE would
# count as a failure.
set -euo pipefail
deb=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
here=$(cd "$(dirname "$0")" && pwd)
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
faults=0
fault() { echo "package check: $*" >&2; faults=$((faults + 1)); }

dpkg-deb --info "$deb" >/dev/null ||
  { echo "package check: $deb is not a Debian package" >&2; exit 1; }
field() { dpkg-deb --field "$deb" "$1"; }

# 1. Control fields.
file_name=$(basename "$deb" .deb)  # quarzel_<version>_<architecture>
[ "$(field Package)" = quarzel ] || fault "Package is '$(field Package)', not quarzel"
[ "$(field Package)_$(field Version)_$(field Architecture)" = "$file_name" ] ||
  fault "the file name $file_name does not match Package_Version_Architecture of its control data"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
  fault "Architecture is '$(field Architecture)', this system is $(dpkg --print-architecture)"
[[ "$(field Maintainer)" =~ ^[^\<\>]+\ \<[^\<\>@\ ]+@[^\<\>\ ]+\>$ ]] ||
  fault "Maintainer '$(field Maintainer)' is not of the form 'Name <address>'"
for name in Version Section Priority Installed-Size Depends; do
  [ -n "$(field "$name")" ] || fault "the control field $name is missing or empty"
done
[[ "$(field Installed-Size)" =~ ^[0-9]+$ ]] ||
  fault "Installed-Size '$(field Installed-Size)' is no number"
description=$(field Description)
synopsis=${description%%$'\n'*}
[ -n "$synopsis" ] && [ "${#synopsis}" -le 80 ] && [[ "$synopsis" != *. ]] ||
  fault "the description's first line is not 1 to 80 characters without a full stop: '$synopsis'"
[ "$(wc -l <<<"$description")" -ge 2 ] ||
  fault "the description has no long text below its first line"
while IFS= read -r line; do
  [ "${#line}" -le 80 ] || fault "a line of the long description is over 80 characters: '$line'"
done < <(tail -n +2 <<<"$description")
dpkg-deb --info "$deb" md5sums >/dev/null 2>&1 || fault "the control archive holds no md5sums"

# 2. Dependencies: each clause of Depends met by an installed or an installable package, each
# package of Recommends known here.
version_of() { # package: installed version, else the candidate of apt's lists, else nothing
  local v
  v=$(dpkg-query -W -f='${db:Status-Abbrev} ${Version}' "$1" 2>/dev/null || true)
  if [[ "$v" == ii* ]]; then echo "${v#* }"; return; fi
  apt-cache policy "$1" 2>/dev/null | sed -n 's/^ *Candidate: //p' | grep -v '(none)' || true
}
meets() { # "name (op version)" alternative
  local name op want have
  name=$(sed -E 's/[ (].*//; s/:any$//' <<<"$1")
  have=$(version_of "$name")
  [ -n "$have" ] || return 1
  [[ "$1" == *"("* ]] || return 0
  op=$(sed -E 's/.*\(([<>=]+) *([^)]*)\).*/\1/' <<<"$1")
  want=$(sed -E 's/.*\(([<>=]+) *([^)]*)\).*/\2/' <<<"$1")
  case "$op" in
    '>=') op=ge ;; '<=') op=le ;; '>>') op=gt ;; '<<') op=lt ;; '=') op=eq ;; *) return 1 ;;
  esac
  dpkg --compare-versions "$have" "$op" "$want"
}
IFS=',' read -ra clauses <<<"$(field Depends)"
for clause in "${clauses[@]}"; do
  clause=$(sed -E 's/^ +| +$//g' <<<"$clause")
  met=
  IFS='|' read -ra alternatives <<<"$clause"
  for alternative in "${alternatives[@]}"; do
    meets "$(sed -E 's/^ +| +$//g' <<<"$alternative")" && { met=1; break; }
  done
  [ -n "$met" ] || fault "Depends: '$clause' cannot be met on this system"
done
IFS=',' read -ra clauses <<<"$(field Recommends)"
for clause in "${clauses[@]}"; do
  name=$(sed -E 's/^ +//; s/[ (|].*//' <<<"$clause")
  [ -n "$(version_of "$name")" ] ||
    fault "Recommends names '$name', which no package source here knows"
done

# 3. Files: all under /usr, owned by root, none writable by others.
while read -r mode owner _ _ _ path rest; do
  [[ "$path" == ./usr/* || "$path" == ./ || "$path" == ./usr/ ]] || fault "$path lies outside /usr"
  [ "$owner" = root/root ] || fault "$path belongs to $owner, not root/root"
  [[ "$mode" == l* || "${mode:8:1}" != w ]] || fault "$path is writable by everyone ($mode)"
  : "$rest"
done < <(dpkg-deb --contents "$deb")

dpkg-deb -x "$deb" "$root"
usr=$root/usr
[ "$(readlink "$usr/bin/quarzel")" = ../lib/quarzel/quarzel ] ||
  fault "usr/bin/quarzel is not the link ../lib/quarzel/quarzel"
program=$usr/lib/quarzel/quarzel
if [ -x "$program" ]; then
  kind=$(file -b "$program")
  [[ "$kind" == ELF* ]] || fault "usr/lib/quarzel/quarzel is no ELF program: $kind"
  [[ "$kind" != *"not stripped"* ]] || fault "usr/lib/quarzel/quarzel is not stripped"
else
  fault "usr/lib/quarzel/quarzel is missing or not executable"
fi
for lang in English Deutsch; do
  [ -s "$usr/lib/quarzel/lang/$lang.lang" ] || fault "usr/lib/quarzel/lang/$lang.lang is missing"
done

# 4. The licence: Debian's copyright file, in the machine-readable form, naming the GPL version 3
# or later and holding its text.
copyright=$usr/share/doc/quarzel/copyright
if [ -f "$copyright" ]; then
  [ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fault "usr/share/doc/quarzel/copyright is not in the machine-readable format (no Format line)"
  grep -qx 'License: GPL-3+' "$copyright" ||
    fault "usr/share/doc/quarzel/copyright names no 'License: GPL-3+'"
  grep -q '^ *GNU GENERAL PUBLIC LICENSE$' "$copyright" && grep -q '^ *Version 3, 29 June 2007$' "$copyright" ||
    fault "usr/share/doc/quarzel/copyright does not hold the text of the GNU GPL version 3"
else
  fault "usr/share/doc/quarzel/copyright is missing"
fi
[ -s "$usr/share/doc/quarzel/README.md" ] ||
  fault "usr/share/doc/quarzel/README.md, where messages send users, is missing"

# 5. The desktop entry and the icons it names.
desktop=$usr/share/applications/quarzel.desktop
if [ -f "$desktop" ]; then
  [ "$(head -n 1 "$desktop")" = "[Desktop Entry]" ] ||
    fault "quarzel.desktop does not begin with [Desktop Entry]"
  entry() { sed -n "s/^$1=//p" "$desktop"; }
  [ "$(entry Type)" = Application ] || fault "quarzel.desktop: Type is not Application"
  [ -n "$(entry Name)" ] || fault "quarzel.desktop has no Name"
  exec_program=$(entry Exec | cut -d' ' -f1)
  [ -n "$exec_program" ] && [ -e "$usr/bin/$exec_program" ] ||
    fault "quarzel.desktop: Exec '$(entry Exec)' is no program of the package's usr/bin"
  [ "$(entry Terminal)" = false ] || fault "quarzel.desktop: Terminal is not false"
  [[ "$(entry Categories)" == *";" ]] || fault "quarzel.desktop: Categories does not end with ';'"
  main='AudioVideo|Audio|Video|Development|Education|Game|Graphics|Network|Office|Science|'
  main+='Settings|System|Utility'
  [[ ";$(entry Categories)" =~ \;($main)\; ]] ||
    fault "quarzel.desktop: Categories '$(entry Categories)' names no main category"
  icon=$(entry Icon)
  [ -n "$icon" ] || fault "quarzel.desktop has no Icon"
  for size in 16 32 48 64 256; do
    png=$usr/share/icons/hicolor/${size}x$size/apps/$icon.png
    if [ -f "$png" ]; then
      kind=$(file -b "$png")
      [[ "$kind" == "PNG image data, $size x $size,"* ]] ||
        fault "${png#"$root"/} is not a $size x $size PNG: $kind"
    else
      fault "the icon ${png#"$root"/} is missing"
    fi
  done
  [ -f "$usr/share/icons/hicolor/scalable/apps/$icon.svg" ] ||
    fault "the scalable icon $icon.svg is missing"
else
  fault "usr/share/applications/quarzel.desktop is missing"
fi

# 6. The program, started from the unpacked root through its link.
if [ "$faults" -eq 0 ]; then
  "$here/check_installed_start.sh" "$usr/bin/quarzel" ||
    fault "the program unpacked into $root did not start as installed"
fi

[ "$faults" -eq 0 ] || { echo "package check: $faults fault(s) in $(basename "$deb")" >&2; exit 1; }
echo "package check: $(basename "$deb") is sound, and starts unpacked into a temporary root"
