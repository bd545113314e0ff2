#!/usr/bin/env bash
# End-to-end: watching a recorded game in a real (virtual) X window. The
# replay opens the window, plays to its end at the game's pace, says that
# every digest matched and exits 0; the player's settings stay as they were
# and watching keeps no replay of its own. A file that is not a replay is
# one line and exit 1, before any window.
#   e2e_replay.sh BUILD_DIR REPLAY
set -euo pipefail
build=$(cd "$1" && pwd)
replay=$2

work=$(mktemp -d /tmp/tessaroon-e2e-replay-XXXXXX)
xvfb_pid=""; game_pid=""
cleanup() {
  [[ -n "$game_pid" ]] && kill "$game_pid" 2>/dev/null || true
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done

ln -s "$build/run/image" "$work/image"
ln -s "$build/run/sound" "$work/sound"
unset SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Watches the replay in the window: it appears, the replay plays to its end
# and the game exits 0 having said that every digest matched.
watch() {
  (cd "$work" && exec "$build/tessaroon" --replay "$replay") >"$work/out" 2>"$work/err" &
  game_pid=$!
  local seen="" rc=0
  for _ in $(seq 1 600); do
    xdotool search --name '^Tessaroon$' >/dev/null 2>&1 && { seen=1; break; }
    kill -0 "$game_pid" 2>/dev/null || break
    sleep 0.1
  done
  [[ -n "$seen" ]] || fail "no window titled Tessaroon: $(cat "$work/err")"
  for _ in $(seq 1 600); do kill -0 "$game_pid" 2>/dev/null || break; sleep 0.1; done
  wait "$game_pid" || rc=$?
  game_pid=""
  [[ $rc -eq 0 ]] || fail "exit code $rc: $(cat "$work/out" "$work/err")"
  grep -q "every digest matched" "$work/out" || fail "no word of the digests: $(cat "$work/out")"
}

# The first watch leaves the settings file any start of the game writes; the
# player then has a volume of their own, which the next watch keeps.
watch
[[ -s "$work/save/config" ]] || fail "no settings file"
printf '\x40\x00\x00\x00' | dd of="$work/save/config" bs=1 seek=$((52 * 4)) conv=notrunc 2>/dev/null
before=$(sha256sum <"$work/save/config")
watch
[[ $(sha256sum <"$work/save/config") == "$before" ]] || fail "the player's settings changed"
[[ ! -e "$work/save/replays/last.rpl" ]] || fail "watching kept a replay of its own"

# Not a replay: one line, exit 1, no window.
printf 'not a replay at all\n' >"$work/bad.rpl"
rc=0
(cd "$work" && exec "$build/tessaroon" --replay bad.rpl) >"$work/out" 2>"$work/err" || rc=$?
[[ $rc -eq 1 ]] || fail "a damaged replay exited with $rc"
[[ $(wc -l <"$work/err") -eq 1 ]] || fail "a damaged replay said: $(cat "$work/err")"
grep -q "bad.rpl is not a Tessaroon replay" "$work/err" || fail "a damaged replay said: $(cat "$work/err")"
echo "ok: the replay played to its end in a window, every digest matched, the settings untouched"
