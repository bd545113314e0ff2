#!/usr/bin/env bash
# End-to-end: what the desktop does to the game. Started without a display the
# game says so in one line and exits; in a real (virtual) X window a volume key
# shows the volume over the picture for about a second; moving the focus to
# another window (and, with a window manager, minimising) pauses a running
# game, which the pause menu's keys then prove.
#   e2e_desktop.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
source "$(dirname "${BASH_SOURCE[0]}")/game_display.sh" desktop
game_folder "$work/game"
cfg="$work/game/save/config"

# ---- No display: one line on stderr, a non-zero exit, nothing left behind.
for how in unset unreachable bogus; do
  case $how in
    unset) env=(env -u DISPLAY -u WAYLAND_DISPLAY) ;;
    unreachable) env=(env -u WAYLAND_DISPLAY DISPLAY=unix/:"$work"/none) ;;
    bogus) env=(env SDL_VIDEODRIVER=bogus) ;;
  esac
  set +e
  (cd "$work/game" && timeout 20 "${env[@]}" "$build/tessaroon") >"$work/out" 2>"$work/err"
  rc=$?
  set -e
  [[ $rc -ne 0 && $rc -ne 124 ]] || fail "no display ($how): exit code $rc"
  lines=$(grep -c '^tessaroon: ' "$work/err" || true)
  [[ $lines -eq 1 ]] || fail "no display ($how): $lines lines of the game's own on stderr: $(cat "$work/err")"
  grep -q 'desktop' "$work/err" || fail "no display ($how): no hint: $(cat "$work/err")"
  [[ ! -e "$work/game/save" ]] || fail "no display ($how): a save directory was left behind"
done

# ---- A real window.
start_display 1600x900

# Starts the game with a fresh save folder, invulnerable, and waits for its
# window; sets game_pid, win, wx, wy.
start_game() {
  rm -rf "$work/game/save"; mkdir -p "$work/game/save"
  printf 'DebugMuteki=1\n' >"$work/game/debug.txt"
  open_game "$work/game"
  focus_game
  window_place
}
# Near-white pixels in the strip at the top where the volume shows.
white_in_strip() { light "$1" 440x24+100+12; }
# Takes pictures (named $3) until the count of light pixels in the strip
# compares as $1 (-gt or -lt) with $2, at most $4 times; prints the last
# count and fails when the change never came.
strip_until() {
  local n=0
  for _ in $(seq 1 "$4"); do
    window_shot "$3"; n=$(white_in_strip "$3")
    if [ "$n" "$1" "$2" ]; then echo "$n"; return 0; fi
  done
  echo "$n"; return 1
}
# Ends the game through the pause menu (RETURN TO TITLE), then EXIT; fails
# unless it was paused when this began.
quit_from_pause() {
  press Down; press Down; press z
  sleep 1.0
  press Up; press z
  await_tries=100 await game_gone || fail "$1: the game was not paused (the menu keys did not lead to EXIT)"
  game_ended "$1"
}

# The volume overlay over the title: it shows after F1 and goes again. Each
# change is waited for, picture by picture; how long the overlay stays is
# the frame-exact volume test's to hold.
start_game
sleep 1.0; press z; sleep 0.6      # past the logo
window_shot title
before=$(white_in_strip title)
press F1
during=$(strip_until -gt $((before + 300)) volume 20) ||
  fail "no volume shown after F1 ($before -> $during light pixels)"
gone=$(strip_until -lt $((before + 100)) after 40) ||
  fail "the volume still shows long after F1 ($gone light pixels, $before before)"
press Up; press z                  # EXIT
game_ended "after the volume check"
[[ $(slot 60) -eq 49 ]] || fail "the volume chosen (49) is not kept: slot 60 is $(slot 60)"

# Focus taken by another window during play: the game pauses.
start_game
sleep 1.0; press z; sleep 0.6; press z   # past the logo, GAME START
sleep 1.0
xlogo -geometry 200x200+0+0 >/dev/null 2>&1 &
pids+=($!)
other=""
find_other() { other=$(xdotool search --class xlogo 2>/dev/null | head -n1 || true); [[ -n "$other" ]]; }
await_tries=100 await find_other || fail "the other window did not appear"
xdotool windowfocus --sync "$other" 2>/dev/null || xdotool windowfocus "$other"
sleep 1.0
focus_game
sleep 0.3
window_shot focus_pause
quit_from_pause "focus loss"

# Minimised under a window manager, when one is installed.
if command -v openbox >/dev/null 2>&1; then
  start_wm openbox
  start_game
  sleep 1.0; press z; sleep 0.6; press z
  sleep 1.0
  xdotool windowminimize --sync "$win" 2>/dev/null || xdotool windowminimize "$win"
  sleep 1.0
  xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowmap "$win"
  focus_game
  sleep 0.5
  window_place
  window_shot minimise_pause
  quit_from_pause "minimised"
else
  echo "no window manager installed: minimising not tried"
fi
keep_shots
echo "e2e desktop ok"
