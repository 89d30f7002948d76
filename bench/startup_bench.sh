#!/usr/bin/env bash
# Start-up of the real program until its main window is shown, against a bare Qt main window with a menu bar,
# under an Xvfb of our own; peak memory (VmHWM) of both at that moment. Best of several runs.
# Usage: bench/startup_bench.sh <build dir> [runs]
# Quarzel starts with the shipped language files beside it and a settings file of 33 values
# in a temporary XDG_CONFIG_HOME. The shown window is found from outside with xdotool.
set -euo pipefail
build=$(cd "$1" && pwd)
runs=${2:-7}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../resources/x11_main_window.sh"
quarzel=$build/bin/quarzel
bare=$build/bin/bare_window
for program in "$quarzel" "$bare"; do
  [ -x "$program" ] || { echo "missing $program: build the targets quarzel and bare_window" >&2; exit 2; }
done
[ -f "$build/bin/lang/English.lang" ] || { echo "missing $build/bin/lang: build the target quarzel_lang" >&2; exit 2; }
command -v xdotool >/dev/null || { echo "xdotool is missing (Debian: apt-get install xdotool)" >&2; exit 2; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work"

# The 33 values as the settings store writes them (QSettings escapes the blank as %20).
mkdir -p "$work/config/Quarzel"
{
  echo "[General]"
  for i in $(seq 0 13); do echo "stupid%20$i=$((i % 2))"; done
  echo "stupid14=-bsp own"; echo "stupid15="; echo "stupid16=-light own"
  echo "stupid17=$work/tools"; echo "stupid18=$work/game"; echo "stupid19=$work/maps"
  for i in $(seq 20 25); do echo "stupid$i=1"; done
  echo "stupid26=False"; echo "stupid27=True"; echo "stupid28=False"
  echo "stupid29=True"; echo "stupid30=False"; echo "stupid31=False"
  echo "lang=0"
} > "$work/config/Quarzel/Quarzel.ini"
mkdir -p "$work/tools" "$work/game" "$work/maps"
for i in $(seq 20); do : > "$work/maps/map$i.map"; done

now_ms() { echo $(( $(date +%s%N) / 1000 )); }  # microseconds

# One start: microseconds until the window is shown, and VmHWM in kB at that moment.
one_start() { # program
  local start pid elapsed hwm
  start=$(now_ms)
  WINEPREFIX="$work/no-prefix" XDG_CONFIG_HOME="$work/config" QT_QPA_PLATFORM=xcb "$1" >"$work/out.log" 2>&1 &
  pid=$!
  until main_window_shown "$pid"; do
    kill -0 "$pid" 2>/dev/null || { echo "$1 ended before showing its window:" >&2; cat "$work/out.log" >&2; exit 1; }
    if [ $(( $(now_ms) - start )) -gt 20000000 ]; then
      echo "$1 showed no main window within 20 s (a message box?)" >&2; kill "$pid"; exit 1
    fi
  done
  elapsed=$(( $(now_ms) - start ))
  hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
  echo "$elapsed $hwm $(close_and_time "$pid")"
}

# gone <pid>: the process has ended (a zombie not yet reaped counts as ended).
gone() { [ ! -e "/proc/$1/stat" ] || [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = Z ]; }

# close_and_time <pid>: closes the main window as a close box does; microseconds from the
# window gone to the process gone.
close_and_time() { # pid
  local id window_gone= deadline
  id=$(xdotool search --onlyvisible --pid "$1" --name '^Quarzel$' 2>/dev/null | head -n 1)
  python3 "$here/close_window.py" "$id"
  deadline=$(( $(now_ms) + 20000000 ))
  until gone "$1"; do
    if [ -z "$window_gone" ] && ! xdotool search --onlyvisible --pid "$1" --name '^Quarzel$' >/dev/null 2>&1; then
      window_gone=$(now_ms)
    fi
    if [ "$(now_ms)" -gt "$deadline" ]; then
      echo "$1 was still running 20 s after its window was closed" >&2; kill "$1"; break
    fi
  done
  local ended
  ended=$(now_ms)
  wait "$1" 2>/dev/null || true
  echo $(( ended - ${window_gone:-$ended} ))
}

best() { # program -> "best-time best-hwm worst-exit" over the runs
  local t m x bt= bm= wx=0
  one_start "$1" >/dev/null  # warm the file cache, untimed
  for _ in $(seq "$runs"); do
    one_start "$1" > "$work/one.txt"
    read -r t m x < "$work/one.txt"
    if [ -z "$bt" ] || [ "$t" -lt "$bt" ]; then bt=$t; fi
    if [ -z "$bm" ] || [ "$m" -lt "$bm" ]; then bm=$m; fi
    if [ "$x" -gt "$wx" ]; then wx=$x; fi
  done
  echo "$bt $bm $wx"
}

best "$quarzel" > "$work/quarzel.txt"
best "$bare" > "$work/bare.txt"
read -r qt qm qx < "$work/quarzel.txt"
read -r et em ex < "$work/bare.txt"
awk -v qt="$qt" -v et="$et" -v qm="$qm" -v em="$em" -v qx="$qx" -v ex="$ex" -v runs="$runs" 'BEGIN {
  printf "start-up until the window is shown, best of %d (Xvfb, xdotool)\n", runs
  printf "  quarzel      %8.1f ms   peak memory %7.1f MB\n", qt / 1000, qm / 1024
  printf "  bare window  %8.1f ms   peak memory %7.1f MB\n", et / 1000, em / 1024
  printf "  ratio        %8.2f x (goal at most 1.10 x)   memory %5.2f x (goal at most 1.10 x)\n", qt / et, qm / em
  printf "closed: from the window gone to the process gone, worst of %d\n", runs
  printf "  quarzel      %8.1f ms (goal at most 300 ms)   bare window %8.1f ms\n", qx / 1000, ex / 1000
}'
