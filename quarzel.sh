#!/usr/bin/env bash
# Quarzel's one entry for developers and CI.
#   ./quarzel.sh start   install what is missing, build, start Quarzel
#   ./quarzel.sh test    install what is missing, build every configuration, run every test
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core
  googletest libgtest-dev libgmock-dev
  wine wine64 gcc-mingw-w64-x86-64 g++-mingw-w64-x86-64
  xvfb xauth clang libclang-rt-14-dev dpkg-dev file
)

install_missing() {
  local missing=() p
  for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  local sudo=()
  [ "$(id -u)" -ne 0 ] && sudo=(sudo)
  echo "Installing: ${missing[*]}"
  "${sudo[@]}" apt-get update
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
}

jobs=$(nproc 2>/dev/null || echo 2)

configure_build() { # dir, cmake args...
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" --parallel "$jobs"
}

run_tests() { # dir
  ctest --test-dir "$1" --output-on-failure --parallel "$jobs" --timeout 600
}

case "${1:-}" in
  start)
    install_missing
    configure_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    exec build/bin/quarzel
    ;;
  test)
    install_missing
    # 1. The program and all native tiers: logic, windows (offscreen), end to end under Wine.
    configure_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
    run_tests build
    # 2. The same under AddressSanitizer and UndefinedBehaviorSanitizer.
    configure_build build-asan -DCMAKE_BUILD_TYPE=Debug -DQUARZEL_SANITIZE=ON -DQUARZEL_BENCH=OFF
    run_tests build-asan
    # 3. The Windows platform layer, cross-compiled with MinGW and run under Wine.
    configure_build build-win -DCMAKE_BUILD_TYPE=Release -DQUARZEL_WITH_QT=OFF -DQUARZEL_BENCH=OFF -DQUARZEL_WINE_TESTS=OFF \
      -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake
    run_tests build-win
    ;;
  *)
    echo "usage: $0 start | test" >&2
    exit 2
    ;;
esac
