#!/usr/bin/env bash
# check_installed_start.sh <program>: the installed program starts and keeps running, and its
# main window comes up with no message before it (the language folder was found through the
# bin/ link, the fresh settings folder gave no complaint). Exit 0 when all holds.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/x11_main_window.sh"
work=$(mktemp -d)
pid= xvfb_pid=
# Quarzel saves its settings when it is told to end: it is waited for before its folder goes,
# or the removal races that save.
cleanup() {
  if [ -n "$pid" ]; then
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  fi
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# 1. Offscreen for 3 s: still running, nothing alarming on stderr.
HOME="$work/home" WINEPREFIX="$work/no-prefix" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=offscreen "$program" >"$work/out" 2>"$work/err" &
pid=$!
sleep 3
if ! kill -0 "$pid" 2>/dev/null; then
  echo "$program ended within 3 s:" >&2; cat "$work/err" >&2; exit 1
fi
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=
if grep -qE 'errorcode: 1|error code: 2|Could not load the Qt platform plugin' "$work/err"; then
  cat "$work/err" >&2; exit 1
fi

# 2. On an X display: the main window itself is shown. A message box at start (error 1 for
# a missing lang folder, a settings complaint) holds it back.
command -v xdotool >/dev/null || { echo "xdotool is missing (Debian: apt-get install xdotool)" >&2; exit 1; }
start_xvfb "$work"
rm -rf "$work/config"
HOME="$work/home" WINEPREFIX="$work/no-prefix" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb "$program" >"$work/out" 2>"$work/err" &
pid=$!
for _ in $(seq 300); do
  main_window_shown "$pid" && exit 0
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.05
done
echo "$program showed no main window within 15 s (a message at start, such as the language" \
  "folder error?):" >&2
cat "$work/err" >&2
exit 1
