#!/usr/bin/env bash
# End-to-end: the key setup in a real (virtual) X window. Leaving it at once
# keeps the settings file byte for byte; binding the shot to B and up to W
# by real key presses is saved, and the next game confirms and fires with B
# and climbs with W while the up arrow no longer moves the ship.
#   e2e_keys.sh BUILD_DIR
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

mkdir -p "$work/game/save"
ln -s "$build/run/image" "$work/game/image"
ln -s "$build/run/sound" "$work/game/sound"
printf 'DebugMuteki=1\n' >"$work/game/debug.txt"
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset SDL_VIDEODRIVER SDL_VIDEO_DRIVER

Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

press() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; sleep 0.2; }
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep 0.2; }
# Starts the game with these arguments and waits for its window.
start_game() {
  (cd "$work/game" && exec "$build/tessaroon" "$@") >"$work/game.log" 2>&1 &
  game_pid=$!
  pids+=($game_pid)
  win=""
  # A minute: a sanitizer build on a loaded machine can take that long to open.
  for _ in $(seq 1 600); do
    win=$(xdotool search --name '^Tessaroon$' 2>/dev/null | head -n1 || true)
    [[ -n "$win" ]] && break
    sleep 0.1
  done
  [[ -n "$win" ]] || fail "no window titled Tessaroon: $(cat "$work/game.log" 2>/dev/null)"
  xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
  eval "$(xdotool getwindowgeometry --shell "$win")"
  wx=$X; wy=$Y
  # The window opens before the pictures and sounds are loaded: wait for
  # the first drawn frame.
  for _ in $(seq 1 200); do
    shot opened
    [[ $(light opened 640x360+0+0) -gt 100 ]] && break
    sleep 0.1
  done
  sleep 0.3
}
# Waits for the game to end by itself and checks its exit code.
ended() {
  for _ in $(seq 1 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game_pid" 2>/dev/null; then fail "$1: the game did not end"; fi
  set +e; wait "$game_pid"; local rc=$?; set -e
  [[ $rc -eq 0 ]] || fail "$1: exit code $rc: $(cat "$work/game.log")"
}
shot() { xwd -root -silent | convert xwd:- -crop "640x360+${wx}+${wy}" +repage "$work/$1.png"; }
# Light pixels in a strip of a screenshot.
light() { convert "$work/$1.png" -crop "$2" +repage -colorspace gray -threshold 85% -format '%[fx:int(mean*w*h)]' info:; }
cfg="$work/game/save/config"
slot() { od -An -t d4 -j $(($1 * 4)) -N 4 "$cfg" | tr -d ' '; }

# ---- A settings file as a game writes it, then the setup left at once.
start_game
press Escape
ended "first game"
[[ -f "$cfg" ]] || fail "the first game wrote no settings"
cp "$cfg" "$work/before"
start_game --keys
shot keys_start
press Escape
ended "setup left at once"
cmp -s "$cfg" "$work/before" || fail "leaving the setup without a change rewrote the settings"
[[ -z "$(ls "$work/game/save" | grep -v '^config$' || true)" ]] || fail "left behind: $(ls "$work/game/save")"

# ---- Shot on B and up on W, by real key presses.
start_game --keys
for _ in 1 2 3 4; do press Down; done
press z; press b
shot keys_shot
for _ in 1 2 3 4; do press Up; done
press b; press w          # B chooses now
shot keys_up
press Escape
ended "setup with changes"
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
shot play_low
hold Up 1.5
shot play_arrow
hold w 1.5
shot play_w
hold b 1.0
low_top=$(light play_low 640x20+0+0); low_bottom=$(light play_low 640x20+0+340)
arrow_top=$(light play_arrow 640x20+0+0); arrow_bottom=$(light play_arrow 640x20+0+340)
w_top=$(light play_w 640x20+0+0); w_bottom=$(light play_w 640x20+0+340)
[[ $low_top -gt $low_bottom ]] || fail "the game did not start with B, or the ship is not low ($low_top/$low_bottom)"
[[ $arrow_top -gt $arrow_bottom ]] || fail "the up arrow still moves the ship up ($arrow_top/$arrow_bottom)"
[[ $w_bottom -gt $w_top ]] || fail "W did not move the ship up ($w_top/$w_bottom)"
press Escape
ended "the game"
[[ $(slot 207) -gt 0 ]] || fail "B fired no shot (slot 207 is $(slot 207))"
[[ -n "${E2E_SHOTS:-}" ]] && cp "$work"/*.png "$E2E_SHOTS"/ 2>/dev/null || true
echo "e2e keys ok"
