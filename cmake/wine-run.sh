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
# No menu entries: winemenubuilder writes them into the home (~/.config/menus, ~/.local).
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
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

xvfb=
wine_pid=
cleanup() {
  [ -z "$wine_pid" ] || kill "$wine_pid" 2>/dev/null || true
  [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
trap 'exit 143' TERM
trap 'exit 130' INT
trap 'exit 129' HUP

if [ -n "$display" ]; then
  # An Xvfb of our own: it picks a free display itself, where xvfb-run -a races other runs on
  # the machine for a number.
  number=$(mktemp "$prefix.display.XXXXXX")
  Xvfb -displayfd 5 -screen 0 1280x1024x24 -nolisten tcp -noreset 5>"$number" >/dev/null 2>&1 &
  xvfb=$!
  waited=0
  while [ ! -s "$number" ]; do
    kill -0 "$xvfb" 2>/dev/null || { echo "Xvfb did not start" >&2; rm -f "$number"; exit 1; }
    waited=$((waited + 1))
    [ "$waited" -le 1200 ] || { echo "Xvfb gave no display in 120 s" >&2; rm -f "$number"; exit 1; }
    sleep 0.1
  done
  DISPLAY=":$(head -n 1 "$number")"
  export DISPLAY
  rm -f "$number"
fi

# The first program of a Wine session hands its stdout and stderr down to the session's own
# processes, which live on while other programs use the prefix: whoever reads them (ctest) would
# wait for the whole session. So Wine writes into unlinked files, and tail passes them on.
out=$(mktemp "$prefix.out.XXXXXX")
err=$(mktemp "$prefix.err.XXXXXX")
exec 3>"$out" 4>"$err" 5<"$out" 6<"$err" 7<"$out" 8<"$err"
rm -f "$out" "$err"
wine "$@" <&0 >&3 2>&4 3>&- 4>&- 5<&- 6<&- 7<&- 8<&- &
wine_pid=$!
exec 3>&- 4>&-
tail -c +1 -s 0.1 -f --pid="$wine_pid" <&5 5<&- 6<&- 7<&- 8<&- &
copy_out=$!
tail -c +1 -s 0.1 -f --pid="$wine_pid" <&6 >&2 5<&- 6<&- 7<&- 8<&- &
copy_err=$!
exec 5<&- 6<&-
status=0
wait "$wine_pid" || status=$?
wine_pid=
wait "$copy_out" "$copy_err" || true
# Wine that failed before the program could say anything: say at least how it ended.
if [ "$status" -ne 0 ] && [ "$(head -c 1 <&7)$(head -c 1 <&8)" = "" ]; then
  echo "wine-run.sh: wine $* ended with exit code $status and wrote nothing" >&2
fi
exec 7<&- 8<&-
# The browser's session ends with its display, so the next program starts a session and desktop
# of its own instead of meeting one whose display is gone.
[ -z "$display" ] || wineserver -w
exit "$status"
