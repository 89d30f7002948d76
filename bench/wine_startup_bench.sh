#!/usr/bin/env bash
# The Windows program under Wine: from `wine quarzel.exe` to its main window shown, against the
# bare window (bare_window.exe, the same MinGW Qt, beside it in the unzipped release folder and
# started the same way), best of several runs each; then from the window closed (as a close box
# closes it) to the process gone, and from the close to the process gone (under Xvfb without a
# window manager Wine keeps a window that is hidden on screen up to 2 s), worst of the runs;
# and the zip's size.
# Usage: bench/wine_startup_bench.sh <Windows build dir> [runs]
# The prefix (<build>/bench-prefix) is made once; the zip is made anew from the build.
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-7}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../resources/x11_main_window.sh"
for file in "$build/bin/quarzel.exe" "$build/bin/bare_window.exe"; do
  [ -f "$file" ] || { echo "missing $file: build the targets quarzel, quarzel_lang and bare_window of the Windows build" >&2; exit 2; }
done
for tool in wine xdotool Xvfb python3 unzip; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (./quarzel.sh bench installs it)" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  wineserver -k 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

zip=$("$here/../windows/make-zip.sh" "$build" "$work/dist")
zip_bytes=$(stat -c %s "$zip")

start_xvfb "$work"
export WINEPREFIX=$build/bench-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
[ -f "$WINEPREFIX/system.reg" ] || { wineboot -i >/dev/null 2>&1 || true; wineserver -w; }
[ -f "$WINEPREFIX/system.reg" ] || { echo "wineboot made no prefix in $WINEPREFIX" >&2; exit 1; }
drive=$WINEPREFIX/drive_c
rm -rf "$drive/QuarzelBench"
unzip -q "$zip" -d "$drive/QuarzelBench"
folder=$(ls -d "$drive"/QuarzelBench/*/)
cp "$build/bin/bare_window.exe" "$folder"
name=$(basename "$folder")
mkdir -p "$drive/BenchTools" "$drive/BenchGame/main" "$drive/BenchMaps"
for i in $(seq 20); do : >"$drive/BenchMaps/map$i.map"; done
for value in 'stupid17=C:\BenchTools' 'stupid18=C:\BenchGame' 'stupid19=C:\BenchMaps' 'lang=0'; do
  wine reg add 'HKCU\Software\Quarzel' /v "${value%%=*}" /t REG_SZ /d "${value#*=}" /f >/dev/null 2>&1
done
wineserver -w

now_us() { echo $(( $(date +%s%N) / 1000 )); }
window_id() { xdotool search --onlyvisible --name '^Quarzel$' 2>/dev/null | head -n 1; }
# A visible "Quarzel" window of at least the main window's size (a message box is smaller).
shown() {
  local id WIDTH=0 HEIGHT=0
  id=$(window_id)
  [ -n "$id" ] || return 1
  eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
  [ "$WIDTH" -ge 400 ] && [ "$HEIGHT" -ge 300 ]
}

# One start: "microseconds to the window shown, microseconds from the window gone to the end,
# microseconds from the close to the end".
one_run() { # exe name
  local start pid elapsed id window_gone= ended closed
  start=$(now_us)
  wine "C:\\QuarzelBench\\$name\\$1" >"$work/out.log" 2>&1 &
  pid=$!
  until shown; do
    kill -0 "$pid" 2>/dev/null || { echo "$1 ended before showing its window:" >&2; cat "$work/out.log" >&2; exit 1; }
    [ $(( $(now_us) - start )) -lt 60000000 ] || { echo "$1 showed no main window within 60 s" >&2; exit 1; }
  done
  elapsed=$(( $(now_us) - start ))
  id=$(window_id)
  closed=$(now_us)
  python3 "$here/close_window.py" "$id"
  while kill -0 "$pid" 2>/dev/null && [ -n "$(ps -o stat= -p "$pid" | grep -v Z)" ]; do
    [ -n "$window_gone" ] || [ -n "$(window_id)" ] || window_gone=$(now_us)
    [ $(( $(now_us) - start )) -lt 120000000 ] || { echo "$1 was still running long after its window closed" >&2; exit 1; }
  done
  ended=$(now_us)
  wait "$pid" 2>/dev/null || true
  echo "$elapsed $(( ended - ${window_gone:-$ended} )) $(( ended - closed ))"
}

best() { # exe -> "best start, worst exit, worst close to the end"
  local t x c bt= wx=0 wc=0
  one_run "$1" >/dev/null  # untimed: the file cache and the prefix's services
  for _ in $(seq "$runs"); do
    read -r t x c < <(one_run "$1")
    if [ -z "$bt" ] || [ "$t" -lt "$bt" ]; then bt=$t; fi
    if [ "$x" -gt "$wx" ]; then wx=$x; fi
    if [ "$c" -gt "$wc" ]; then wc=$c; fi
  done
  echo "$bt $wx $wc"
}

# The prefix's server stays between the runs, as it does for a user.
wineserver -p60
read -r qt qx qc < <(best quarzel.exe)
read -r bt bx bc < <(best bare_window.exe)
awk -v qt="$qt" -v bt="$bt" -v qx="$qx" -v bx="$bx" -v qc="$qc" -v bc="$bc" -v runs="$runs" -v zip="$zip_bytes" 'BEGIN {
  printf "Windows program under Wine, start until the main window is shown, best of %d (Xvfb)\n", runs
  printf "  quarzel.exe      %8.1f ms\n", qt / 1000
  printf "  bare_window.exe  %8.1f ms\n", bt / 1000
  printf "  ratio            %8.2f x (goal at most 1.15 x)\n", qt / bt
  printf "closed: from the window gone to the process gone, worst of %d\n", runs
  printf "  quarzel.exe      %8.1f ms (goal at most 300 ms)   bare_window.exe %8.1f ms\n", qx / 1000, bx / 1000
  printf "closed: from the close to the process gone, worst of %d\n", runs
  printf "  quarzel.exe      %8.1f ms                          bare_window.exe %8.1f ms\n", qc / 1000, bc / 1000
  printf "zip                %8.2f MB (goal at most 11 MB)\n", zip / 1000000
}'
