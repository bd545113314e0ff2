#!/usr/bin/env bash
# End-to-end: what the desktop does to the game. Started without a display the
# game says so in one line and exits; in a real (virtual) X window a volume key
# shows the volume over the picture for about a second; moving the focus to
# another window (and, with a window manager, minimising) pauses a running
# game, which the pause menu's keys then prove.
#   e2e_desktop.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)

work=$(mktemp -d /tmp/tessaroon-desktop-XXXXXX)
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
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

press() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; sleep 0.2; }
# Starts the game and waits for its window; sets game_pid, win, wx, wy.
start_game() {
  rm -rf "$work/game/save"; mkdir -p "$work/game/save"
  printf 'DebugMuteki=1\n' >"$work/game/debug.txt"
  (cd "$work/game" && exec "$build/tessaroon") >"$work/game.log" 2>&1 &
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
  focus_game
  eval "$(xdotool getwindowgeometry --shell "$win")"
  wx=$X; wy=$Y
}
focus_game() { xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true; }
shot() { xwd -root -silent | convert xwd:- -crop "640x360+${wx}+${wy}" +repage "$work/$1.png"; }
# Near-white pixels in the strip at the top where the volume shows.
white_in_strip() {
  convert "$work/$1.png" -crop 440x24+100+12 +repage -colorspace gray -threshold 85% \
    -format '%[fx:int(mean*w*h)]' info:
}
# Takes pictures (named $3) until the count of light pixels in the strip
# compares as $1 (-gt or -lt) with $2, at most $4 times; prints the last
# count and fails when the change never came.
strip_until() {
  local n=0
  for _ in $(seq 1 "$4"); do
    shot "$3"; n=$(white_in_strip "$3")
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
  for _ in $(seq 1 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$game_pid" 2>/dev/null; then fail "$1: the game was not paused (the menu keys did not lead to EXIT)"; fi
  set +e; wait "$game_pid"; local rc=$?; set -e
  [[ $rc -eq 0 ]] || fail "$1: exit code $rc"
}

# The volume overlay over the title: it shows after F1 and goes again. Each
# change is waited for, picture by picture; how long the overlay stays is
# the frame-exact volume test's to hold.
start_game
sleep 1.0; press z; sleep 0.6      # past the logo
shot title
before=$(white_in_strip title)
press F1
during=$(strip_until -gt $((before + 300)) volume 20) ||
  fail "no volume shown after F1 ($before -> $during light pixels)"
gone=$(strip_until -lt $((before + 100)) after 40) ||
  fail "the volume still shows long after F1 ($gone light pixels, $before before)"
press Up; press z                  # EXIT
for _ in $(seq 1 100); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
set +e; wait "$game_pid"; rc=$?; set -e
[[ $rc -eq 0 ]] || fail "exit code $rc after the volume check"
slot() { od -An -t d4 -j $(($1 * 4)) -N 4 "$work/game/save/config" | tr -d ' '; }
[[ $(slot 60) -eq 49 ]] || fail "the volume chosen (49) is not kept: slot 60 is $(slot 60)"

# Focus taken by another window during play: the game pauses.
start_game
sleep 1.0; press z; sleep 0.6; press z   # past the logo, GAME START
sleep 1.0
xlogo -geometry 200x200+0+0 >/dev/null 2>&1 &
pids+=($!)
other=""
for _ in $(seq 1 100); do
  other=$(xdotool search --class xlogo 2>/dev/null | head -n1 || true)
  [[ -n "$other" ]] && break
  sleep 0.1
done
[[ -n "$other" ]] || fail "the other window did not appear"
xdotool windowfocus --sync "$other" 2>/dev/null || xdotool windowfocus "$other"
sleep 1.0
focus_game
sleep 0.3
shot focus_pause
quit_from_pause "focus loss"

# Minimised under a window manager, when one is installed.
if command -v openbox >/dev/null 2>&1; then
  openbox >/dev/null 2>&1 &
  pids+=($!)
  sleep 1.0
  start_game
  sleep 1.0; press z; sleep 0.6; press z
  sleep 1.0
  xdotool windowminimize --sync "$win" 2>/dev/null || xdotool windowminimize "$win"
  sleep 1.0
  xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowmap "$win"
  focus_game
  sleep 0.5
  eval "$(xdotool getwindowgeometry --shell "$win")"; wx=$X; wy=$Y
  shot minimise_pause
  quit_from_pause "minimised"
else
  echo "no window manager installed: minimising not tried"
fi
[[ -n "${E2E_SHOTS:-}" ]] && cp "$work"/*.png "$E2E_SHOTS"/ 2>/dev/null || true
echo "e2e desktop ok"
