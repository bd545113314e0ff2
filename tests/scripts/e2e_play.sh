#!/usr/bin/env bash
# End-to-end: the real game in a real (virtual) X window, driven by real key
# events. Skip the logo, move the menu, change the difficulty, start a game,
# fly and fire for a few seconds, pause, return to the title, hold the status
# button, leave through EXIT; then check the exit code, the saved settings and
# screenshots of the title and the play scene. The player is invulnerable
# (debug.txt), so that the key sequence never meets a hit-stop.
#   e2e_play.sh BUILD_DIR [game options...]
set -euo pipefail
build=$(cd "$1" && pwd); shift
opts=("$@")
scale=1
for o in "${opts[@]}"; do [[ "$o" == -r* ]] && scale=2; done

source "$(dirname "${BASH_SOURCE[0]}")/game_display.sh" e2e
start_display 1600x900
game_folder "$work"
mkdir -p "$work/save"
# Invulnerable: a random hit's hit-stop would swallow the pause key and send
# the rest of the key sequence to the wrong screen.
printf 'DebugMuteki=1\n' >"$work/debug.txt"
cfg="$work/save/config"
open_game "$work" "${opts[@]}"
focus_game
window_place
[[ "$WIDTH" == $((640 * scale)) && "$HEIGHT" == $((360 * scale)) ]] || fail "window is ${WIDTH}x${HEIGHT}"

# Standard deviation of a region of a screenshot (0 = one flat colour).
spread() { convert "$work/$1.png" -crop "$2" +repage -colorspace gray -format '%[fx:standard_deviation]' info:; }
nonflat() { awk -v s="$(spread "$1" "$2")" 'BEGIN { exit !(s > 0.02) }' || fail "$1: region $2 is flat"; }
# Region geometry in logical pixels, scaled to the window.
reg() { echo "$(($1 * scale))x$(($2 * scale))+$(($3 * scale))+$(($4 * scale))"; }

sleep 1.0
press z                      # skip the logo
sleep 0.5
press Down; press Down; press Up; press Up   # the cursor back on GAME START
press Right                  # NORMAL -> HARD
sleep 0.3
window_shot title
nonflat title "$(reg 260 70 200 235)"   # the menu text
xdotool keydown x; sleep 0.4; window_shot status; xdotool keyup x; sleep 0.2
nonflat status "$(reg 600 240 0 0)"     # the status rows
press z                      # GAME START
sleep 0.5
xdotool keydown z
for k in Up Right Down Left Down Up; do xdotool keydown "$k"; sleep 0.6; xdotool keyup "$k"; done
window_shot play
xdotool keyup z
nonflat play "$(reg 640 28 0 332)"      # the HUD
nonflat play "$(reg 640 300 0 20)"      # the scene
press v                      # pause
press Down; press Down       # RETURN TO TITLE
window_shot pause
press z
sleep 1.5                    # the title restarts its music on entry
press Up                     # GAME START -> EXIT
press z
game_ended "quitting through EXIT" 200

[[ -f "$cfg" ]] || fail "save/config not written"
[[ $(stat -c %s "$cfg") -eq 4096 ]] || fail "save/config is not 4096 bytes"
[[ $(slot 64) -eq 2 ]] || fail "difficulty $(slot 64), expected HARD (2)"
[[ $(slot 207) -gt 0 ]] || fail "PLAYER SHOT not raised"
played=$(( $(slot 57) * 60 + $(slot 56) + $(slot 58) * 3600 ))
[[ $played -gt 300 ]] || fail "play time advanced only $played frames"

if [[ $scale -eq 2 ]]; then
  # Every logical pixel is a 2 x 2 block: halving and doubling changes nothing.
  convert "$work/title.png" -sample 50% -sample 200% "$work/title_blocks.png"
  diff=$(compare -metric AE "$work/title.png" "$work/title_blocks.png" null: 2>&1 || true)
  [[ "$diff" == 0 ]] || fail "the doubled picture is not made of 2x2 blocks ($diff pixels differ)"
fi
keep_shots
echo "e2e ok (scale $scale)"
