#!/usr/bin/env bash
# The real game under strace with each kind of file that is not a regular
# file in the place of every file it reads: a FIFO, a character device
# (through a link), a directory, and a link to a FIFO. No such path may ever
# be opened (opening a device can have effects of its own, and a FIFO can
# block), and the game must still start and save at SIGTERM.
#   no_irregular_opens.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
game="$build/tessaroon"
[[ -x "$game" ]] || { echo "FAIL: no game binary at $game"; exit 1; }
[[ -f "$build/run/image/cg/boot01_0.bmp" ]] || { echo "SKIP: generated assets missing"; exit 0; }
command -v strace >/dev/null || { echo "FAIL: strace is not installed (scripts/packages-test.txt)"; exit 1; }
settle=3
ldd "$game" | grep -q libasan && settle=8
# The leak checker cannot run under strace.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

# Every kind of file the game reads; -c makes it read the palette too.
files=(debug.txt save/config image/cg/boot01_0.bmp image/cg/boot01_1.bmp image/color.bmp
  sound/se/hit.wav sound/se/attack.wav sound/bgm/01.ogg sound/bgm/02.ogg)

top=$(mktemp -d /tmp/tessaroon-opens-XXXXXX)
trap 'rm -rf "$top"' EXIT
failures=0
declare -A pid_of
kinds=(fifo dev_zero dev_null directory link_to_fifo)
for kind in "${kinds[@]}"; do
  work="$top/$kind"
  mkdir -p "$work/save"
  for f in $(cd "$build/run" && find -L image sound -type f); do
    mkdir -p "$work/$(dirname "$f")"
    ln -s "$build/run/$f" "$work/$f"
  done
  for f in "${files[@]}"; do
    rm -f "$work/$f"
    case $kind in
      fifo) mkfifo "$work/$f" ;;
      dev_zero) ln -s /dev/zero "$work/$f" ;;
      dev_null) ln -s /dev/null "$work/$f" ;;
      directory) mkdir "$work/$f" ;;
      link_to_fifo) mkfifo "$work/$f.fifo" && ln -s "$(basename "$f").fifo" "$work/$f" ;;
    esac
  done
  (cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec strace -f -qq \
    -e trace=open,openat,openat2,creat -o "$work/strace.log" "$game" -c) >"$work/game.log" 2>&1 &
  pid_of[$kind]=$!
done
sleep "$settle"

for kind in "${kinds[@]}"; do
  work="$top/$kind"
  fail() { echo "FAIL [$kind]: $*"; failures=$((failures + 1)); }
  before=$failures
  # The game is strace's child; the signal goes to the game itself.
  game_pid=$(pgrep -P "${pid_of[$kind]}" | head -1)
  if [[ -z $game_pid ]]; then
    fail "the game is not running"
  else
    kill -TERM "$game_pid"
  fi
  for _ in $(seq 1 100); do kill -0 "${pid_of[$kind]}" 2>/dev/null || break; sleep 0.1; done
  kill -0 "${pid_of[$kind]}" 2>/dev/null && { fail "still running 10 s after SIGTERM"; kill -KILL "${pid_of[$kind]}"; }
  wait "${pid_of[$kind]}"
  rc=$?
  [[ $rc -eq 0 ]] || fail "exit code $rc"
  # The settings file stood in the way in each case; the save replaced it
  # by a regular file (a directory in its place stays, and the save fails).
  if [[ $kind != directory ]]; then
    [[ -f $work/save/config && $(stat -c %s "$work/save/config") -eq 4096 ]] || fail "save/config not written"
  fi
  # Any open call that names one of the files (the save's own temporary file
  # aside) is a fault, whatever its result.
  for f in "${files[@]}"; do
    hits=$(grep -E "open(at2?)?\(.*\"([^\"]*/)?${f//./\\.}(\\.fifo)?\"" "$work/strace.log" | grep -c .)
    [[ $hits -eq 0 ]] || fail "$f opened: $(grep -E "\"([^\"]*/)?${f//./\\.}(\\.fifo)?\"" "$work/strace.log" | head -1)"
  done
  opens=$(grep -cE 'open(at2?)?\(' "$work/strace.log")
  [[ $failures -eq $before ]] && echo "ok   [$kind] none of ${#files[@]} files opened ($opens opens in all)"
done

[[ $failures -eq 0 ]] || { echo "$failures failure(s)"; exit 1; }
echo "no file but a regular one opened: ${#kinds[@]} kinds"
