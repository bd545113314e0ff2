#!/usr/bin/env bash
# End-to-end: what reaches a player at the window. Space and keypad Enter
# skip the logo and Enter and keypad Enter choose in the title menu, as Z
# does; a notice shows on screen for a few seconds; F12 saves a screenshot.
#   e2e_player_keys.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)

work=$(mktemp -d /tmp/tessaroon-keys-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [[ "${KEEP_E2E:-0}" != 1 ]]; then rm -rf "$work"; else echo "kept $work"; fi
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

mkdir -p "$work/game"
ln -s "$build/run/image" "$work/game/image"
ln -s "$build/run/sound" "$work/game/sound"
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset SDL_VIDEODRIVER SDL_VIDEO_DRIVER

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

press() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; sleep 0.2; }
# Starts the game and waits for its window; sets game_pid, win, wx, wy.
# Each start has a fresh save folder unless keep_save=1.
start_game() {
  [[ "${keep_save:-0}" == 1 ]] || { rm -rf "$work/game/save"; mkdir -p "$work/game/save"; }
  (cd "$work/game" && exec "$build/tessaroon" "$@") >"$work/game.log" 2>&1 &
  game_pid=$!
  pids+=($game_pid)
  win=""
  for _ in $(seq 1 600); do
    win=$(xdotool search --name '^Tessaroon$' 2>/dev/null | head -n1 || true)
    [[ -n "$win" ]] && break
    sleep 0.1
  done
  [[ -n "$win" ]] || fail "no window titled Tessaroon: $(cat "$work/game.log" 2>/dev/null)"
  xdotool windowfocus --sync "$win" 2>/dev/null || true
  eval "$(xdotool getwindowgeometry --shell "$win")"
  wx=$X; wy=$Y
  sleep 1.0
}
shot() { xwd -root -silent | convert xwd:- -crop "640x360+${wx}+${wy}" +repage "$work/$1.png"; }
# Waits up to 5 s for the game to end by itself; fails unless it ends with 0.
expect_exit() {
  for _ in $(seq 1 50); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game_pid" 2>/dev/null; then fail "$1: the game did not reach EXIT"; fi
  set +e; wait "$game_pid"; local rc=$?; set -e
  [[ $rc -eq 0 ]] || fail "$1: exit code $rc"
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
  expect_exit "$skip on the logo, Up, $choose on the title"
done

# A second game in the same folder says on screen that it will not save,
# for a few seconds, over the first game's window.
start_game
first=$game_pid
keep_save=1 start_game
sleep 0.5
shot notice
sleep 5
shot notice_gone
kill "$first" "$game_pid"
wait "$first" "$game_pid" 2>/dev/null || true
grep -q 'another game' "$work/game.log" || fail "the second game said nothing on stderr"
# Near-white pixels in the band at the bottom where notices show.
white_in_band() {
  convert "$work/$1.png" -crop 640x60+0+300 +repage -colorspace gray -threshold 85% \
    -format '%[fx:int(mean*w*h)]' info:
}
during=$(white_in_band notice); gone=$(white_in_band notice_gone)
[[ $during -gt 1000 ]] || fail "no notice on screen from the second game ($during light pixels)"
[[ $gone -lt 100 ]] || fail "the notice still shows after 5 s ($gone light pixels)"

# F12 saves the picture under the player's folder, numbered, and says where.
start_game
press F12
shot screenshot_notice
press F12
kill "$game_pid"
wait "$game_pid" 2>/dev/null || true
for n in 0001 0002; do
  f="$work/game/save/screenshots/tessaroon-$n.png"
  [[ -f "$f" ]] || fail "F12: no $f: $(ls -R "$work/game/save")"
  [[ $(identify -format '%w x %h' "$f") == "640 x 360" ]] || fail "F12: $f is not 640 x 360"
done
[[ $(white_in_band screenshot_notice) -gt 1000 ]] || fail "F12: no notice of where the screenshot went"

[[ -n "${E2E_SHOTS:-}" ]] && cp "$work"/*.png "$E2E_SHOTS"/ 2>/dev/null || true
echo "e2e player keys ok"
