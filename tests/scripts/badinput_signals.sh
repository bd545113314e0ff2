#!/usr/bin/env bash
# The real game ended by SIGTERM or SIGINT on headless drivers, with and
# without a save directory, audio device, pictures and sounds, and with a
# damaged settings file: it must leave through the orderly shutdown (exit
# code 0) with a whole save/config written and the old scores kept.
#   badinput_signals.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
game="$build/tessaroon"
[[ -x "$game" ]] || { echo "FAIL: no game binary at $game"; exit 1; }

failures=0
# Whether the process has its own handler for SIGTERM (signal 15: bit 14 of
# the caught-signals mask in /proc).
caught_quit_signals() {
  local mask
  mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$1/status" 2>/dev/null) || return 1
  [[ -n $mask ]] && (( (16#$mask >> 14) & 1 ))
}
fail() { echo "FAIL [$case]: $*"; failures=$((failures + 1)); }
slot() { od -An -t d4 -j $(($2 * 4)) -N 4 "$1" | tr -d ' '; }
# Writes a 4096-byte settings file: zeros, or all 0xFF; then one slot set.
make_config() {
  if [[ $2 == ff ]]; then head -c 4096 /dev/zero | tr '\0' '\377' >"$1"
  else head -c 4096 /dev/zero >"$1"; fi
}
put_slot() {  # file slot value (0..2^31-1)
  local v=$3
  printf "$(printf '\\x%02x\\x%02x\\x%02x\\x%02x' $((v & 255)) $((v >> 8 & 255)) $((v >> 16 & 255)) $((v >> 24 & 255)))" |
    dd of="$1" bs=1 seek=$(($2 * 4)) conv=notrunc status=none
}

# case | signal | audio driver | save dir (yes, no, or a regular file) | settings file | assets
cases=(
  "term|TERM|dummy|yes|kept|yes"
  "int|INT|dummy|yes|kept|yes"
  "term_no_save_dir|TERM|dummy|no|none|yes"
  "int_no_audio_device|INT|none-such|yes|kept|yes"
  "term_damaged_settings|TERM|dummy|yes|ff|yes"
  "int_no_pictures_or_sounds|INT|dummy|yes|kept|no"
  "term_save_is_a_file|TERM|dummy|file|none|yes"
)

for row in "${cases[@]}"; do
  IFS='|' read -r case sig audio savedir config assets <<<"$row"
  before=$failures
  work=$(mktemp -d /tmp/tessaroon-badinput-XXXXXX)
  if [[ $assets == yes ]]; then
    ln -s "$build/run/image" "$work/image"
    ln -s "$build/run/sound" "$work/sound"
  fi
  [[ $savedir == yes ]] && mkdir "$work/save"
  [[ $savedir == file ]] && echo "not a directory" >"$work/save"
  case $config in
    kept) make_config "$work/save/config" zero; put_slot "$work/save/config" 202 987654 ;;
    ff) make_config "$work/save/config" ff ;;
  esac

  (cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=$audio exec "$game") >"$work/game.log" 2>&1 &
  pid=$!
  # The signal is sent once the game has caught the quit signals (a loaded
  # machine may take a while to reach main), and a second later, once its
  # frames are running.
  for _ in $(seq 1 200); do caught_quit_signals "$pid" && break; sleep 0.1; done
  sleep 1
  if ! kill -0 "$pid" 2>/dev/null; then
    wait "$pid"; fail "the game ended by itself with code $? before the signal"; rm -rf "$work"; continue
  fi
  kill -s "$sig" "$pid"
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "still running 10 s after SIG$sig"; kill -KILL "$pid"; wait "$pid"; rm -rf "$work"; continue
  fi
  wait "$pid"; rc=$?
  [[ $rc -eq 0 ]] || fail "exit code $rc after SIG$sig"
  cfg="$work/save/config"
  if [[ $savedir == file ]]; then
    [[ -f $work/save && $(cat "$work/save") == "not a directory" ]] || fail "the file named save was changed"
  elif [[ ! -f $cfg ]]; then
    fail "save/config not written"
  else
    [[ $(stat -c %s "$cfg") -eq 4096 ]] || fail "save/config is $(stat -c %s "$cfg") bytes"
    [[ $(slot "$cfg" 121) -eq 50 ]] || fail "slot 121 is $(slot "$cfg" 121)"
    [[ $(slot "$cfg" 61) -eq 1 ]] || fail "window scale slot is $(slot "$cfg" 61)"
    [[ $config == kept && $(slot "$cfg" 202) -ne 987654 ]] && fail "the NORMAL high score was lost"
    if [[ $config != ff ]]; then
      played=$(($(slot "$cfg" 56) + 60 * $(slot "$cfg" 57)))
      [[ $played -gt 0 ]] || fail "the frame loop never ran"
    fi
    stray=$(find "$work/save" -mindepth 1 ! -name config | wc -l)
    [[ $stray -eq 0 ]] || fail "$stray temporary files left in save/"
  fi
  [[ $failures -eq $before ]] && echo "ok   [$case]"
  rm -rf "$work"
done

[[ $failures -eq 0 ]] || { echo "$failures failure(s)"; exit 1; }
echo "badinput signals ok"
