#!/usr/bin/env bash
# End-to-end: the window as a player handles it, on a 2400 x 1300 virtual X
# screen, bare or under a window manager. F11 and Alt+Enter switch to full
# screen (the picture 3x, centred, black bars) and back to the 640 x 360
# window; the window resized to 2000 x 1150 shows the picture 3x centred;
# the last choice is kept for the next start (a resized window, then full
# screen), and an option still wins over it.
#   e2e_window.sh BUILD_DIR none|openbox
# Exits 77 (skipped) when Xvfb, the X tools or the window manager are missing.
set -euo pipefail
build=$(cd "$1" && pwd)
wm=$2
sw=2400; sh=1300

skip() { echo "SKIP: $*"; exit 77; }
for tool in Xvfb xdotool xdpyinfo xwininfo xwd convert compare od; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[[ "$wm" == none ]] || command -v "$wm" >/dev/null || skip "$wm is not installed"

source "$(dirname "${BASH_SOURCE[0]}")/game_display.sh" window
fail() { echo "FAIL ($wm): $*"; cat "$work/game.log" 2>/dev/null || true; exit 1; }
start_display "${sw}x${sh}"
[[ "$wm" == none ]] || start_wm "$wm"
game_folder "$work"
mkdir -p "$work/save"
printf 'DebugMuteki=1\n' >"$work/debug.txt"
cfg="$work/save/config"

start_game() {
  open_game "$work" "$@"
  focus_game
}
quit_game() {
  xdotool keydown Escape; sleep 0.3; xdotool keyup Escape
  game_ended "Escape" 300
}
# The window's size and place: sets X Y WIDTH HEIGHT.
# xwininfo: the place on the screen even when a window manager reparents.
geometry() {
  local info
  info=$(xwininfo -id "$win")
  X=$(awk '/Absolute upper-left X/ { print $NF }' <<<"$info")
  Y=$(awk '/Absolute upper-left Y/ { print $NF }' <<<"$info")
  WIDTH=$(awk '/^ *Width:/ { print $NF }' <<<"$info")
  HEIGHT=$(awk '/^ *Height:/ { print $NF }' <<<"$info")
}
sized() { geometry; [[ "$WIDTH" == "$1" && "$HEIGHT" == "$2" ]]; }
covers() { geometry; [[ "$X" == 0 && "$Y" == 0 && "$WIDTH" == "$sw" && "$HEIGHT" == "$sh" ]]; }

shot() { sleep 0.6; xwd -root -silent | convert xwd:- "$work/$1.png"; }
keep_shot() { if [[ -n "${E2E_SHOTS:-}" ]]; then cp "$work/$1.png" "$E2E_SHOTS/window_${wm}_$1.png"; fi; }
# ---- A first start: the 640 x 360 window, whatever the screen.
start_game
await sized 640 360 || fail "a first start opened ${WIDTH}x${HEIGHT}, not 640x360"
sleep 1.0
press z                      # skip the logo
sleep 0.5
press z                      # GAME START
sleep 0.5
xdotool keydown z            # fire all along, the picture busy to its edges
for key in Up Right; do xdotool keydown "$key"; sleep 0.4; xdotool keyup "$key"; done

# ---- F11: full screen, the picture 3x with bars; Alt+Enter: back.
press F11
await covers || fail "F11: the window is ${WIDTH}x${HEIGHT}+${X}+${Y}, not the whole screen"
shot f11
check_picture f11 3 0 0 "$sw" "$sh"
keep_shot f11
xdotool keydown alt; press Return; xdotool keyup alt
await sized 640 360 || fail "Alt+Enter: the window is ${WIDTH}x${HEIGHT}, not 640x360"
shot back
geometry
check_picture back 1 "$X" "$Y" 640 360
keep_shot back
xdotool keydown alt; press Return; xdotool keyup alt
await covers || fail "Alt+Enter: the window is ${WIDTH}x${HEIGHT}+${X}+${Y}, not the whole screen"
press F11
await sized 640 360 || fail "F11 again: the window is ${WIDTH}x${HEIGHT}, not 640x360"

# ---- Resized to a size that fits 3x: centred, black around.
xdotool windowsize "$win" 2000 1150
await sized 2000 1150 || fail "resize: the window is ${WIDTH}x${HEIGHT}, not 2000x1150"
shot resized
geometry
check_picture resized 3 "$X" "$Y" 2000 1150
keep_shot resized
xdotool keyup z
quit_game
[[ $(slot 300) == 1 && $(slot 301) == 2000 && $(slot 302) == 1150 ]] ||
  fail "the resized window was not kept: slots 300..302 $(slot 300) $(slot 301) $(slot 302)"

# ---- The next start opens it again; full screen chosen there is kept too.
start_game
await sized 2000 1150 || fail "the kept window: ${WIDTH}x${HEIGHT}, not 2000x1150"
press F11
await covers || fail "F11 after the restart: not the whole screen"
quit_game
[[ $(slot 300) == 2 ]] || fail "full screen was not kept: slot 300 $(slot 300)"
start_game
await covers || fail "the kept full screen: ${WIDTH}x${HEIGHT}+${X}+${Y}"
press F11
await sized 2000 1150 || fail "out of the kept full screen: ${WIDTH}x${HEIGHT}, not the kept window"
quit_game
# An option wins over what was kept.
start_game -r
await sized 1280 720 || fail "-r over a kept window: ${WIDTH}x${HEIGHT}"
quit_game
echo "e2e window ok ($wm)"
