#!/bin/sh
# qttest-wine.sh [--windows-platform] <prefix> <program.exe> [args...]: one Qt Test program of the
# Windows build under Wine. The platform is given on the command line, since Wine passes no QT_*
# variable on to Windows programs: offscreen, or with --windows-platform the real Windows
# platform on an Xvfb of its own. Qt Test writes to a file, since its output is lost when Wine's
# is not a terminal; the file is shown afterwards.
platform="-platform offscreen"
if [ "$1" = "--windows-platform" ]; then
  platform=""
  shift
fi
prefix=$1
program=$2
shift 2
log="${program%.exe}.qttest.txt"
rm -f "$log"
run="$(dirname "$0")/../cmake/wine-run.sh"
if [ -z "$platform" ]; then
  xvfb-run -a -s "-screen 0 1280x1024x24" "$run" "$prefix" "$program" -o "$log,txt" "$@"
else
  "$run" "$prefix" "$program" $platform -o "$log,txt" "$@"
fi
status=$?
if [ -f "$log" ]; then
  cat "$log"
else
  echo "$(basename "$program") wrote no test log (exit status $status)"
  [ "$status" -eq 0 ] && status=1
fi
exit "$status"
