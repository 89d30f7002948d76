#!/bin/sh
# wine-run.sh <prefix> <program> [args...]: runs a Windows program under Wine in a prefix of the
# build tree, quiet, without Mono/Gecko prompts. The first caller creates the prefix; the others
# wait for it instead of racing it.
set -e
prefix=$1
shift
export WINEPREFIX="$prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
mkdir -p "$(dirname "$prefix")"
if [ ! -f "$prefix/system.reg" ]; then
  (
    flock 9
    [ -f "$prefix/system.reg" ] || wineboot -i >/dev/null 2>&1 || true
  ) 9>"$prefix.lock"
fi
exec wine "$@"
