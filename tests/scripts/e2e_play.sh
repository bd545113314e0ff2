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

work=$(mktemp -d /tmp/tessaroon-e2e-XXXXXX)
xvfb_pid=""; game_pid=""
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  if [[ "${KEEP_E2E:-0}" != 1 ]]; then rm -rf "$work"; else echo "kept $work"; fi
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Xvfb picks a free display itself and reports its number, so that runs
# side by side never race for one.
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
xdpyinfo >/dev/null 2>&1 || fail "Xvfb did not start"

mkdir -p "$work/save"
# Invulnerable: a random hit's hit-stop would swallow the pause key and send
# the rest of the key sequence to the wrong screen.
printf 'DebugMuteki=1\n' >"$work/debug.txt"
ln -s "$build/run/image" "$work/image"
ln -s "$build/run/sound" "$work/sound"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
# Under the sanitizers: the X and audio libraries keep allocations to the end.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
(cd "$work" && exec "$build/tessaroon" "${opts[@]}") >"$work/game.log" 2>&1 &
game_pid=$!

win=""
# A minute: a sanitizer build on a loaded machine can take that long to open.
for _ in $(seq 1 600); do
  win=$(xdotool search --name '^Tessaroon$' 2>/dev/null | head -n1 || true)
  [[ -n "$win" ]] && break
  sleep 0.1
done
[[ -n "$win" ]] || fail "no window titled Tessaroon: $(cat "$work/game.log" 2>/dev/null)"
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win" || true
eval "$(xdotool getwindowgeometry --shell "$win")"
[[ "$WIDTH" == $((640 * scale)) && "$HEIGHT" == $((360 * scale)) ]] || fail "window is ${WIDTH}x${HEIGHT}"
wx=$X; wy=$Y

# The game reads key state once per 16 ms frame: keep each key down a while.
press() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; sleep 0.2; }
shot() { xwd -root -silent | convert xwd:- -crop "${WIDTH}x${HEIGHT}+${wx}+${wy}" +repage "$work/$1.png"; }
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
shot title
nonflat title "$(reg 260 70 200 235)"   # the menu text
xdotool keydown x; sleep 0.4; shot status; xdotool keyup x; sleep 0.2
nonflat status "$(reg 600 240 0 0)"     # the status rows
press z                      # GAME START
sleep 0.5
xdotool keydown z
for k in Up Right Down Left Down Up; do xdotool keydown "$k"; sleep 0.6; xdotool keyup "$k"; done
shot play
xdotool keyup z
nonflat play "$(reg 640 28 0 332)"      # the HUD
nonflat play "$(reg 640 300 0 20)"      # the scene
press v                      # pause
press Down; press Down       # RETURN TO TITLE
shot pause
press z
sleep 1.5                    # the title restarts its music on entry
press Up                     # GAME START -> EXIT
press z
for _ in $(seq 1 200); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$game_pid" 2>/dev/null; then fail "the game did not quit through EXIT"; fi
set +e; wait "$game_pid"; rc=$?; set -e
game_pid=""
[[ $rc -eq 0 ]] || fail "exit code $rc"

cfg="$work/save/config"
[[ -f "$cfg" ]] || fail "save/config not written"
[[ $(stat -c %s "$cfg") -eq 4096 ]] || fail "save/config is not 4096 bytes"
slot() { od -An -t d4 -j $(($1 * 4)) -N 4 "$cfg" | tr -d ' '; }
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
[[ -n "${E2E_SHOTS:-}" ]] && cp "$work"/*.png "$E2E_SHOTS"/ 2>/dev/null || true
echo "e2e ok (scale $scale)"
