#!/usr/bin/env bash
# End-to-end: the game full screen on a virtual X screen, bare or under a
# window manager. The whole picture must show, centred, each logical pixel a
# k x k block for the largest whole k that fits, black around it; then Escape
# must end the game normally.
#   e2e_fullscreen.sh BUILD_DIR WIDTHxHEIGHT none|openbox [game options...]
# Exits 77 (skipped) when Xvfb, the X tools or the window manager are missing.
set -euo pipefail
build=$(cd "$1" && pwd)
screen=$2
wm=$3
shift 3
opts=("$@")
sw=${screen%x*}
sh=${screen#*x}
k=$((sw / 640 < sh / 360 ? sw / 640 : sh / 360))
pw=$((640 * k)); ph=$((360 * k))
ox=$(((sw - pw) / 2)); oy=$(((sh - ph) / 2))

skip() { echo "SKIP: $*"; exit 77; }
for tool in Xvfb xdotool xdpyinfo xwd convert compare; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[[ "$wm" == none ]] || command -v "$wm" >/dev/null || skip "$wm is not installed"

source "$(dirname "${BASH_SOURCE[0]}")/game_display.sh" fs
fail() { echo "FAIL ($screen, $wm, ${opts[*]}): $*"; exit 1; }
start_display "$screen"
[[ "$wm" == none ]] || start_wm "$wm"
game_folder "$work"
mkdir -p "$work/save"
printf 'DebugMuteki=1\n' >"$work/debug.txt"

# What the game and the X screen were doing, for a failure's message.
game_state() {
  if kill -0 "$game_pid" 2>/dev/null; then
    echo "game running ($(cat /proc/$game_pid/wchan 2>/dev/null)); windows:"
    xwininfo -root -children 2>/dev/null | grep -E '^ +0x' || true
  else
    echo "game ended"
  fi
  cat "$work/game.log"
}
open_game "$work" -f "${opts[@]}"
covers() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  [[ "$X" == 0 && "$Y" == 0 && "$WIDTH" == "$sw" && "$HEIGHT" == "$sh" ]]
}
await covers || fail "the window is ${WIDTH}x${HEIGHT}+${X}+${Y}, not the whole screen"
focus_game

shot() { xwd -root -silent | convert xwd:- "$work/$1.png"; }
sleep 1.0
press z                      # skip the logo
sleep 0.5
press z                      # GAME START
sleep 0.5
xdotool keydown z
for key in Up Right Down Left; do xdotool keydown "$key"; sleep 0.5; xdotool keyup "$key"; done
if [[ -n "${E2E_STILL:-}" ]]; then
  # Without shared memory a large frame reaches the server in several
  # requests, so a screenshot may fall between two of them: the picture is
  # checked paused, once two shots in a row agree.
  xdotool keyup z
  press v
  shot play
  for _ in $(seq 1 20); do
    sleep 0.3
    mv "$work/play.png" "$work/before.png"
    shot play
    compare -metric AE "$work/before.png" "$work/play.png" null: 2>/dev/null && break
  done
else
  shot play
  xdotool keyup z
fi

check_picture play "$k" 0 0 "$sw" "$sh"

xdotool keydown Escape; sleep 0.3; xdotool keyup Escape
game_ended "Escape" 300
[[ $(stat -c %s "$work/save/config") -eq 4096 ]] || fail "save/config not written"
[[ -n "${E2E_SHOTS:-}" ]] && cp "$work/play.png" "$E2E_SHOTS/fullscreen_${screen}_${wm}.png" || true
echo "e2e full screen ok ($screen, $wm, ${opts[*]}: ${k}x at +$ox+$oy)"
