#!/usr/bin/env bash
# The real game started with one of its files replaced by something hostile:
# a FIFO, a device, a directory, an 8 GB sparse file, a tiny picture claiming
# to be enormous, a sound at a rate of 1 Hz, every effect at the largest size
# allowed (together they may not all load). Each start must reach the frame
# loop (no hang), end by SIGTERM through the orderly shutdown with its
# settings saved (no crash), and use at most 64 MB more than an intact start
# (128 MB in the sanitizer build, whose quarantine keeps freed memory).
# Prints one line per case with the peak memory and the time to exit.
#   hostile_files.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
game="$build/tessaroon"
[[ -x "$game" ]] || { echo "FAIL: no game binary at $game"; exit 1; }
[[ -f "$build/run/image/cg/boot01_0.bmp" ]] || { echo "SKIP: generated assets missing"; exit 0; }
settle=2
limit_kb=$((64 * 1024))
# The sanitizer build starts several times slower, and keeps the memory a
# start frees (a picture's copies before it is converted) in quarantine, so
# its peak holds those too: there the bound is twice as wide.
if ldd "$game" | grep -q libasan; then
  settle=7
  limit_kb=$((128 * 1024))
fi

le() {  # value bytes: little-endian printf escapes
  local v=$1 n=$2 out="" i
  for ((i = 0; i < n; i++)); do out+=$(printf '\\x%02x' $(((v >> (8 * i)) & 255))); done
  printf '%s' "$out"
}
# An 8-bit picture with a run-length body of only its end mark, claiming w x h.
rle_bomb() {  # file w h compression bpp
  local colours=$((1 << $5))
  local offset=$((54 + 4 * colours))
  {
    printf "BM$(le $((offset + 2)) 4)$(le 0 4)$(le $offset 4)"
    printf "$(le 40 4)$(le $2 4)$(le $3 4)$(le 1 2)$(le $5 2)$(le $4 4)$(le 2 4)"
    printf "$(le 2835 4)$(le 2835 4)$(le 0 4)$(le 0 4)"
    head -c $((4 * colours)) /dev/zero
    printf '\x00\x01'
  } >"$1"
}
# The largest picture the game accepts: 2560 x 2048 pixels of 32 bits.
max_bmp() {  # file
  {
    printf "BM$(le $((54 + 2560 * 2048 * 4)) 4)$(le 0 4)$(le 54 4)"
    printf "$(le 40 4)$(le 2560 4)$(le 2048 4)$(le 1 2)$(le 32 2)$(le 0 4)$(le 0 4)"
    printf "$(le 2835 4)$(le 2835 4)$(le 0 4)$(le 0 4)"
    head -c $((2560 * 2048 * 4)) /dev/zero | tr '\0' '\100'
  } >"$1"
}
# A PCM WAV file of the given rate, channels and bits with n bytes of samples.
wav() {  # file rate channels bits n
  local align=$(($3 * $4 / 8))
  {
    printf "RIFF$(le $((36 + $5)) 4)WAVEfmt $(le 16 4)$(le 1 2)$(le $3 2)$(le $2 4)"
    printf "$(le $(($2 * align)) 4)$(le $align 2)$(le $4 2)data$(le $5 4)"
    head -c "$5" /dev/urandom
  } >"$1"
}

# Links the generated assets file by file, so that one can be replaced.
make_dir() {
  local work=$1 f
  for f in $(cd "$build/run" && find -L image sound -type f); do
    mkdir -p "$work/$(dirname "$f")"
    ln -s "$build/run/$f" "$work/$f"
  done
  mkdir -p "$work/save"
}

# name | file | what replaces it | options
cases=(
  "intact||none|"
  "sheet_fifo|image/cg/boot01_0.bmp|fifo|"
  "sheet_dev_zero|image/cg/boot01_0.bmp|/dev/zero|"
  "sheet_directory|image/cg/boot01_1.bmp|dir|"
  "sheet_sparse_8g|image/cg/boot01_0.bmp|sparse|"
  "sheet_rle8_8192_square|image/cg/boot01_0.bmp|rle8|"
  "sheet_rle4_8192_square|image/cg/boot01_1.bmp|rle4|"
  "sheets_both_largest_accepted|image/cg/boot01_0.bmp image/cg/boot01_1.bmp|maxbmp|"
  "palette_fifo|image/color.bmp|fifo|-c"
  "palette_dev_zero|image/color.bmp|/dev/zero|-c"
  "palette_rle8_8192_square|image/color.bmp|rle8|-c"
  "effect_fifo|sound/se/hit.wav|fifo|"
  "effect_dev_zero|sound/se/attack.wav|/dev/zero|"
  "effect_directory|sound/se/bom1.wav|dir|"
  "effect_sparse_8g|sound/se/bom2.wav|sparse|"
  "effect_1hz|sound/se/select.wav|wav1hz|"
  "effect_1000hz_8bit_mono_4mb|sound/se/select.wav|wavlong|"
  "effects_all_nine_at_the_limit|sound/se/attack.wav sound/se/bom1.wav sound/se/bom2.wav sound/se/bom3.wav sound/se/boss_dead.wav sound/se/damage.wav sound/se/defence.wav sound/se/hit.wav sound/se/select.wav|wavlimit|"
  "music_fifo|sound/bgm/01.ogg|fifo|"
  "music_dev_zero|sound/bgm/02.ogg|/dev/zero|"
  "music_dev_urandom|sound/bgm/03.ogg|/dev/urandom|"
  "music_sparse_8g|sound/bgm/01.ogg|sparse|"
  "music_wav_1hz|sound/bgm/02.ogg|wav1hz|"
  "debugtxt_fifo|debug.txt|fifo|"
  "debugtxt_dev_zero|debug.txt|/dev/zero|"
  "debugtxt_dev_urandom|debug.txt|/dev/urandom|"
  "debugtxt_directory|debug.txt|dir|"
  "debugtxt_sparse_8g|debug.txt|sparse|"
  "config_fifo|save/config|fifo|"
  "config_dev_zero|save/config|/dev/zero|"
  "config_dev_urandom|save/config|/dev/urandom|"
  "config_sparse_8g|save/config|sparse|"
)

top=$(mktemp -d /tmp/tessaroon-hostile-XXXXXX)
trap 'rm -rf "$top"' EXIT
declare -A pid_of stop_of
for row in "${cases[@]}"; do
  IFS='|' read -r name file kind opts <<<"$row"
  work="$top/$name"
  mkdir -p "$work"
  make_dir "$work"
  for file in $file; do
    rm -rf "${work:?}/$file"
    mkdir -p "$(dirname "$work/$file")"
    case $kind in
      fifo) mkfifo "$work/$file" ;;
      dir) mkdir "$work/$file" ;;
      sparse) truncate -s 8G "$work/$file" ;;
      rle8) rle_bomb "$work/$file" 8192 8192 1 8 ;;
      rle4) rle_bomb "$work/$file" 8192 8192 2 4 ;;
      wav1hz) wav "$work/$file" 1 1 16 1000 ;;
      wavlong) wav "$work/$file" 1000 1 8 $((4 << 20)) ;;
      # The longest effect at the lowest rate allowed: 1.94 MB once converted.
      wavlimit) wav "$work/$file" 1000 1 8 11000 ;;
      maxbmp) max_bmp "$work/$file" ;;
      /dev/*) ln -s "$kind" "$work/$file" ;;
    esac
  done
  # shellcheck disable=SC2086
  (cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec "$game" $opts) \
    >"$work/game.log" 2>&1 &
  pid_of[$name]=$!
done

sleep "$settle"
declare -A peak_of
for row in "${cases[@]}"; do
  name=${row%%|*}
  pid=${pid_of[$name]}
  peak_of[$name]=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0)
  stop_of[$name]=$(date +%s%N)
  kill -TERM "$pid" 2>/dev/null
done

failures=0
base=0
for row in "${cases[@]}"; do
  IFS='|' read -r name file kind opts <<<"$row"
  work="$top/$name"
  pid=${pid_of[$name]}
  fail() { echo "FAIL [$name]: $*"; failures=$((failures + 1)); }
  before=$failures
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$pid" 2>/dev/null; then
    fail "still running 10 s after SIGTERM (hung in start-up)"
    kill -KILL "$pid"
  fi
  wait "$pid"
  rc=$?
  ms=$((($(date +%s%N) - ${stop_of[$name]}) / 1000000))
  [[ $rc -eq 0 ]] || fail "exit code $rc"
  cfg="$work/save/config"
  if [[ ! -f $cfg || $(stat -c %s "$cfg") -ne 4096 ]]; then
    fail "save/config not written whole"
  else
    frames=$(od -An -t d4 -j $((56 * 4)) -N 8 "$cfg" | awk '{print $1 + 60 * $2}')
    [[ $frames -gt 0 ]] || fail "the frame loop was never reached"
  fi
  peak=${peak_of[$name]}
  [[ $name == intact ]] && base=$peak
  extra=$((peak - base))
  [[ $extra -le $limit_kb ]] || fail "peak memory $((peak / 1024)) MB, $((extra / 1024)) MB above an intact start"
  [[ $failures -eq $before ]] &&
    printf 'ok   [%s] peak %d MB (%+d MB), gone within %d ms of SIGTERM\n' "$name" \
      $((peak / 1024)) $((extra / 1024)) "$ms"
  [[ $failures -eq $before ]] || sed 's/^/    /' "$work/game.log" | head -5
done

[[ $failures -eq 0 ]] || { echo "$failures failure(s)"; exit 1; }
echo "hostile files ok: ${#cases[@]} cases"
