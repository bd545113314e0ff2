# Shared by the tests that play the installed game (sourced after
# install_common.sh): an Xvfb display of its own, and one session through the
# launcher, its window up, Escape, exit code 0 and the settings saved in the
# player's directory.
display_pid=
game_pid=
for tool in Xvfb xdotool timeout; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed"
done

# Ends whatever of the game and the display is still running; a display
# that does not end within 5 s of being asked is killed.
# (An ended display stays a zombie until it is waited for.)
display_ended() {
  ! kill -0 "$display_pid" 2>/dev/null || [ "$(ps -o stat= -p "$display_pid" | cut -c1)" = Z ]
}
stop_display() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null
  if [ -n "$display_pid" ]; then
    kill "$display_pid" 2>/dev/null
    wait_for 50 display_ended || kill -9 "$display_pid" 2>/dev/null
    wait "$display_pid" 2>/dev/null
  fi
  game_pid=
  display_pid=
}

start_display() {
  # Xvfb picks a free display itself and reports its number.
  Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$scratch/display" 2>"$scratch/xvfb.log" &
  display_pid=$!
  displayed() { [ -s "$scratch/display" ]; }
  # Up to 30 s: on a busy machine Xvfb may try many displays in use first.
  wait_for 300 displayed || fail "Xvfb did not start: $(cat "$scratch/xvfb.log")"
  DISPLAY=:$(cat "$scratch/display")
  SDL_AUDIODRIVER=dummy
  export DISPLAY SDL_AUDIODRIVER
}

alive() { kill -0 "$game_pid" 2>/dev/null; }
dead() { ! alive; }
find_window() {
  window=$(timeout 5 xdotool search --name '^Tessaroon$' 2>/dev/null | head -n 1)
  [ -n "$window" ] || { alive || return 0; return 1; }
}

# Plays one session: $1 the player's directory the launcher should use, $2 the
# window size, then the environment and arguments for env and the launcher;
# $images is where the player's image/ should point.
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
  [ "$(readlink -- "$user/image")" = "$images" ] || fail "image not linked to $images"
}

