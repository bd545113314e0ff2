#!/usr/bin/env bash
# A flood of key events at a game short of processor time: the game shares
# one core with eight busy loops under a window manager while 10,000 key
# events a second arrive for 20 s (the several times slower sanitizer build:
# two busy loops, 2,000 events a second). A SIGTERM then ends it within 2 s
# with its settings saved, and its memory has not grown with the flood.
#   input_storm.sh BUILD_DIR [SECONDS]
# STORM_CORES (cores the game gets: the last ones this test may use, 1),
# STORM_BUSY (busy loops on those cores) and STORM_RATE (key events a
# second) set how hard the storm is.
set -euo pipefail
build=$(cd "$1" && pwd)
seconds=${2:-20}
sanitized=0
ldd "$build/tessaroon" | grep -q libasan && sanitized=1
busy=${STORM_BUSY:-$((sanitized ? 2 : 8))}
rate=${STORM_RATE:-$((sanitized ? 2000 : 10000))}

source "$(dirname "${BASH_SOURCE[0]}")/game_display.sh" storm
command -v openbox >/dev/null || fail "openbox is not installed (scripts/packages-test.txt)"
game_folder "$work/game"
mkdir -p "$work/game/save"
start_display 1280x720
start_wm openbox

# The game's cores: the last ones this test may use. Busy loops join them
# once the window is up (how long the game takes to start is not tried here).
allowed=()
IFS=, read -ra ranges < <(taskset -cp $$ | sed 's/.*: //')
for r in "${ranges[@]}"; do
  for ((c = ${r%-*}; c <= ${r#*-}; c++)); do allowed+=("$c"); done
done
ncores=${STORM_CORES:-1}
((ncores <= ${#allowed[@]})) || fail "STORM_CORES=$ncores but only ${#allowed[@]} cores here"
core=$(IFS=,; echo "${allowed[*]: -$ncores}")
game_wrapper=(taskset -c "$core")
window_tries=1200 open_game "$work/game"
game=$game_pid
for _ in $(seq 1 "$busy"); do
  taskset -c "$core" bash -c 'while :; do :; done' &
  pids+=($!)
done
focus_game
rss() { awk '/^VmRSS:/ {print $2}' "/proc/$game/status"; }
# The start: once the game has settled (its memory steady for half a second).
rss_start=$(rss)
for _ in $(seq 1 20); do
  sleep 0.5
  now=$(rss)
  ((now - rss_start < 256 && rss_start - now < 256)) && break
  rss_start=$now
done

# Arrow keys and C, which move the title's cursor and difficulty but start
# nothing, a press and a release each, paced by the sender.
"$build/tests/storm_keys" "$rate" "$seconds" >"$work/sent" || fail "the key sender failed"
read -r sent sent_ms <"$work/sent"
echo "storm: $((sent * 1000 / sent_ms)) key events a second for ${sent_ms} ms" \
  "to a game on core(s) $core beside $busy busy loops"
# A machine too busy or too small to carry the whole rate gives a lighter
# storm, not a failure of the game: what follows must hold all the same.
((sent * 1000 / sent_ms >= rate * 9 / 10)) ||
  echo "note: the X server took only $sent events in $sent_ms ms (asked for $rate a second)"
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
((sanitized)) && rss_bound=262144
((rss_end - rss_start <= rss_bound)) || fail "RSS grew by $((rss_end - rss_start)) kB in the storm"
echo "input storm ok"
