#!/usr/bin/env bash
# The kill test: the real game started again and again on one save folder and
# killed with SIGKILL at random moments; one kill in two follows a SIGTERM by
# a few milliseconds, so that it lands in the middle of the save. After every
# kill save/config is absent (before the first save) or one whole 4096-byte
# file, the high score and the play time never go backwards, and at most one
# temporary file of a save is left. Prints "kills N torn T temps_max M".
#   kill_test.sh BUILD_DIR [KILLS]   (KILLS from $TESSAROON_KILLS, else 20)
set -uo pipefail
build=$(cd "$1" && pwd)
kills=${2:-${TESSAROON_KILLS:-20}}
game="$build/tessaroon"
[[ -x "$game" ]] || { echo "FAIL: no game binary at $game"; exit 1; }
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

work=$(mktemp -d /tmp/tessaroon-kill-XXXXXX)
trap 'rm -rf "$work"' EXIT
ln -s "$build/run/image" "$work/image"
ln -s "$build/run/sound" "$work/sound"
mkdir "$work/save"
cfg="$work/save/config"
# The name a save writes before it renames the file into place.
temp_glob='.tessaroon-save-config.??????'

slot() { od -An -t d4 -j $(($2 * 4)) -N 4 "$1" | tr -d ' '; }
# Play time in frames: frames, seconds, minutes and hours of the clock.
play_time() {
  od -An -t d4 -j $((56 * 4)) -N 16 "$1" | awk '{print $1 + 60 * ($2 + 60 * ($3 + 60 * $4))}'
}

# How long a start takes here, so that the kills spread over the start-up,
# the frame loop and the save.
t0=$(date +%s%N)
(cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec "$game") >/dev/null 2>&1 &
pid=$!
sleep 0.2
while :; do
  [[ -f $cfg ]] && break
  kill -TERM "$pid" 2>/dev/null || break
  sleep 0.05
done
wait "$pid"
start_ms=$((($(date +%s%N) - t0) / 1000000))
rm -f "$cfg"
[[ $start_ms -lt 200 ]] && start_ms=200
echo "a start takes about $start_ms ms here"

RANDOM=20261219
torn=0 backwards=0 temps_max=0 in_save=0 saved=0 last_time=-1 last_score=-1
for ((i = 1; i <= kills; i++)); do
  (cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec "$game") >/dev/null 2>&1 &
  pid=$!
  # Anywhere from the first instant to a while into the frame loop.
  at=$((RANDOM % (start_ms + 300)))
  sleep "$(printf '%d.%03d' $((at / 1000)) $((at % 1000)))"
  if ((i % 2 == 0)); then
    kill -TERM "$pid" 2>/dev/null
    gap=$((RANDOM % 60))
    sleep "0.$(printf '%03d' "$gap")"
  fi
  kill -KILL "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null

  temps=$(find "$work/save" -maxdepth 1 -name "$temp_glob" | wc -l)
  ((temps > temps_max)) && temps_max=$temps
  # A temporary file left behind: this kill cut a save short.
  ((temps > 0)) && in_save=$((in_save + 1))
  [[ -e $cfg ]] || { ((saved > 0)) && torn=$((torn + 1)); continue; }
  if [[ ! -f $cfg || $(stat -c %s "$cfg") -ne 4096 ]]; then
    torn=$((torn + 1))
    continue
  fi
  saved=$((saved + 1))
  t=$(play_time "$cfg")
  score=$(slot "$cfg" 202)
  ((t < last_time || score < last_score)) && backwards=$((backwards + 1))
  last_time=$t
  last_score=$score
  # The first whole save gets a high score worth keeping from then on.
  if ((last_score <= 0)); then
    printf '\x06\x12\x0f\x00' | dd of="$cfg" bs=1 seek=$((202 * 4)) conv=notrunc status=none
    last_score=987654
  fi
done

echo "kills $kills torn $torn temps_max $temps_max"
echo "kills inside a save $in_save, whole saves seen $saved, play time reached $last_time frames, went backwards $backwards times"
fail=0
((torn == 0)) || { echo "FAIL: $torn torn settings files"; fail=1; }
((backwards == 0)) || { echo "FAIL: the settings went backwards $backwards times"; fail=1; }
((temps_max <= 1)) || { echo "FAIL: $temps_max temporary files at once"; fail=1; }
((last_time > 0)) || { echo "FAIL: no run ever saved its play time; the kills tested nothing"; fail=1; }
exit $fail
