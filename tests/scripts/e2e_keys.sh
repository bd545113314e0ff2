#!/usr/bin/env bash
# End-to-end: the key setup in a real (virtual) X window. Leaving it at once
# keeps the settings file byte for byte; binding the shot to B and up to W
# by real key presses is saved, and the next game confirms and fires with B
# and climbs with W while the up arrow no longer moves the ship.
#   e2e_keys.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)

source "$(dirname "${BASH_SOURCE[0]}")/game_display.sh" keys
game_folder "$work/game"
mkdir -p "$work/game/save"
printf 'DebugMuteki=1\n' >"$work/game/debug.txt"
cfg="$work/game/save/config"
start_display 1600x900

hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep 0.2; }
# The window opens before the pictures and sounds are loaded.
drawn() { window_shot opened; [[ $(light opened 640x360+0+0) -gt 100 ]]; }
# Starts the game with these arguments and waits for its window and then for
# its first drawn frame.
start_game() {
  open_game "$work/game" "$@"
  focus_game
  window_place
  await_tries=200 await drawn || true
  sleep 0.3
}

# ---- A settings file as a game writes it, then the setup left at once.
start_game
press Escape
game_ended "first game"
[[ -f "$cfg" ]] || fail "the first game wrote no settings"
cp "$cfg" "$work/before"
start_game --keys
window_shot keys_start
press Escape
game_ended "setup left at once"
cmp -s "$cfg" "$work/before" || fail "leaving the setup without a change rewrote the settings"
[[ -z "$(ls "$work/game/save" | grep -v '^config$' || true)" ]] || fail "left behind: $(ls "$work/game/save")"

# ---- Shot on B and up on W, by real key presses.
start_game --keys
for _ in 1 2 3 4; do press Down; done
press z; press b
window_shot keys_shot
for _ in 1 2 3 4; do press Up; done
press b; press w          # B chooses now
window_shot keys_up
press Escape
game_ended "setup with changes"
[[ $(slot 310) -eq 119 ]] || fail "up's key is $(slot 310), not W (119)"
[[ $(slot 342) -eq 98 ]] || fail "the shot's key is $(slot 342), not B (98)"
# Nothing else of the file changed.
changed=$( (cmp -l "$cfg" "$work/before" || true) | awk '{ print int(($1 - 1) / 4) }' | sort -un | tr '\n' ' ')
[[ "$changed" == "310 342 " ]] || fail "slots changed besides the two keys: $changed"

# ---- The next game: B confirms and fires, W climbs, the up arrow does not.
# The heads-up display sits at the bottom while the ship is near the top of
# the screen and at the top otherwise.
start_game
press b; sleep 0.6        # past the logo
press b; sleep 1.5        # GAME START
hold Down 1.5
window_shot play_low
hold Up 1.5
window_shot play_arrow
hold w 1.5
window_shot play_w
hold b 1.0
low_top=$(light play_low 640x20+0+0); low_bottom=$(light play_low 640x20+0+340)
arrow_top=$(light play_arrow 640x20+0+0); arrow_bottom=$(light play_arrow 640x20+0+340)
w_top=$(light play_w 640x20+0+0); w_bottom=$(light play_w 640x20+0+340)
[[ $low_top -gt $low_bottom ]] || fail "the game did not start with B, or the ship is not low ($low_top/$low_bottom)"
[[ $arrow_top -gt $arrow_bottom ]] || fail "the up arrow still moves the ship up ($arrow_top/$arrow_bottom)"
[[ $w_bottom -gt $w_top ]] || fail "W did not move the ship up ($w_top/$w_bottom)"
press Escape
game_ended "the game"
[[ $(slot 207) -gt 0 ]] || fail "B fired no shot (slot 207 is $(slot 207))"
keep_shots
echo "e2e keys ok"
