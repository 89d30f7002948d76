#!/usr/bin/env bash
# SQLite for 64-bit Windows (MinGW-w64), a static library built from Debian's own sqlite3 source
# package, once per machine, into the cache folder windows/qt-mingw.sh uses, keyed on the source
# version, the compiler's version and the flags.
#   windows/sqlite-mingw.sh prefix   the install (include/, lib/libsqlite3.a; built if missing); prints its path
#   windows/sqlite-mingw.sh key      prints the key
# The source version is the host's libsqlite3-dev (the native build's), so both builds read and
# write the build history alike. The source holds no single-file form of SQLite: it is made with
# the source's own tools (the host's C compiler and tclsh), then compiled with MinGW.
set -euo pipefail

compiler=x86_64-w64-mingw32-gcc-posix
archiver=x86_64-w64-mingw32-gcc-ar-posix
# The history needs the core alone: no extensions loaded at run time. Built for size, as the
# program is (the zip is downloaded by every user). Its own warnings are not ours to fix.
flags=(-std=c99 -Os -w -DSQLITE_THREADSAFE=1 -DSQLITE_OMIT_LOAD_EXTENSION)

fail() { echo "windows/sqlite-mingw.sh: $*" >&2; exit 1; }
# shellcheck source=windows/debian-source.sh
. "$(dirname "$0")/debian-source.sh"

source_version() {
  dpkg-query -W -f='${source:Version}' libsqlite3-dev 2>/dev/null ||
    fail "the host's SQLite (libsqlite3-dev) is not installed; ./quarzel.sh test installs it"
}
compiler_version() {
  command -v "$compiler" >/dev/null || fail "$compiler is missing; install gcc-mingw-w64-x86-64-posix"
  command -v "$archiver" >/dev/null || archiver=x86_64-w64-mingw32-ar
  "$compiler" --version | head -n 1
}

key_text() {
  echo "source package: sqlite3 $(source_version)"
  echo "compiler: $(compiler_version)"
  printf 'flag: %s\n' "${flags[@]}"
}
install_dir() { echo "$(cache_root)/sqlite-mingw-$(key_hash)"; }

scratch=()
trap 'rm -rf "${scratch[@]}"' EXIT

build_from_source() { # install dir
  local dest=$1 work src
  command -v tclsh >/dev/null || fail "tclsh is missing (it makes sqlite3.c from the source); install tcl"
  command -v cc >/dev/null || fail "the host's C compiler is missing; install gcc"
  command -v make >/dev/null || fail "make is missing (it runs the source's own build); install make"
  work=$(mktemp -d "$(cache_root)/sqlite-build.XXXXXX")
  scratch+=("$work" "$dest.partial")
  src=$(fetch_debian_source "$work" sqlite3 "$(source_version)")
  src=${src%/}
  mkdir -p "$work/host"
  (cd "$work/host" && "$src/configure" --disable-tcl >"$work/configure.log" 2>&1) ||
    { tail -n 30 "$work/configure.log" >&2; fail "configuring the SQLite source failed"; }
  (cd "$work/host" && make sqlite3.c >"$work/make.log" 2>&1) ||
    { tail -n 30 "$work/make.log" >&2; fail "making sqlite3.c from the source failed"; }
  "$compiler" "${flags[@]}" -c "$work/host/sqlite3.c" -o "$work/sqlite3.o"
  rm -rf "$dest.partial"
  mkdir -p "$dest.partial/include" "$dest.partial/lib"
  "$archiver" rcs "$dest.partial/lib/libsqlite3.a" "$work/sqlite3.o"
  cp "$work/host/sqlite3.h" "$dest.partial/include/"
  cp "$src/LICENSE.md" "$dest.partial/LICENSE.txt"
  cp "$src/debian/copyright" "$dest.partial/DEBIAN-COPYRIGHT.txt"
  finish_install "$dest" "$work"
}

case "${1:-}" in
  prefix) ensure_built_prefix SQLite lib/libsqlite3.a ;;
  key) key_text ;;
  *) echo "usage: $0 prefix | key" >&2; exit 2 ;;
esac
