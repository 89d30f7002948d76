#!/bin/sh
# wine-run.sh [--display] <prefix> <program> [args...]: runs a Windows program under Wine in a
# prefix of the build tree, quiet, without Mono/Gecko prompts. The first caller makes the prefix;
# the others wait for it instead of racing it. --display gives the program an Xvfb of its own.
set -e
display=
if [ "$1" = "--display" ]; then
  display=1
  shift
fi
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$(dirname "$prefix")"
# The mark is written once wineboot is done: system.reg appears long before the prefix is whole.
if [ ! -f "$prefix/.made" ]; then
  (
    flock 9
    if [ ! -f "$prefix/.made" ]; then
      wineboot -i >/dev/null 2>&1 || true
      wineserver -w
      touch "$prefix/.made"
    fi
  ) 9>"$prefix.lock"
fi

# The first program of a Wine session leaves its stdout and stderr to the session's own processes,
# which live on while other programs use the prefix; ctest would count this test as running until
# the session ends. So Wine writes into unlinked files, and tail passes them on until we are gone.
out=$(mktemp "$prefix.out.XXXXXX")
err=$(mktemp "$prefix.err.XXXXXX")
exec 3>"$out" 4>"$err"
tail -c +1 -s 0.1 -f --pid=$$ <"$out" &
tail -c +1 -s 0.1 -f --pid=$$ <"$err" >&2 &
rm -f "$out" "$err"

if [ -z "$display" ]; then
  exec wine "$@" >&3 2>&4 3>&- 4>&-
fi

# An Xvfb of our own (it picks a free display itself, unlike xvfb-run -a, which races other
# runs for a number); the Wine session starts and ends with it, so no later program meets a
# desktop that lives on a display already gone.
fd=$(mktemp "$prefix.display.XXXXXX")
Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$fd" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true' EXIT
waited=0
while [ ! -s "$fd" ]; do
  kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start" >&2; exit 1; }
  waited=$((waited + 1))
  [ "$waited" -le 1200 ] || { echo "Xvfb gave no display in 120 s" >&2; exit 1; }
  sleep 0.1
done
DISPLAY=":$(head -n 1 "$fd")"
export DISPLAY
rm -f "$fd"
status=0
wine "$@" >&3 2>&4 3>&- 4>&- || status=$?
wineserver -w
exit "$status"
