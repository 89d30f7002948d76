#!/bin/sh
# qttest-wine.sh <prefix> <program.exe> [args...]: one Qt Test program of the Windows build under
# Wine. The platform is given on the command line (QT_QPA_PLATFORM was seen not to reach the
# program), and Qt Test writes to a file, since its output is lost when Wine's is not a terminal;
# the file is shown afterwards.
prefix=$1
program=$2
shift 2
log="${program%.exe}.qttest.txt"
rm -f "$log"
"$(dirname "$0")/../cmake/wine-run.sh" "$prefix" "$program" -platform offscreen -o "$log,txt" "$@"
status=$?
if [ -f "$log" ]; then
  cat "$log"
else
  echo "$(basename "$program") wrote no test log (exit status $status)"
  [ "$status" -eq 0 ] && status=1
fi
exit "$status"
