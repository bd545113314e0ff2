#!/usr/bin/env bash
# End-to-end: the game full screen on a virtual X screen, bare or under a
# window manager. The whole picture must show, centred, each logical pixel a
# k x k block for the largest whole k that fits, black around it; then Escape
# must end the game normally.
#   e2e_fullscreen.sh BUILD_DIR WIDTHxHEIGHT none|openbox [game options...]
# Exits 77 (skipped) when Xvfb, the X tools or the window manager are missing.
set -euo pipefail
build=$(cd "$1" && pwd)
screen=$2
wm=$3
shift 3
opts=("$@")
sw=${screen%x*}
sh=${screen#*x}
k=$((sw / 640 < sh / 360 ? sw / 640 : sh / 360))
pw=$((640 * k)); ph=$((360 * k))
ox=$(((sw - pw) / 2)); oy=$(((sh - ph) / 2))

skip() { echo "SKIP: $*"; exit 77; }
for tool in Xvfb xdotool xdpyinfo xwd convert compare; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
[[ "$wm" == none ]] || command -v "$wm" >/dev/null || skip "$wm is not installed"

work=$(mktemp -d /tmp/tessaroon-fs-XXXXXX)
xvfb_pid=""; wm_pid=""; game_pid=""
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$wm_pid" ]] && kill "$wm_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  if [[ "${KEEP_E2E:-0}" != 1 ]]; then rm -rf "$work"; else echo "kept $work"; fi
}
trap cleanup EXIT
fail() { echo "FAIL ($screen, $wm, ${opts[*]}): $*"; exit 1; }
# Runs a check up to 300 times, 0.1 s apart (the machine may be busy); false
# when it never held.
await() { for _ in $(seq 1 300); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done; return 1; }

Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
await test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
await xdpyinfo || fail "Xvfb does not answer"
if [[ "$wm" != none ]]; then
  # Ready once it runs its start-up command: a window mapped while it is still
  # starting may never be managed.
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
(cd "$work" && exec "$build/tessaroon" -f "${opts[@]}") >"$work/game.log" 2>&1 &
game_pid=$!

win=""
find_window() { win=$(xdotool search --name '^Tessaroon$' | head -n1); [[ -n "$win" ]]; }
# What the game and the X screen were doing, for a failure's message.
state() {
  if kill -0 "$game_pid" 2>/dev/null; then
    echo "game running ($(cat /proc/$game_pid/wchan 2>/dev/null)); windows:"
    xwininfo -root -children 2>/dev/null | grep -E '^ +0x' || true
  else
    echo "game ended"
  fi
  cat "$work/game.log"
}
await find_window || fail "no window titled Tessaroon: $(state)"
covers() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  [[ "$X" == 0 && "$Y" == 0 && "$WIDTH" == "$sw" && "$HEIGHT" == "$sh" ]]
}
await covers || fail "the window is ${WIDTH}x${HEIGHT}+${X}+${Y}, not the whole screen"
xdotool windowfocus "$win" 2>/dev/null || true

press() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; sleep 0.2; }
shot() { xwd -root -silent | convert xwd:- "$work/$1.png"; }
# The standard deviation of a region given in logical pixels of the picture.
spread() {
  convert "$work/$1.png" -crop "$(($2 * k))x$(($3 * k))+$((ox + $4 * k))+$((oy + $5 * k))" +repage \
    -colorspace gray -format '%[fx:standard_deviation]' info:
}
nonflat() { awk -v s="$(spread "$@")" 'BEGIN { exit !(s > 0.01) }' || fail "$1: region $2x$3+$4+$5 is flat"; }
# The brightest value of a region of the screen (0 = all black).
brightest() { convert "$work/$1.png" -crop "$2" +repage -format '%[fx:maxima]' info:; }

sleep 1.0
press z                      # skip the logo
sleep 0.5
press z                      # GAME START
sleep 0.5
xdotool keydown z
for key in Up Right Down Left; do xdotool keydown "$key"; sleep 0.5; xdotool keyup "$key"; done
shot play
xdotool keyup z

# The picture: made of k x k blocks, so shrinking it k times and enlarging it
# back without smoothing changes no pixel.
convert "$work/play.png" -crop "${pw}x${ph}+${ox}+${oy}" +repage "$work/picture.png"
convert "$work/picture.png" -sample "640x360!" -sample "${pw}x${ph}!" "$work/blocks.png"
diff=$(compare -metric AE "$work/picture.png" "$work/blocks.png" null: 2>&1 || true)
[[ "$diff" == 0 ]] || fail "the picture is not made of ${k}x${k} blocks ($diff pixels differ)"
# The whole picture: all four edges carry the scene, the HUD along the bottom.
nonflat play 640 24 0 336    # the HUD
nonflat play 640 40 0 0      # the top of the scene
nonflat play 60 300 0 20     # its left edge
nonflat play 60 300 580 20   # its right edge
# Black around it.
if ((ox > 0)); then
  [[ $(brightest play "${ox}x${sh}+0+0") == 0 ]] || fail "the left margin is not black"
  [[ $(brightest play "${ox}x${sh}+$((ox + pw))+0") == 0 ]] || fail "the right margin is not black"
fi
if ((oy > 0)); then
  [[ $(brightest play "${sw}x${oy}+0+0") == 0 ]] || fail "the top margin is not black"
  [[ $(brightest play "${sw}x${oy}+0+$((oy + ph))") == 0 ]] || fail "the bottom margin is not black"
fi

xdotool keydown Escape; sleep 0.3; xdotool keyup Escape
stopped() { ! kill -0 "$game_pid" 2>/dev/null; }
await stopped || fail "Escape did not end the game"
set +e; wait "$game_pid"; rc=$?; set -e
game_pid=""
[[ $rc -eq 0 ]] || fail "exit code $rc"
[[ $(stat -c %s "$work/save/config") -eq 4096 ]] || fail "save/config not written"
[[ -n "${E2E_SHOTS:-}" ]] && cp "$work/play.png" "$E2E_SHOTS/fullscreen_${screen}_${wm}.png" || true
echo "e2e full screen ok ($screen, $wm, ${opts[*]}: ${k}x at +$ox+$oy)"
