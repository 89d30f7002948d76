#!/usr/bin/env bash
# libvterm for 64-bit Windows (MinGW-w64), a static library built from Debian's own libvterm
# source package, once per machine, into the cache folder windows/qt-mingw.sh uses, keyed on the
# source version, the compiler's version and the flags.
#   windows/vterm-mingw.sh prefix   the install (include/, lib/libvterm.a; built if missing); prints its path
#   windows/vterm-mingw.sh key      prints the key
# The source version is the host's libvterm-dev (the native build's), so both builds interpret a
# terminal alike.
set -euo pipefail

compiler=x86_64-w64-mingw32-gcc-posix
archiver=x86_64-w64-mingw32-gcc-ar-posix
# Plain C99, as Debian's Makefile builds it; its own warnings are not ours to fix.
flags=(-std=c99 -O2 -w)

fail() { echo "windows/vterm-mingw.sh: $*" >&2; exit 1; }
# shellcheck source=windows/debian-source.sh
. "$(dirname "$0")/debian-source.sh"

source_version() {
  dpkg-query -W -f='${source:Version}' libvterm-dev 2>/dev/null ||
    fail "the host's libvterm (libvterm-dev) is not installed; ./quarzel.sh test installs it"
}
compiler_version() {
  command -v "$compiler" >/dev/null || fail "$compiler is missing; install gcc-mingw-w64-x86-64-posix"
  command -v "$archiver" >/dev/null || archiver=x86_64-w64-mingw32-ar
  "$compiler" --version | head -n 1
}

key_text() {
  echo "source package: libvterm $(source_version)"
  echo "compiler: $(compiler_version)"
  printf 'flag: %s\n' "${flags[@]}"
}
install_dir() { echo "$(cache_root)/vterm-mingw-$(key_hash)"; }

scratch=()
trap 'rm -rf "${scratch[@]}"' EXIT

fetch_source() { # work folder; prints the unpacked source folder
  fetch_debian_source "$1" libvterm "$(source_version)"
}

build_from_source() { # install dir
  local dest=$1 work src file
  work=$(mktemp -d "$(cache_root)/vterm-build.XXXXXX")
  scratch+=("$work" "$dest.partial")
  src=$(fetch_source "$work")
  src=${src%/}
  # The encoding tables (src/encoding/*.inc, src/fullwidth.inc) come made in the source.
  [ -f "$src/src/encoding/DECdrawing.inc" ] || fail "$src lacks its encoding tables (src/encoding/*.inc)"
  mkdir -p "$work/obj"
  for file in "$src"/src/*.c; do
    "$compiler" "${flags[@]}" -I"$src/include" -c "$file" -o "$work/obj/$(basename "$file" .c).o"
  done
  rm -rf "$dest.partial"
  mkdir -p "$dest.partial/include" "$dest.partial/lib"
  "$archiver" rcs "$dest.partial/lib/libvterm.a" "$work"/obj/*.o
  cp "$src"/include/vterm.h "$src"/include/vterm_keycodes.h "$dest.partial/include/"
  cp "$src/LICENSE" "$dest.partial/LICENSE.txt"
  cp "$src/debian/copyright" "$dest.partial/DEBIAN-COPYRIGHT.txt"
  finish_install "$dest" "$work"
}

case "${1:-}" in
  prefix) ensure_built_prefix libvterm lib/libvterm.a ;;
  key) key_text ;;
  *) echo "usage: $0 prefix | key" >&2; exit 2 ;;
esac
