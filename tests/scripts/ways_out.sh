#!/usr/bin/env bash
# Every way out of the real game keeps the run: SIGHUP and SIGQUIT as SIGTERM,
# a SIGTERM at any moment of the start-up and while the largest effects
# allowed load, the X server going away under the
# game (never a crash), a second game in the same folder (it says so and
# saves nothing, the first one's save stands), a save folder that cannot be
# locked (each game says so and saves nothing), and the temporary files a
# killed save left are cleared at the next start (only names of that form).
#   ways_out.sh BUILD_DIR [ROUNDS]   (ROUNDS scales the repeated cases)
set -uo pipefail
build=$(cd "$1" && pwd)
rounds=${2:-1}
game="$build/tessaroon"
[[ -x "$game" ]] || { echo "FAIL: no game binary at $game"; exit 1; }
settle=1
ldd "$game" | grep -q libasan && settle=3
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

top=$(mktemp -d /tmp/tessaroon-waysout-XXXXXX)
xvfb_pid=""
trap '[[ -n $xvfb_pid ]] && kill $xvfb_pid 2>/dev/null; rm -rf "$top"' EXIT
failures=0
fail() { echo "FAIL [$case]: $*"; failures=$((failures + 1)); }
slot() { od -An -t d4 -j $(($2 * 4)) -N 4 "$1" | tr -d ' '; }
frames_in() { echo $(($(slot "$1" 56) + 60 * $(slot "$1" 57) + 3600 * $(slot "$1" 58))); }

# A folder with the assets and a settings file whose NORMAL high score is 987654.
new_dir() {
  local w="$top/$1"
  mkdir -p "$w/save"
  ln -s "$build/run/image" "$w/image"
  ln -s "$build/run/sound" "$w/sound"
  head -c 4096 /dev/zero >"$w/save/config"
  printf '\x06\x12\x0f\x00' | dd of="$w/save/config" bs=1 seek=$((202 * 4)) conv=notrunc status=none
  echo "$w"
}
start() {  # dir [driver]: the game in the background; $! is its pid
  (cd "$1" && SDL_VIDEODRIVER=${2:-dummy} SDL_AUDIODRIVER=dummy exec "$game") >"$1/out" 2>"$1/err" &
}
# Waits (at most 10 s) for a pid to end; its exit status, or 255 if it had to be killed.
finish() {
  local pid=$1
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; wait "$pid"; return 255; fi
  wait "$pid"
}
saved_whole() {  # dir: save/config is 4096 bytes, the old high score in it
  local cfg="$1/save/config"
  [[ -f $cfg && $(stat -c %s "$cfg") -eq 4096 ]] || { fail "save/config is not a whole file"; return 1; }
  [[ $(slot "$cfg" 202) -eq 987654 ]] || { fail "the high score was lost"; return 1; }
}

# ---- SIGHUP and SIGQUIT end the game like SIGTERM -----------------------------
for sig in HUP QUIT; do
  case="sig$sig"
  w=$(new_dir "$case")
  start "$w"
  pid=$!
  sleep "$settle"
  kill -s "$sig" "$pid"
  finish "$pid"
  rc=$?
  [[ $rc -eq 0 ]] || fail "exit code $rc after SIG$sig"
  saved_whole "$w" && [[ $(frames_in "$w/save/config") -gt 0 ]] || fail "this run's play time was not saved"
  [[ $failures -eq 0 ]] && echo "ok   [$case] saved $(frames_in "$w/save/config") frames of play time"
done

# ---- SIGTERM during the start-up ------------------------------------------------
case=early_term
before=$failures
early=0
runs=$((20 * rounds))
for i in $(seq 1 $runs); do
  w=$(new_dir "early_$i")
  start "$w"
  pid=$!
  # From the first instant to well into the loading of the pictures.
  sleep "0.$(printf '%03d' $(((i * 37) % 300)))"
  kill -TERM "$pid"
  finish "$pid"
  rc=$?
  if [[ $rc -eq 143 ]]; then
    # Ended before the game's own code ran: nothing of this run existed yet.
    early=$((early + 1))
    cmp -s "$w/save/config" <(head -c 4096 /dev/zero) && fail "run $i: the settings file was replaced"
    saved_whole "$w"
  else
    [[ $rc -eq 0 ]] || fail "run $i: exit code $rc"
    # Slot 121 is set by the game on every start: this run's save.
    saved_whole "$w" && [[ $(slot "$w/save/config" 121) -eq 50 ]] || fail "run $i: the run was not saved"
  fi
  rm -rf "$w"
done
[[ $failures -eq $before ]] && echo "ok   [$case] $runs runs, all saved ($early ended before main)"

# ---- SIGTERM while loading the largest effects allowed -----------------------------
# Each of the nine effects at the lowest rate and the most samples allowed:
# loading stops at the next file, and the game ends with its save about as
# soon as an intact one (the intact start is measured alongside).
wav_limit() {  # file: 11,000 samples of 8-bit mono at 1,000 Hz
  {
    printf 'RIFF\x1c\x2b\x00\x00WAVEfmt \x10\x00\x00\x00\x01\x00\x01\x00\xe8\x03\x00\x00'
    printf '\xe8\x03\x00\x00\x01\x00\x08\x00data\xf8\x2a\x00\x00'
    head -c 11000 /dev/urandom
  } >"$1"
}
term_latency() {  # dir delay: ms from SIGTERM to the end, or "rc N" when not 0
  local pid t0 rc t1 guard
  start "$1"
  pid=$!
  sleep "$2"
  t0=$(date +%s%N)
  kill -TERM "$pid"
  # wait returns the moment the game ends; a game that hangs is killed.
  (sleep 10 && kill -KILL "$pid") 2>/dev/null &
  guard=$!
  wait "$pid"
  rc=$?
  t1=$(date +%s%N)
  kill "$guard" 2>/dev/null
  wait "$guard" 2>/dev/null
  [[ $rc -eq 0 ]] || { echo "rc $rc"; return; }
  echo $(((t1 - t0) / 1000000))
}
median() { tr ' ' '\n' | grep . | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }
case=term_while_loading
before=$failures
# The sanitizer build loads a picture several times slower.
term_bound_ms=3000
[[ $settle -gt 1 ]] && term_bound_ms=10000
delays="0.05 0.1 0.15 0.2 0.25 0.3 0.4 0.5"
loaded_ms="" intact_ms=""
for d in $delays; do
  for kind in loaded intact; do
    w=$(new_dir "${case}_${kind}_$d")
    if [[ $kind == loaded ]]; then
      rm "$w/sound"
      mkdir -p "$w/sound/se"
      ln -s "$build/run/sound/bgm" "$w/sound/bgm"
      for f in attack bom1 bom2 bom3 boss_dead damage defence hit select; do wav_limit "$w/sound/se/$f.wav"; done
    fi
    ms=$(term_latency "$w" "$d")
    if [[ $ms == rc* ]]; then
      # 143: ended while the system still loaded the program, before main.
      [[ $ms == "rc 143" ]] || fail "$kind, SIGTERM at $d s: exit code ${ms#rc }"
      continue
    fi
    [[ $(slot "$w/save/config" 121) -eq 50 ]] || fail "$kind, SIGTERM at $d s: the run was not saved"
    # A loose bound: a hang shows, an unlucky moment on a busy machine does not.
    [[ $ms -lt $term_bound_ms ]] || fail "$kind, SIGTERM at $d s: ended $ms ms later"
    if [[ $kind == loaded ]]; then loaded_ms+=" $ms"; else intact_ms+=" $ms"; fi
    rm -rf "$w"
  done
done
[[ $failures -eq $before ]] &&
  echo "ok   [$case] SIGTERM to the end, median of $(wc -w <<<"$delays") moments: $(median <<<"$loaded_ms") ms with the largest effects, $(median <<<"$intact_ms") ms intact"

# ---- A second game in the same folder -------------------------------------------
case=second_game
before=$failures
w=$(new_dir "$case")
start "$w"
first=$!
sleep "$settle"
mv "$w/err" "$w/err.first"
start "$w"
second=$!
sleep "$settle"
kill -TERM "$second"
finish "$second"
rc=$?
[[ $rc -eq 0 ]] || fail "the second game's exit code is $rc"
grep -q "another game is running in this folder" "$w/err" || fail "the second game did not say it will not save"
[[ $(frames_in "$w/save/config") -eq 0 ]] || fail "the second game saved"
kill -TERM "$first"
finish "$first"
rc=$?
[[ $rc -eq 0 ]] || fail "the first game's exit code is $rc"
saved_whole "$w" && [[ $(frames_in "$w/save/config") -gt 0 ]] || fail "the first game's run was not saved"
[[ -s $w/err.first ]] && fail "the first game printed: $(head -1 "$w/err.first")"
[[ $failures -eq $before ]] && echo "ok   [$case] the second game said: $(cat "$w/err")"

# ---- Temporary files of a killed save ---------------------------------------------
# Only the save's own temporary names go; a player's files of any other name
# stay, look-alikes of the older "config.XXXXXX" form included.
case=stale_temps
before=$failures
w=$(new_dir "$case")
echo partial >"$w/save/.tessaroon-save-config.Ab3dE9"
: >"$w/save/.tessaroon-save-config.ZZZZZZ"
kept=(config.keep config.Ab3dE config.backup config.old123 config.2024v1 config.ABCDEF
  .tessaroon-save-config.Ab3dE .tessaroon-save-config.Ab3dE90 .tessaroon-save-other.Ab3dE9)
for f in "${kept[@]}"; do echo mine >"$w/save/$f"; done
echo outside >"$w/outside"
ln -s "$w/outside" "$w/save/.tessaroon-save-config.LnK123"
start "$w"
pid=$!
sleep "$settle"
kill -TERM "$pid"
finish "$pid"
[[ -e $w/save/.tessaroon-save-config.Ab3dE9 || -e $w/save/.tessaroon-save-config.ZZZZZZ ]] &&
  fail "a stale temporary file is still there"
for f in "${kept[@]}"; do
  [[ $(cat "$w/save/$f" 2>/dev/null) == mine ]] || fail "the player's file $f was removed or changed"
done
[[ $(cat "$w/outside") == outside && -L $w/save/.tessaroon-save-config.LnK123 ]] ||
  fail "a link or its target was touched"
saved_whole "$w"
[[ $failures -eq $before ]] && echo "ok   [$case] left: $(cd "$w/save" && echo * .t*)"

# ---- A save folder that cannot be locked ------------------------------------------
# save/ without read permission (mode 0333) cannot be opened to lock it: each
# of two games there says so in one line and neither saves. Mode bits do not
# bind root, so as root the games run as the user nobody.
case=unlockable
before=$failures
as_user=()
if [[ $(id -u) -eq 0 ]]; then
  if command -v setpriv >/dev/null && id nobody >/dev/null 2>&1; then
    as_user=(setpriv --reuid=nobody --regid="$(id -g nobody)" --clear-groups)
  else
    as_user=(skip)
  fi
fi
if [[ ${as_user[0]:-} == skip ]] || ! "${as_user[@]}" test -x "$game"; then
  echo "note: no way to run the game as an ordinary user here; the unlockable case is skipped"
else
  w=$(new_dir "$case")
  chmod 755 "$top" "$w"
  [[ $(id -u) -eq 0 ]] && chown -R nobody "$w"
  cp "$w/save/config" "$w/kept"
  chmod 0333 "$w/save"
  pids=()
  for n in 1 2; do
    (cd "$w" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec "${as_user[@]}" "$game") \
      >"$w/out$n" 2>"$w/err$n" &
    pids+=($!)
  done
  sleep "$settle"
  for n in 1 2; do
    kill -TERM "${pids[$((n - 1))]}"
    finish "${pids[$((n - 1))]}"
    rc=$?
    [[ $rc -eq 0 ]] || fail "game $n: exit code $rc"
    [[ $(grep -c . "$w/err$n") -eq 1 ]] || fail "game $n: $(grep -c . "$w/err$n") lines on stderr, not one"
    grep -q "will not save" "$w/err$n" || fail "game $n did not say it will not save"
  done
  chmod 0755 "$w/save"
  cmp -s "$w/save/config" "$w/kept" || fail "a game saved without the lock"
  [[ $(ls -A "$w/save") == config ]] || fail "files left in save/: $(ls -A "$w/save")"
  [[ $failures -eq $before ]] && echo "ok   [$case] both games said: $(cat "$w/err1")"
fi

# ---- The X server goes away -------------------------------------------------------
case=display_lost
before=$failures
if ! command -v Xvfb >/dev/null; then
  echo "note: no Xvfb here; the display cases are skipped"
else
  runs=$((3 * rounds))
  for i in $(seq 1 $runs); do
    w=$(new_dir "x_$i")
    Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"$w/display" >"$w/xvfb.log" 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 1 100); do [[ -s $w/display ]] && break; sleep 0.1; done
    [[ -s $w/display ]] || { fail "Xvfb did not start"; break; }
    (cd "$w" && DISPLAY=":$(cat "$w/display")" SDL_AUDIODRIVER=dummy exec "$game") >"$w/out" 2>"$w/err" &
    pid=$!
    sleep "$settle"
    sleep "0.$(((i * 7) % 10))"
    kill -KILL "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid=""
    finish "$pid"
    rc=$?
    [[ $rc -eq 1 ]] || fail "run $i: exit code $rc (a crash is 128 and more)"
    grep -q "lost the connection to the display" "$w/err" || fail "run $i: no word of the lost display"
    # Slot 121 is set by the game on every start: this run's save.
    saved_whole "$w" && [[ $(slot "$w/save/config" 121) -eq 50 ]] || fail "run $i: the run was not saved"
    rm -rf "$w"
  done
  [[ $failures -eq $before ]] && echo "ok   [$case] $runs runs: saved, ended with code 1, no crash"
fi

[[ $failures -eq 0 ]] || { echo "$failures failure(s)"; exit 1; }
echo "ways out ok"
