#!/usr/bin/env bash
# release-check.sh <zip> <work folder> <stand-in.exe> <window.exe>: the release zip as a user gets
# it. In a fresh Wine prefix: unzip, check that every DLL the program and its plugins import is
# in the folder or in Windows, start quarzel.exe on an Xvfb with the real Windows platform, see
# the main window (and save it as main-window.png), build a map with stand-in tools through the
# Windows start path (cmd, minimized, no wait), check what each stand-in received, close the
# window, and read the settings back from the prefix's registry.
set -euo pipefail
zip=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$2 standin=$3 hands=$4
here=$(cd "$(dirname "$0")" && pwd)

fail() { echo "release check: $*" >&2; exit 1; }
# wait_for <seconds> <what> <command...>: polls until the command succeeds.
wait_for() {
  local seconds=$1 what=$2 i
  shift 2
  for ((i = 0; i < seconds * 5; i++)); do
    "$@" >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  fail "$what did not happen within $seconds s"
}

rm -rf "$work"
mkdir -p "$work"
work=$(cd "$work" && pwd)
# An Xvfb of its own, before Wine starts: Wine's desktop process keeps the display it began with.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
exec 3>&-
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT
wait_for 30 "Xvfb's start" test -s "$work/display"
export DISPLAY=:$(cat "$work/display")
# No menu entries: winemenubuilder writes them into the home (~/.config/menus, ~/.local).
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# An English system: a first start then takes English, the second language file by name.
export LC_ALL=C.UTF-8 LANG=C.UTF-8
wineboot -i >/dev/null 2>&1 || true
wineserver -w
[ -f "$WINEPREFIX/system.reg" ] || fail "wineboot made no prefix in $WINEPREFIX"
drive=$WINEPREFIX/drive_c

# 1. Unzipped as it comes: one folder.
unzip -q "$zip" -d "$drive/Quarzel"
folder=$(ls -d "$drive"/Quarzel/*/)
folder=${folder%/}
[ "$(ls "$drive/Quarzel" | wc -l)" -eq 1 ] || fail "the zip holds more than one folder"
program=C:\\Quarzel\\$(basename "$folder")\\quarzel.exe

# 2. Every imported DLL is beside the program or part of Windows; the platform and style
#    plugins are there (without them Qt starts no window and says nothing).
for file in plugins/platforms/qwindows.dll plugins/styles/qwindowsvistastyle.dll lang/English.lang README.txt; do
  [ -f "$folder/$file" ] || fail "$file is missing from the zip"
done
while IFS= read -r -d '' binary; do
  for dll in $(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^\s*DLL Name: //p'); do
    # API sets (api-ms-win-*) are names Windows resolves itself, not files.
    case "$dll" in api-ms-win-* | API-MS-WIN-*) continue ;; esac
    [ -n "$(find "$folder" "$drive/windows/system32" -maxdepth 1 -iname "$dll" -print -quit)" ] ||
      fail "$(basename "$binary") needs $dll, which is neither in the zip nor in Windows"
  done
done < <(find "$folder" \( -name '*.exe' -o -name '*.dll' \) -print0)

# 3. Stand-in tools, a map, and the settings that point at them, in the registry.
mkdir -p "$drive/Tools" "$drive/Maps" "$drive/Game/main"
cp "$standin" "$drive/Tools/Q3map.exe"
cp "$standin" "$drive/Tools/MOHlight.exe"
# They write the .bsp as the tools do: Quarzel stops a build whose stage wrote nothing.
printf 'compile\n' > "$drive/Tools/Q3map.exe.behaviour"
printf 'compile\n' > "$drive/Tools/MOHlight.exe.behaviour"
printf '// a map\n' >"$drive/Maps/test.map"
key='HKCU\Software\Quarzel'
# Text7 (tools), Text5 (game), Text4 (map sources).
for value in 'stupid17=C:\Tools' 'stupid18=C:\Game' 'stupid19=C:\Maps'; do
  wine reg add "$key" /v "${value%%=*}" /t REG_SZ /d "${value#*=}" /f >/dev/null 2>&1 ||
    fail "could not set ${value%%=*} in the registry"
done

# 4. The program with the real Windows platform.
unset QT_QPA_PLATFORM
wine "$program" >"$work/quarzel.log" 2>&1 &
quarzel=$!
wait_for 60 "the main window titled Quarzel" xdotool search --name '^Quarzel$'
window=$(xdotool search --name '^Quarzel$' | head -n 1)
wait_for 30 "the main window's drawing" wine "$hands" grab Quarzel 'C:\main-window.bmp'
python3 "$here/check/bmp2png.py" "$drive/main-window.bmp" "$work/main-window.png"
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" -ge 400 ] && [ "$HEIGHT" -ge 300 ] || fail "the main window is only ${WIDTH}x$HEIGHT"
echo "release check: main window ${WIDTH}x$HEIGHT, saved as $work/main-window.png"

# 5. Build Map (the red button at the bottom right, above the status line of two lines; the
#    first map of the list is selected).
xdotool mousemove --window "$window" $((WIDTH - 80)) $((HEIGHT - 62)) click 1
record=$drive/Tools/standin-record.txt
wait_for 120 "the build (three stand-in runs)" sh -c "[ \$(grep -c '^end\$' '$record' 2>/dev/null) -ge 3 ]"
map='C:\Maps\test.map'
runs=$(awk '/^exe=/{exe=$0; sub(/.*\\/, "", exe)} /^arg=/{last=substr($0, 5); args=args" "last} /^end$/{print exe "|" args "|" last; args=""}' "$record" | tr -d '\r')
echo "$runs" | sed 's/^/release check: stand-in run: /'
[ "$(echo "$runs" | sed -n 1p | cut -d'|' -f1)" = Q3map.exe ] || fail "the first run was not Q3map.exe (BSP)"
[ "$(echo "$runs" | sed -n 2p | cut -d'|' -f1)" = Q3map.exe ] || fail "the second run was not Q3map.exe (VIS)"
echo "$runs" | sed -n 2p | cut -d'|' -f2 | grep -q -- ' -vis' || fail "the second run was no VIS (-vis)"
[ "$(echo "$runs" | sed -n 3p | cut -d'|' -f1)" = MOHlight.exe ] || fail "the third run was not MOHlight.exe (LIGHT)"
for i in 1 2 3; do
  [ "$(echo "$runs" | sed -n ${i}p | cut -d'|' -f3)" = "$map" ] || fail "run $i was not given the map $map"
done
[ -f "$drive/Maps/build.bat" ] || fail "no build.bat beside the map"
echo "release check: Q3map.exe (BSP, VIS) and MOHlight.exe (LIGHT) were given $map through cmd"

# 6. Closing the window ends the program, which saves its settings to the registry.
wine "$hands" close Quarzel || fail "the main window could not be asked to close"
wait_for 60 "the end of quarzel.exe after its window closed" sh -c "! kill -0 $quarzel"
wine reg query "$key" >"$work/settings.txt" 2>&1 || fail "the key $key is not in the registry"
tr -d '\r' <"$work/settings.txt" >"$work/settings.unix.txt"
for value in 'stupid17 C:\Tools' 'stupid18 C:\Game' 'stupid19 C:\Maps' 'lang 1' 'stupid 0 0' 'lastmap test.map'; do
  name=${value% *} text=${value##* }
  grep -Eq "^\s+$name\s+REG_SZ\s+$(printf '%s' "$text" | sed 's/\\/\\\\/g')\s*$" "$work/settings.unix.txt" ||
    fail "the registry does not hold $name = $text after the program closed (see $work/settings.txt)"
done
echo "release check: $(grep -c REG_SZ "$work/settings.unix.txt") settings back from the registry"
echo "release check: passed"
