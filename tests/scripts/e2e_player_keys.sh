#!/usr/bin/env bash
# End-to-end: what reaches a player at the window. Space and keypad Enter
# skip the logo and Enter and keypad Enter choose in the title menu, as Z
# does; a notice shows on screen for a few seconds; F12 saves a screenshot.
#   e2e_player_keys.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)

source "$(dirname "${BASH_SOURCE[0]}")/game_display.sh" player-keys
game_folder "$work/game"
start_display 1280x720

# Starts the game and waits for its window; sets game_pid, win, wx, wy.
# Each start has a fresh save folder unless keep_save=1.
start_game() {
  [[ "${keep_save:-0}" == 1 ]] || { rm -rf "$work/game/save"; mkdir -p "$work/game/save"; }
  open_game "$work/game" "$@"
  focus_game
  window_place
  sleep 1.0
}

# The logo runs for about 20 s by itself, so leaving the game through the
# title's EXIT within seconds proves the logo was skipped.
for keys in "space Return" "KP_Enter KP_Enter" "Return space"; do
  read -r skip choose <<<"$keys"
  start_game
  press "$skip"
  sleep 0.5
  press Up
  press "$choose"
  game_ended "$skip on the logo, Up, $choose on the title" 50
done

# A second game in the same folder says on screen that it will not save,
# for a few seconds, over the first game's window.
start_game
first=$game_pid
keep_save=1 start_game
sleep 0.5
window_shot notice
sleep 5
window_shot notice_gone
kill "$first" "$game_pid"
wait "$first" "$game_pid" 2>/dev/null || true
grep -q 'another game' "$work/game.log" || fail "the second game said nothing on stderr"
# Near-white pixels in the band at the bottom where notices show.
white_in_band() { light "$1" 640x60+0+300; }
during=$(white_in_band notice); gone=$(white_in_band notice_gone)
[[ $during -gt 1000 ]] || fail "no notice on screen from the second game ($during light pixels)"
[[ $gone -lt 100 ]] || fail "the notice still shows after 5 s ($gone light pixels)"

# F12 saves the picture under the player's folder, numbered, and says where.
start_game
press F12
window_shot screenshot_notice
press F12
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
for n in 0001 0002; do
  f="$work/game/save/screenshots/tessaroon-$n.png"
  [[ -f "$f" ]] || fail "F12: no $f: $(ls -R "$work/game/save")"
  [[ $(identify -format '%w x %h' "$f") == "640 x 360" ]] || fail "F12: $f is not 640 x 360"
done
[[ $(white_in_band screenshot_notice) -gt 1000 ]] || fail "F12: no notice of where the screenshot went"

keep_shots
echo "e2e player keys ok"
