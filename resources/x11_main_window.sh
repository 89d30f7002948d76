# Sourced by bench/startup_bench.sh and resources/check_installed_start.sh: an Xvfb of our own
# and a look from outside at whether Quarzel's main window is on it.

# start_xvfb <work dir>: starts Xvfb on a free display, exports DISPLAY, sets xvfb_pid.
start_xvfb() {
  exec 3>"$1/display"
  # -noreset: the server would reset (and refuse clients for a moment) whenever the last one,
  # such as an xdotool query, disconnects.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$1/xvfb.log" 2>&1 &
  xvfb_pid=$!
  exec 3>&-
  local _
  for _ in $(seq 200); do [ -s "$1/display" ] && break; sleep 0.05; done
  [ -s "$1/display" ] || { echo "Xvfb did not start:" >&2; cat "$1/xvfb.log" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$1/display")"
}

# main_window_shown <pid>: a visible window of that process titled "Quarzel" and at least the
# main window's client size (a message box, titled "Quarzel" too, is smaller).
main_window_shown() {
  local id WIDTH HEIGHT
  for id in $(xdotool search --onlyvisible --pid "$1" --name '^Quarzel$' 2>/dev/null); do
    WIDTH=0 HEIGHT=0
    eval "$(xdotool getwindowgeometry --shell "$id" 2>/dev/null | grep -E '^(WIDTH|HEIGHT)=[0-9]+$')"
    [ "$WIDTH" -ge 576 ] && [ "$HEIGHT" -ge 489 ] && return 0
  done
  return 1
}
