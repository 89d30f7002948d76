#!/usr/bin/env bash
# Qt for 64-bit Windows (MinGW-w64), built from Debian's own qt6-base source package with the
# host's Qt tools (moc, uic, rcc) as QT_HOST_PATH, once per machine, into a cache folder keyed on
# the source version, the MinGW compiler's version and the configure flags.
#   windows/qt-mingw.sh prefix              the Qt install (built or unpacked if missing); prints its path
#   windows/qt-mingw.sh key                 prints the key
#   windows/qt-mingw.sh configure <folder>  fetches the source and configures it in <folder> (no build)
# QUARZEL_QT_MINGW_ARCHIVE=<file.tar.xz> names a prebuilt install (one folder qt6-mingw/ with
# BUILD-INFO.txt, as this script's "pack" would make it or as configure-qt6-mingw.sh beside the
# archive made it); it is taken only when its key is this one. QUARZEL_JOBS sets the build's jobs.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

compiler=x86_64-w64-mingw32-g++-posix
# The flags that make Qt for Quarzel: Core, Gui, Widgets, Test and the Windows platform, its
# third-party parts bundled so that the DLLs need nothing but the MinGW runtime. tabletevent:
# Debian's source lacks 3rdparty/wintab; androiddeployqt: Debian's cross patch turns it on;
# directwrite3: with direct2d off the link of qwindows.dll fails otherwise.
flags=(
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
  -DFEATURE_opengl=OFF -DINPUT_opengl=no
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
  -DFEATURE_testlib=ON -DFEATURE_widgets=ON -DFEATURE_gui=ON
  -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF -DFEATURE_zstd=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_directwrite3=OFF
  -DFEATURE_androiddeployqt=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF
  -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_doubleconversion=OFF -DFEATURE_icu=OFF -DFEATURE_pkg_config=OFF
)

fail() { echo "windows/qt-mingw.sh: $*" >&2; exit 1; }
# shellcheck source=windows/debian-source.sh
. "$(dirname "$0")/debian-source.sh"

# The host's Qt is the source version: its moc, uic and rcc must match the libraries.
source_version() {
  dpkg-query -W -f='${source:Version}' qt6-base-dev 2>/dev/null ||
    fail "the host's Qt (qt6-base-dev) is not installed; ./quarzel.sh test installs it"
}
compiler_version() {
  command -v "$compiler" >/dev/null || fail "$compiler is missing; install g++-mingw-w64-x86-64-posix"
  "$compiler" --version | head -n 1
}

# The key in words, one item a line; the cache folder is named by its hash.
key_text() {
  echo "source package: qt6-base $(source_version)"
  echo "compiler: $(compiler_version)"
  printf 'flag: %s\n' "${flags[@]}"
}
install_dir() { echo "$(cache_root)/qt6-mingw-$(key_hash)"; }

# The key of an unpacked archive: its own KEY.txt when this script made it; otherwise the source
# and compiler lines of BUILD-INFO.txt and the flags of the configure script beside the archive.
archive_key_text() { # unpacked qt6-mingw folder, archive path
  local dir=$1 archive=$2 script
  if [ -f "$dir/KEY.txt" ]; then cat "$dir/KEY.txt"; return; fi
  [ -f "$dir/BUILD-INFO.txt" ] || return 0
  sed -n 's/^source package: *\(qt6-base [^ ]*\).*/source package: \1/p' "$dir/BUILD-INFO.txt"
  sed -n 's/^compiler: *\(.*[^ ]\) *$/compiler: \1/p' "$dir/BUILD-INFO.txt"
  script=$(dirname "$archive")/configure-qt6-mingw.sh
  [ -f "$script" ] || return 0
  # Every -D of the configure call but the two that name places on that machine.
  grep -o -- '-D[A-Za-z0-9_]*=[^ \\]*' "$script" |
    grep -v -e '^-DCMAKE_TOOLCHAIN_FILE=' -e '^-DCMAKE_INSTALL_PREFIX=' | sed 's/^/flag: /'
}

unpack_archive() { # archive, install dir; 0 when taken
  local archive=$1 dest=$2 tmp
  [ -f "$archive" ] || fail "QUARZEL_QT_MINGW_ARCHIVE names $archive, which is not there"
  tmp=$(mktemp -d "$(cache_root)/unpack.XXXXXX")
  scratch+=("$tmp")
  tar -xJf "$archive" -C "$tmp" || { rm -rf "$tmp"; fail "$archive could not be unpacked"; }
  if [ ! -d "$tmp/qt6-mingw" ] || [ "$(archive_key_text "$tmp/qt6-mingw" "$archive")" != "$(key_text)" ]; then
    echo "windows/qt-mingw.sh: $archive was not built from this key (source, compiler, flags); building Qt from source instead" >&2
    diff <(archive_key_text "$tmp/qt6-mingw" "$archive") <(key_text) >&2 || true
    rm -rf "$tmp"
    return 1
  fi
  key_text >"$tmp/qt6-mingw/KEY.txt"
  rm -rf "$dest"
  mv "$tmp/qt6-mingw" "$dest"
  rm -rf "$tmp"
  echo "windows/qt-mingw.sh: Qt for MinGW taken from $archive" >&2
}

fetch_source() { # work folder; prints the unpacked source folder
  fetch_debian_source "$1" qt6-base "$(source_version)"
}

configure_source() { # source folder, build folder, install prefix
  cmake -S "$1" -B "$2" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$here/qt-mingw-toolchain.cmake" \
    -DCMAKE_INSTALL_PREFIX="$3" "${flags[@]}"
}

scratch=()
trap 'rm -rf "${scratch[@]}"' EXIT

build_from_source() { # install dir
  local dest=$1 work src
  work=$(mktemp -d "$(cache_root)/build.XXXXXX")
  scratch+=("$work" "$dest.partial")
  src=$(fetch_source "$work")
  configure_source "$src" "$work/build" "$dest.partial"
  cmake --build "$work/build" --parallel "${QUARZEL_JOBS:-$(nproc)}"
  rm -rf "$dest.partial"
  cmake --install "$work/build" >/dev/null
  cp "$src/debian/copyright" "$dest.partial/DEBIAN-COPYRIGHT.txt"
  {
    echo "Qt 6 base (Core, Gui, Widgets, Test) for 64-bit Windows, built with Debian's MinGW-w64 by windows/qt-mingw.sh."
    echo "source package:  qt6-base $(source_version) (apt-get source qt6-base)"
    echo "compiler:        $(compiler_version)"
  } >"$dest.partial/BUILD-INFO.txt"
  key_text >"$dest.partial/KEY.txt"
  rm -rf "$dest"
  mv "$dest.partial" "$dest"
  rm -rf "$work"
}

ensure_prefix() {
  local dest
  dest=$(install_dir)
  mkdir -p "$(cache_root)"
  if [ -f "$dest/KEY.txt" ] && [ "$(cat "$dest/KEY.txt")" = "$(key_text)" ]; then
    echo "$dest"; return
  fi
  if [ -n "${QUARZEL_QT_MINGW_ARCHIVE:-}" ] && unpack_archive "$QUARZEL_QT_MINGW_ARCHIVE" "$dest"; then
    echo "$dest"; return
  fi
  echo "windows/qt-mingw.sh: building Qt for MinGW from source into $dest (about 63 CPU-minutes)" >&2
  build_from_source "$dest" >&2
  echo "$dest"
}

case "${1:-}" in
  prefix) ensure_prefix ;;
  key) key_text ;;
  configure)
    [ -n "${2:-}" ] || fail "usage: $0 configure <folder>"
    mkdir -p "$2"
    src=$(fetch_source "$(cd "$2" && pwd)")
    configure_source "$src" "$2/build" "$2/install"
    ;;
  *) echo "usage: $0 prefix | key | configure <folder>" >&2; exit 2 ;;
esac
