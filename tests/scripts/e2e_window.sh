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

work=$(mktemp -d /tmp/tessaroon-window-XXXXXX)
xvfb_pid=""; wm_pid=""; game_pid=""
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  if [[ "${KEEP_E2E:-0}" != 1 ]]; then rm -rf "$work"; else echo "kept $work"; fi
}
trap cleanup EXIT
fail() { echo "FAIL ($wm): $*"; cat "$work/game.log" 2>/dev/null || true; exit 1; }
await() { for _ in $(seq 1 300); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done; return 1; }

Xvfb -displayfd 3 -screen 0 "${sw}x${sh}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
await test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
await xdpyinfo || fail "Xvfb does not answer"
if [[ "$wm" != none ]]; then
  "$wm" --sm-disable --startup "touch $work/wm-ready" >"$work/wm.log" 2>&1 &
  wm_pid=$!
  await test -e "$work/wm-ready" || fail "$wm did not start: $(cat "$work/wm.log")"
fi

mkdir -p "$work/save"
printf 'DebugMuteki=1\n' >"$work/debug.txt"
ln -s "$build/run/image" "$work/image"
ln -s "$build/run/sound" "$work/sound"
unset SDL_VIDEODRIVER SDL12COMPAT_SCALE_METHOD
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

win=""
start_game() {
  (cd "$work" && exec "$build/tessaroon" "$@") >"$work/game.log" 2>&1 &
  game_pid=$!
  win=""
  for _ in $(seq 1 600); do
    win=$(xdotool search --name '^Tessaroon$' 2>/dev/null | head -n1 || true)
    [[ -n "$win" ]] && break
    sleep 0.1
  done
  [[ -n "$win" ]] || fail "no window titled Tessaroon"
  xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus "$win" 2>/dev/null || true
}
quit_game() {
  xdotool keydown Escape; sleep 0.3; xdotool keyup Escape
  stopped() { ! kill -0 "$game_pid" 2>/dev/null; }
  await stopped || fail "Escape did not end the game"
  set +e; wait "$game_pid"; local rc=$?; set -e
  game_pid=""
  [[ $rc -eq 0 ]] || fail "exit code $rc"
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
# A settings slot of save/config (little-endian 32-bit).
slot() { od -An -t d4 -j $(($1 * 4)) -N 4 "$work/save/config" | tr -d ' '; }
press() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; sleep 0.2; }

shot() { sleep 0.6; xwd -root -silent | convert xwd:- "$work/$1.png"; }
# The picture k times enlarged at (ox, oy) of the screen: whole (its four
# edges carry the scene), made of k x k blocks, black around it inside the
# window at (wx, wy) of ww x wh.
check_picture() {
  local name=$1 k=$2 wx=$3 wy=$4 ww=$5 wh=$6
  local pw=$((640 * k)) ph=$((360 * k))
  local ox=$((wx + (ww - pw) / 2)) oy=$((wy + (wh - ph) / 2))
  convert "$work/$name.png" -crop "${pw}x${ph}+${ox}+${oy}" +repage "$work/$name-picture.png"
  convert "$work/$name-picture.png" -sample "640x360!" -sample "${pw}x${ph}!" "$work/$name-blocks.png"
  local diff
  diff=$(compare -metric AE "$work/$name-picture.png" "$work/$name-blocks.png" null: 2>&1 || true)
  [[ "$diff" == 0 ]] ||
    fail "$name: the picture at +$ox+$oy is not made of ${k}x${k} blocks ($diff pixels differ)"
  spread() {
    convert "$work/$name.png" -crop "$(($1 * k))x$(($2 * k))+$((ox + $3 * k))+$((oy + $4 * k))" +repage \
      -colorspace gray -format '%[fx:standard_deviation]' info:
  }
  for region in "640 24 0 336" "640 40 0 0" "60 300 0 20" "60 300 580 20"; do
    # shellcheck disable=SC2086
    awk -v s="$(spread $region)" 'BEGIN { exit !(s > 0.01) }' || fail "$name: region $region is flat"
  done
  brightest() { convert "$work/$name.png" -crop "$1" +repage -format '%[fx:maxima]' info:; }
  if ((ox > wx)); then
    [[ $(brightest "$((ox - wx))x${wh}+${wx}+${wy}") == 0 ]] || fail "$name: the left bar is not black"
    [[ $(brightest "$((wx + ww - ox - pw))x${wh}+$((ox + pw))+${wy}") == 0 ]] || fail "$name: the right bar is not black"
  fi
  if ((oy > wy)); then
    [[ $(brightest "${ww}x$((oy - wy))+${wx}+${wy}") == 0 ]] || fail "$name: the top bar is not black"
    [[ $(brightest "${ww}x$((wy + wh - oy - ph))+${wx}+$((oy + ph))") == 0 ]] || fail "$name: the bottom bar is not black"
  fi
  [[ -n "${E2E_SHOTS:-}" ]] && cp "$work/$name.png" "$E2E_SHOTS/window_${wm}_$name.png" || true
}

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
xdotool keydown alt; press Return; xdotool keyup alt
await sized 640 360 || fail "Alt+Enter: the window is ${WIDTH}x${HEIGHT}, not 640x360"
shot back
geometry
check_picture back 1 "$X" "$Y" 640 360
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
