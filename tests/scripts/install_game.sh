#!/bin/sh
# The real game, installed into a scratch prefix and started through its
# launcher under Xvfb: its window comes up, Escape ends it with exit code 0
# and the settings land in the player's directory.
. "$(dirname -- "$0")/install_common.sh"
display_pid=
game_pid=
cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  [ -n "$display_pid" ] && kill "$display_pid" 2>/dev/null && wait "$display_pid" 2>/dev/null
  rm -rf -- "$scratch"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

for tool in Xvfb xdotool timeout; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed"
done

prefix="$scratch/pre fix"
install_into "$prefix"
launcher=$prefix/$bindir/tessaroon

# A game binary that never opens a window cannot be played through the launcher.
if ! grep -q SDL_SetVideoMode "$prefix/$gamedir/tessaroon"; then
  echo "SKIP: the game binary does not open a window yet"
  exit 77
fi

# Xvfb picks a free display itself and reports its number.
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
display_pid=$!
displayed() { [ -s "$scratch/display" ]; }
wait_for 100 displayed || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
DISPLAY=:$(cat "$scratch/display")
SDL_AUDIODRIVER=dummy
export DISPLAY SDL_AUDIODRIVER

alive() { kill -0 "$game_pid" 2>/dev/null; }
dead() { ! alive; }
find_window() {
  window=$(timeout 5 xdotool search --name '^Tessaroon$' 2>/dev/null | head -n 1)
  [ -n "$window" ] || { alive || return 0; return 1; }
}

# Plays one session: $1 the player's directory the launcher should use, $2 the
# window size, then the environment and arguments for env and the launcher.
play() {
  user=$1
  size=$2
  shift 2
  (cd "$scratch" && exec env -u SDL_VIDEODRIVER "$@") 2>"$scratch/game.err" &
  game_pid=$!
  window=
  wait_for 200 find_window || fail "no Tessaroon window after 20 s"
  [ -n "$window" ] || {
    wait "$game_pid"
    fail "game ended ($?) before its window appeared: $(cat "$scratch/game.err")"
  }
  geometry=$(timeout 5 xdotool getwindowgeometry "$window" | sed -n 's/^ *Geometry: //p')
  [ "$geometry" = "$size" ] || fail "window is $geometry, not $size"
  # The game reads key state once a frame: Escape stays down well over a frame.
  tries=0
  while alive && [ "$tries" -lt 3 ]; do
    timeout 5 xdotool mousemove --window "$window" 10 10 >/dev/null 2>&1
    timeout 5 xdotool windowfocus "$window" >/dev/null 2>&1
    timeout 5 xdotool keydown Escape
    sleep 0.2
    timeout 5 xdotool keyup Escape
    wait_for 100 dead
    tries=$((tries + 1))
  done
  alive && fail "game still running after Escape"
  wait "$game_pid"
  rc=$?
  game_pid=
  [ "$rc" = 0 ] || fail "game exited with $rc: $(cat "$scratch/game.err")"
  [ -f "$user/save/config" ] || fail "no $user/save/config after the game"
  [ "$(wc -c <"$user/save/config")" -eq 4096 ] || fail "save/config is not 4096 bytes"
  [ "$(readlink -- "$user/image")" = "$prefix/$gamedata/image" ] || fail "image not linked"
}

home="$scratch/my home"
play "$home/.local/share/tessaroon" 640x360 -u XDG_DATA_HOME HOME="$home" "$launcher"
xdg="$scratch/xdg data"
play "$xdg/tessaroon" 1280x720 HOME="$home" XDG_DATA_HOME="$xdg" "$launcher" -r
echo "installed game through the launcher: ok"
