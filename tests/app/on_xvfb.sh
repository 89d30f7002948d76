#!/usr/bin/env bash
# on_xvfb.sh <program> [argument...]: runs a window test on an X server of its own (Xvfb) with
# Qt's X11 platform, so that it can read what the windows tell the window system. Without Xvfb
# or xprop it says so and ends with 77, which ctest counts as skipped.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in Xvfb xprop; do
  if ! command -v "$tool" >/dev/null; then
    echo "skipped: $tool is missing (Debian: apt-get install xvfb x11-utils)"
    exit 77
  fi
done
source "$here/../../resources/x11_main_window.sh"
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
start_xvfb "$work"
QT_QPA_PLATFORM=xcb "$@"
