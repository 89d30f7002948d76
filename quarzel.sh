#!/usr/bin/env bash
# Quarzel's one entry for developers and CI.
#   ./quarzel.sh start   install what is missing, build the program only, start Quarzel
#                        (further arguments go to Quarzel: ./quarzel.sh start some.map)
#   ./quarzel.sh check   build the program, run the logic and window tests (installs nothing)
#   ./quarzel.sh test    install what is missing, build every configuration, run every test
#   ./quarzel.sh bench   install what is missing, build, run the benchmarks (figures, not tests,
#                        each ratio beside its goal; the Windows program too, under Wine)
#   ./quarzel.sh windows install what is missing, build for Windows, write dist/Quarzel-<version>-windows-x64.zip
#   ./quarzel.sh same-zip   the Windows zip made in two fresh clones of the commit: the same bytes
set -euo pipefail
cd "$(dirname "$0")"

# What building and running Quarzel need (a build runs under Wine); start installs only these.
run_packages=(
  cmake ninja-build g++ pkg-config libvterm-dev libsqlite3-dev
  qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl-dev fonts-dejavu-core
  fonts-dejavu-extra wine wine64
)
# What the tests, the Windows build and the package need besides.
test_packages=(
  googletest libgtest-dev libgmock-dev
  gcc-mingw-w64-x86-64 g++-mingw-w64-x86-64
  xvfb xauth xdotool x11-utils clang libclang-rt-14-dev dpkg-dev file
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-i686 zip unzip xz-utils python3 locales
  tcl make dbus-daemon
)

install_missing() { # package...
  local missing=() p
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

jobs=${QUARZEL_JOBS:-$(nproc 2>/dev/null || echo 2)}

# The game's tools and the game are 32-bit programs; Debian's wine runs them only with wine32,
# which needs the i386 architecture. Said, not done: adding an architecture is the user's call.
say_if_wine_lacks_32bit() {
  command -v dpkg-query >/dev/null || return 0
  dpkg-query -W -f='${Status}' wine32:i386 2>/dev/null | grep -q 'install ok installed' && return 0
  local sudo=
  [ "$(id -u)" -ne 0 ] && sudo="sudo "
  cat >&2 <<MESSAGE
Note: this Wine has no 32-bit part (wine32:i386 is not installed), and the game's map tools
and the game are 32-bit programs: Quarzel starts, but a build cannot run them. Install it with
  ${sudo}dpkg --add-architecture i386 && ${sudo}apt-get update && ${sudo}apt-get install wine32:i386
MESSAGE
}

configure_build() { # dir, cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" --parallel "$jobs"
}

# Only what starting Quarzel needs: the program and its language files, none of the tests.
build_program() { # dir, cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" --parallel "$jobs" --target quarzel quarzel_lang
}

# The Windows build with the windows: Qt for MinGW from windows/qt-mingw.sh (built once per
# machine, or taken from QUARZEL_QT_MINGW_ARCHIVE when that was built from the same key), and
# libvterm and SQLite for MinGW from windows/vterm-mingw.sh and windows/sqlite-mingw.sh (built
# once per machine, in seconds).
# QUARZEL_WINDOWS_TARGETS names the targets to build (empty: all of them, the tests too).
configure_windows() { # dir, cmake args...
  local dir=$1 qt vterm sqlite
  shift
  qt=$(QUARZEL_JOBS=$jobs windows/qt-mingw.sh prefix)
  vterm=$(windows/vterm-mingw.sh prefix)
  sqlite=$(windows/sqlite-mingw.sh prefix)
  cmake -S . -B "$dir" -G Ninja "$@" -DCMAKE_BUILD_TYPE=Release -DQUARZEL_WITH_QT=ON -DQUARZEL_BENCH=ON \
    -DQUARZEL_WINE_TESTS=OFF -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr -DQUARZEL_VTERM_PREFIX="$vterm" \
    -DQUARZEL_SQLITE_PREFIX="$sqlite"
  # shellcheck disable=SC2086 # the names split at blanks
  cmake --build "$dir" --parallel "$jobs" ${QUARZEL_WINDOWS_TARGETS:+--target $QUARZEL_WINDOWS_TARGETS}
}

# A test that fails gets one second run, and one that fails twice fails the tier: a few tests
# that run Wine's real cmd and stop processes still miss their moment now and then on a loaded
# machine (the Tests section of docs/contributing.md names them). Every failure is printed either way.
run_tests() { # dir, ctest args...
  local dir=$1; shift
  ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 600 \
    --repeat until-pass:2 "$@"
}

# The fuzz targets (clang, libFuzzer): the kept inputs replayed, then a few seconds of fuzzing
# each from them; new inputs and crash files go to a scratch folder, not into fuzz/corpus.
fuzz_smoke() { # dir
  local dir=$1
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQUARZEL_WITH_QT=OFF -DQUARZEL_FUZZ=ON -DQUARZEL_BENCH=OFF -DQUARZEL_WINE_TESTS=OFF
  cmake --build "$dir" --parallel "$jobs" --target quarzel_fuzz
  ctest --test-dir "$dir" -L fuzz --output-on-failure --timeout 600
  local target scratch extra
  for target in fuzz/fuzz_*.cpp; do
    target=$(basename "$target" .cpp)
    scratch=$(mktemp -d)
    extra=()
    [ -f "fuzz/${target#fuzz_}.dict" ] && extra=(-dict="fuzz/${target#fuzz_}.dict")
    echo "fuzzing $target for 5 s"
    if ! "$dir/bin/$target" -max_total_time=5 -artifact_prefix="$scratch/" "${extra[@]}" \
        "$scratch" "fuzz/corpus/$target" >"$scratch/log" 2>&1; then
      tail -n 40 "$scratch/log"
      echo "$target found a fault; the input is in $scratch" >&2
      return 1
    fi
    grep -a '^Done' "$scratch/log" || true
    rm -rf "$scratch"
  done
}

# The Debian package: built, then checked without installing it (resources/check_package.sh):
# its control data and files, and the program unpacked into a temporary root and started from
# there with a fresh settings folder (offscreen it must keep running; on Xvfb its main window
# must come up, which a language-folder error would hold back).
package_check() { # dir of the built program
  local dir=$1
  rm -f "$dir"/quarzel_*.deb
  (cd "$dir" && cpack -G DEB >/dev/null)
  resources/check_package.sh "$(ls "$(cd "$dir" && pwd)"/quarzel_*.deb)"
}

# What check needs: the main build with its logic and window tests; no Wine, MinGW or clang
# (where Wine and MinGW are there, the hostile-input suite runs its scripts under Wine's cmd).
check_packages=(
  cmake ninja-build g++ pkg-config libvterm-dev libsqlite3-dev qt6-base-dev qt6-base-dev-tools libgl-dev
  qt6-translations-l10n fonts-dejavu-core fonts-dejavu-extra googletest libgtest-dev libgmock-dev
  dbus-daemon
)

# Says what is missing and the command that installs it, and stops; installs nothing.
require_check_tools() {
  local missing=() p sudo=
  [ "$(id -u)" -ne 0 ] && sudo="sudo "
  if command -v dpkg-query >/dev/null; then
    for p in "${check_packages[@]}"; do
      dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
    done
    [ ${#missing[@]} -eq 0 ] && return 0
    echo "check needs ${missing[*]}; install with: ${sudo}apt-get install ${missing[*]}" >&2
    exit 1
  fi
  for p in cmake ninja c++; do
    command -v "$p" >/dev/null || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "check needs ${missing[*]} (and Qt 6 Widgets and Test, GoogleTest): install them" >&2
  exit 1
}

case "${1:-}" in
  start)
    install_missing "${run_packages[@]}"
    say_if_wine_lacks_32bit
    # A new tree without the tests (GoogleTest is not installed for start); one configured
    # before keeps its settings.
    tests=()
    [ -f build/CMakeCache.txt ] || tests=(-DQUARZEL_TESTS=OFF)
    build_program build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${tests[@]}"
    exec build/bin/quarzel "${@:2}"
    ;;
  check)
    require_check_tools
    # A tree configured before keeps its settings (the tests switched on, where start left them
    # out); a new one gets the main configuration.
    if [ ! -f build/CMakeCache.txt ]; then
      cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
    elif grep -q '^QUARZEL_TESTS:BOOL=OFF$' build/CMakeCache.txt; then
      cmake -S . -B build -DQUARZEL_TESTS=ON
    fi
    cmake --build build --parallel "$jobs" --target quarzel_check
    ctest --test-dir build -L '^(logic|windows)$' --output-on-failure --parallel "$jobs" --timeout 600
    ;;
  test)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    # 1. The program and all native tiers: logic, windows (offscreen), end to end under Wine.
    configure_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUARZEL_REQUIRE_ALL_TIERS=ON \
      -DQUARZEL_TESTS=ON
    run_tests build
    # 2. The same under AddressSanitizer and UndefinedBehaviorSanitizer.
    configure_build build-asan -DCMAKE_BUILD_TYPE=Debug -DQUARZEL_SANITIZE=ON -DQUARZEL_BENCH=OFF \
      -DQUARZEL_REQUIRE_ALL_TIERS=ON
    run_tests build-asan
    # 3. The Windows program, cross-compiled with MinGW and run under Wine: every test of the
    #    Windows build, its windows included, and the release zip started in a fresh prefix.
    configure_windows build-win -DQUARZEL_REQUIRE_ALL_TIERS=ON
    run_tests build-win
    # 4. Fuzzing: the kept inputs and a short run of every target.
    fuzz_smoke build-fuzz
    # 5. The Debian package: sound control data and files, and it starts unpacked.
    package_check build
    ;;
  bench)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    configure_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    # The build benchmark asks Wine for short forms: a prefix of its own, made once.
    export WINEPREFIX="$PWD/build/bench-wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    [ -f "$WINEPREFIX/system.reg" ] || wineboot -i >/dev/null 2>&1 || true
    build/bin/maplist_bench
    build/bin/build_bench
    build/bin/lang_bench
    build/bin/progress_bench
    QT_QPA_PLATFORM=offscreen build/bin/history_bench
    bench/startup_bench.sh build
    WINEPREFIX="$PWD/build/bench-game-prefix" build/bin/wine_bench
    QT_QPA_PLATFORM=offscreen build/bin/output_bench build/tests/e2e/printer.exe
    # The Windows program under Wine against a bare window of the same MinGW Qt.
    unset WINEPREFIX
    QUARZEL_WINDOWS_TARGETS="quarzel quarzel_lang bare_window output_bench quarzel_standin_printer" \
      configure_windows build-win
    bench/wine_startup_bench.sh build-win
    WINEPREFIX="$PWD/build/bench-wineprefix" QT_QPA_PLATFORM=offscreen \
      wine build-win/bin/output_bench.exe build-win/bin/quarzel_standin_printer.exe
    ;;
  windows)
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    # What the zip holds, none of the tests.
    QUARZEL_WINDOWS_TARGETS="quarzel quarzel_lang" configure_windows build-win
    windows/make-zip.sh build-win dist
    ;;
  same-zip)
    # Two fresh clones of the commit, each making the zip: the same bytes, or the files that
    # differ are named. Builds the program twice, so not part of test.
    install_missing "${run_packages[@]}" "${test_packages[@]}"
    QUARZEL_JOBS=$jobs windows/check/same-clones.sh "${2:-$PWD/build-same-zip}"
    ;;
  *)
    echo "usage: $0 start | check | test | bench | windows | same-zip" >&2
    exit 2
    ;;
esac
