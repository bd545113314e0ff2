#!/usr/bin/env bash
# A flood of key events at a game short of processor time: the game shares
# one core with busy loops under a window manager while thousands of key
# events a second arrive for 20 s. A SIGTERM then ends it within 2 s with
# its settings saved, and its memory has not grown with the flood.
#   input_storm.sh BUILD_DIR [SECONDS]
# STORM_BUSY (busy loops beside the game, 2) and STORM_SENDERS (key senders,
# 2, each a few thousand events a second) make the storm harder.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-20}

work=$(mktemp -d /tmp/tessaroon-storm-XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [[ "${KEEP_E2E:-0}" != 1 ]]; then rm -rf "$work"; else echo "kept $work"; fi
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }
command -v openbox >/dev/null || fail "openbox is not installed (scripts/packages-test.txt)"

mkdir -p "$work/game/save"
ln -s "$build/run/image" "$work/game/image"
ln -s "$build/run/sound" "$work/game/sound"
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
unset SDL_VIDEODRIVER SDL_VIDEO_DRIVER

Xvfb -displayfd 3 -screen 0 1280x720x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
pids+=($!)
for _ in $(seq 1 100); do [[ -s "$work/display" ]] && break; sleep 0.1; done
[[ -s "$work/display" ]] || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(cat "$work/display")"
for _ in $(seq 1 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 0.5

# The game's core: the last one this test may use. Busy loops join it once
# the window is up (how long the game takes to start is not tried here).
core=$(taskset -cp $$ | sed 's/.*: //; s/.*[,-]//')
(cd "$work/game" && exec taskset -c "$core" "$build/tessaroon") >"$work/game.log" 2>&1 &
game=$!
pids+=($game)
win=""
for _ in $(seq 1 1200); do
  win=$(xdotool search --name '^Tessaroon$' 2>/dev/null | head -n1 || true)
  [[ -n "$win" ]] && break
  sleep 0.1
done
[[ -n "$win" ]] || fail "no window titled Tessaroon: $(cat "$work/game.log")"
for _ in $(seq 1 "${STORM_BUSY:-2}"); do
  taskset -c "$core" bash -c 'while :; do :; done' &
  pids+=($!)
done
xdotool windowactivate --sync "$win" 2>/dev/null || xdotool windowfocus --sync "$win" 2>/dev/null || true
rss() { awk '/^VmRSS:/ {print $2}' "/proc/$game/status"; }
# The start: once the game has settled (its memory steady for half a second).
rss_start=$(rss)
for _ in $(seq 1 20); do
  sleep 0.5
  now=$(rss)
  ((now - rss_start < 256 && rss_start - now < 256)) && break
  rss_start=$now
done

# Two senders, each a few thousand events a second: arrow keys and C, which
# move the title's cursor and difficulty but start nothing.
keys=$(for _ in $(seq 1 250); do printf 'Up Left Down Right c '; done)
storm() {
  local end=$((SECONDS + seconds))
  while ((SECONDS < end)); do xdotool key --delay 0 $keys 2>/dev/null || true; done
}
senders=()
for _ in $(seq 1 "${STORM_SENDERS:-2}"); do
  storm &
  pids+=($!)
  senders+=($!)
done
wait "${senders[@]}" || true
kill -0 "$game" 2>/dev/null || fail "the game died in the storm: $(cat "$work/game.log")"
rss_end=$(rss)

touch "$work/before-term"
sleep 0.1
t0=$(date +%s%N)
kill -TERM "$game"
for _ in $(seq 1 40); do kill -0 "$game" 2>/dev/null || break; sleep 0.05; done
kill -0 "$game" 2>/dev/null && fail "SIGTERM not answered within 2 s of a storm"
set +e; wait "$game"; rc=$?; set -e
ms=$((($(date +%s%N) - t0) / 1000000))
echo "exit $rc after ${ms} ms; RSS ${rss_start} kB at the start, ${rss_end} kB after ${seconds} s of storm"
[[ $rc -eq 0 ]] || fail "exit code $rc: $(cat "$work/game.log")"
[[ "$work/game/save/config" -nt "$work/before-term" ]] || fail "the settings were not saved at the end"
[[ $(stat -c %s "$work/game/save/config") -eq 4096 ]] || fail "the settings file is not 4096 bytes"
# The sanitizer build keeps freed memory in quarantine, so its resident size
# says nothing about the game's own; there the bound is only against a
# runaway queue.
rss_bound=20480
ldd "$build/tessaroon" | grep -q libasan && rss_bound=262144
((rss_end - rss_start <= rss_bound)) || fail "RSS grew by $((rss_end - rss_start)) kB in the storm"
echo "input storm ok"
