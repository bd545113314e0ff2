# Shared by the scripts that play the built game (or a probe) in a virtual X
# display of their own; bash, sourced after `set -euo pipefail` and $build:
#   source "$(dirname "${BASH_SOURCE[0]}")/game_display.sh" NAME
# It makes the scratch folder $work (/tmp/tessaroon-NAME-XXXXXX, kept at the
# end only with KEEP_E2E=1), ends every process listed in pids when the script
# ends, last started first, and sets the environment a real window wants: no
# forced video driver or scaling, no sound device, and no leak report (the X
# and audio libraries keep allocations to the end).
pids=()
work=$(mktemp -d "/tmp/tessaroon-$1-XXXXXX")
cleanup() {
  local i
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do kill "${pids[i]}" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [[ "${KEEP_E2E:-0}" != 1 ]]; then rm -rf "$work"; else echo "kept $work"; fi
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
unset SDL_VIDEODRIVER SDL_VIDEO_DRIVER SDL12COMPAT_SCALE_METHOD
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Runs a check (the arguments) every 0.1 s until it holds, at most
# $await_tries times, 300 unless set (the machine may be busy); false when it
# never held.
await() {
  for _ in $(seq 1 "${await_tries:-300}"); do "$@" >/dev/null 2>&1 && return 0; sleep 0.1; done
  return 1
}

# An Xvfb screen of $1 (WIDTHxHEIGHT) at 24 bits. Xvfb picks a free display
# itself and reports its number, so that runs side by side never race for one.
start_display() {
  # E2E_XVFB_ARGS: more of Xvfb's options, such as an extension turned off.
  # shellcheck disable=SC2086
  Xvfb -displayfd 3 -screen 0 "${1}x24" -nolisten tcp ${E2E_XVFB_ARGS:-} 3>"$work/display" \
    >"$work/xvfb.log" 2>&1 &
  pids+=("$!")
  await test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(cat "$work/display")"
  await xdpyinfo || fail "Xvfb does not answer"
}

# The window manager $1, ready once it runs its start-up command: a window
# mapped while it is still starting may never be managed.
start_wm() {
  "$1" --sm-disable --startup "touch $work/wm-ready" >"$work/wm.log" 2>&1 &
  pids+=("$!")
  await test -e "$work/wm-ready" || fail "$1 did not start: $(cat "$work/wm.log")"
}

# A folder to start the game in ($1): the build's pictures and sounds.
game_folder() {
  mkdir -p "$1"
  ln -s "$build/run/image" "$1/image"
  ln -s "$build/run/sound" "$1/sound"
}

# What the game is started under, when a script wants more than the game.
game_wrapper=()
game_pid=""
win=""
game_gone() { ! kill -0 "$game_pid" 2>/dev/null; }
find_window() {
  win=$(xdotool search --name '^Tessaroon$' 2>/dev/null | head -n1 || true)
  [[ -n "$win" ]]
}
window_or_gone() { find_window || game_gone; }
# What the game said, for a failure's message (a script may tell more).
game_state() { cat "$work/game.log"; }
# Starts the game in folder $1 with the rest as its arguments, its output in
# $work/game.log, and waits for its window: a minute, as a sanitizer build on
# a loaded machine can take that long to open ($window_tries tenths of a
# second where a script needs longer). Sets game_pid and win.
open_game() {
  local dir=$1
  shift
  (cd "$dir" && exec "${game_wrapper[@]}" "$build/tessaroon" "$@") >"$work/game.log" 2>&1 &
  game_pid=$!
  pids+=("$game_pid")
  win=""
  await_tries=${window_tries:-600} await window_or_gone || true
  [[ -n "$win" ]] || fail "no window titled Tessaroon: $(game_state)"
}
focus_game() {
  xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
}
# The window's place and size: sets wx, wy, WIDTH and HEIGHT.
window_place() {
  eval "$(xdotool getwindowgeometry --shell "$win")"
  wx=$X
  wy=$Y
}
# Waits for the game to end by itself, within $2 tenths of a second (10 s
# unless given), and fails unless it exits 0; $1 names the moment.
game_ended() {
  await_tries=${2:-100} await game_gone || fail "$1: the game did not end"
  local rc=0
  wait "$game_pid" || rc=$?
  game_pid=""
  [[ $rc -eq 0 ]] || fail "$1: exit code $rc: $(game_state)"
}

# The game reads key state once per 16 ms frame: each key stays down a while.
press() { xdotool keydown "$1"; sleep 0.2; xdotool keyup "$1"; sleep 0.2; }
# A picture of the game's window (WIDTH x HEIGHT at wx, wy) as $work/$1.png.
window_shot() {
  xwd -root -silent | convert xwd:- -crop "${WIDTH}x${HEIGHT}+${wx}+${wy}" +repage "$work/$1.png"
}
# How many near-white pixels the region $2 of picture $1 holds.
light() {
  convert "$work/$1.png" -crop "$2" +repage -colorspace gray -threshold 85% -format '%[fx:int(mean*w*h)]' info:
}
# The game's picture in screenshot $1, $2 (k) times enlarged and centred in
# the window at ($3, $4) of $5 x $6: whole (its four edges carry the scene),
# made of k x k blocks, black around it.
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
}

# Settings slot $1 of the file $cfg (little-endian 32-bit).
slot() { od -An -t d4 -j $(($1 * 4)) -N 4 "$cfg" | tr -d ' '; }
# Copies the pictures taken to $E2E_SHOTS, when it is set, for a person to see.
keep_shots() {
  if [[ -n "${E2E_SHOTS:-}" ]]; then cp "$work"/*.png "$E2E_SHOTS"/ 2>/dev/null || true; fi
}
