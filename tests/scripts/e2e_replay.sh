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

source "$(dirname "${BASH_SOURCE[0]}")/game_display.sh" e2e-replay
start_display 1600x900
game_folder "$work"
game_state() { cat "$work/out" "$work/err"; }

# Watches the replay in the window: it appears, the replay plays to its end
# and the game exits 0 having said that every digest matched.
watch() {
  (cd "$work" && exec "$build/tessaroon" --replay "$replay") >"$work/out" 2>"$work/err" &
  game_pid=$!
  pids+=("$game_pid")
  await_tries=600 await window_or_gone || true
  [[ -n "$win" ]] || fail "no window titled Tessaroon: $(cat "$work/err")"
  game_ended "the replay" 1200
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
