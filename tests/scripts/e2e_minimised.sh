#!/usr/bin/env bash
# End-to-end: a minimised or hidden window presents nothing. The probe plays
# in a real window under a window manager, minimises itself and counts the
# frames it presents; this script shows the window again once it says so,
# then hides it outright (unmaps it) and maps it again.
#   e2e_minimised.sh PROBE RUN_DIR REPLAY
# Exits 77 (skipped) when Xvfb, xdotool or openbox is missing.
set -euo pipefail
probe=$1; run=$2; replay=$3
skip() { echo "SKIP: $*"; exit 77; }
for tool in Xvfb xdotool xdpyinfo openbox; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
source "$(dirname "${BASH_SOURCE[0]}")/game_display.sh" minimised
fail() { echo "FAIL: $*"; cat "$work/probe.log" 2>/dev/null || true; exit 1; }
start_display 1600x900
start_wm openbox
mkdir -p "$work/run/save"
ln -s "$run/image" "$work/run/image"
ln -s "$run/sound" "$work/run/sound"
"$probe" "$work/run" "$replay" >"$work/probe.log" 2>&1 &
probe_pid=$!
pids+=($probe_pid)
# Waits for the probe's line; a minute, as a sanitizer build on a loaded
# machine can take that long.
await_line() {
  for _ in $(seq 1 600); do
    grep -q "^$1" "$work/probe.log" && return 0
    kill -0 "$probe_pid" 2>/dev/null || break
    sleep 0.1
  done
  grep -q "^$1" "$work/probe.log"
}
await_line minimised || fail "the probe never minimised its window"
win=$(xdotool search --name '^Tessaroon$' | head -n1)
[[ -n "$win" ]] || fail "no window titled Tessaroon"
xdotool windowmap "$win" 2>/dev/null || true
xdotool windowactivate "$win" 2>/dev/null || true
await_line shown || fail "the probe did not present again"
xdotool windowunmap "$win"
await_line hidden || fail "the probe did not see its window hidden"
xdotool windowmap "$win"
set +e; wait "$probe_pid"; rc=$?; set -e
[[ $rc -eq 0 ]] || fail "the probe exited with $rc"
cat "$work/probe.log" | grep '^ok'
