#!/usr/bin/env bash
# The real game ended by SIGTERM where its settings cannot be saved: a full
# file system, one out of inodes, one mounted read-only (these three on a
# tiny tmpfs, which needs root), save/config a directory, save/ a dangling
# link or a link into /proc, save a regular file. Each time the exit is
# normal (code 0), the old settings file is kept byte for byte, and stderr
# holds exactly one line naming save/config and the reason.
#   save_failures.sh BUILD_DIR
set -uo pipefail
build=$(cd "$1" && pwd)
game="$build/tessaroon"
[[ -x "$game" ]] || { echo "FAIL: no game binary at $game"; exit 1; }
settle=1
ldd "$game" | grep -q libasan && settle=2

top=$(mktemp -d /tmp/tessaroon-savefail-XXXXXX)
mounts=()
cleanup() {
  local m
  for m in "${mounts[@]}"; do umount "$m" 2>/dev/null; done
  rm -rf "$top"
}
trap cleanup EXIT

can_mount=0
if [[ $(id -u) -eq 0 ]] && mkdir -p "$top/probe" && mount -t tmpfs -o size=64k tmpfs "$top/probe" 2>/dev/null; then
  umount "$top/probe"
  can_mount=1
else
  echo "note: not root or no tmpfs mounts here; the full, out-of-inodes and read-only cases are skipped"
fi

old_config() {  # file: a settings file worth keeping
  head -c 4096 /dev/urandom >"$1"
}
# A tmpfs of its own as save/, with the old settings file in it.
mount_save() {  # work options
  mkdir -p "$1/save"
  mount -t tmpfs -o "$2" tmpfs "$1/save" || return 1
  mounts+=("$1/save")
  old_config "$1/save/config"
}

# name | needs a mount | reason expected on stderr
cases=(
  "disk_full|yes|No space left on device"
  "out_of_inodes|yes|No space left on device"
  "read_only_file_system|yes|Read-only file system"
  "config_is_a_directory|no|Is a directory"
  "save_is_a_dangling_link|no|No such file or directory"
  "save_links_into_proc|no|"
  "save_is_a_regular_file|no|Not a directory"
)

failures=0
ran=0
for row in "${cases[@]}"; do
  IFS='|' read -r name needs_mount reason <<<"$row"
  [[ $needs_mount == yes && $can_mount -eq 0 ]] && continue
  work="$top/$name"
  mkdir -p "$work"
  ln -s "$build/run/image" "$work/image"
  ln -s "$build/run/sound" "$work/sound"
  keep=""  # the file whose bytes must survive
  case $name in
    disk_full)
      mount_save "$work" size=8k
      # Whatever room is left is taken.
      head -c 1M /dev/zero >"$work/save/filler" 2>/dev/null
      keep="$work/save/config" ;;
    out_of_inodes)
      mount_save "$work" size=1m,nr_inodes=4
      for i in 1 2 3 4 5; do { : >"$work/save/f$i"; } 2>/dev/null; done
      keep="$work/save/config" ;;
    read_only_file_system)
      mount_save "$work" size=64k
      mount -o remount,ro "$work/save"
      keep="$work/save/config" ;;
    config_is_a_directory)
      mkdir -p "$work/save/config"
      echo x >"$work/save/config/inside" ;;
    save_is_a_dangling_link) ln -s "$work/nowhere" "$work/save" ;;
    save_links_into_proc) ln -s /proc/self "$work/save" ;;
    save_is_a_regular_file) echo "not a directory" >"$work/save" ;;
  esac
  [[ -n $keep ]] && cp "$keep" "$work/kept"

  (cd "$work" && SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec "$game") >"$work/out" 2>"$work/err" &
  pid=$!
  sleep "$settle"
  kill -TERM "$pid" 2>/dev/null
  for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -KILL "$pid" 2>/dev/null
  wait "$pid"
  rc=$?
  ran=$((ran + 1))
  before=$failures
  fail() { echo "FAIL [$name]: $*"; failures=$((failures + 1)); }
  [[ $rc -eq 0 ]] || fail "exit code $rc"
  lines=$(grep -c . "$work/err")
  [[ $lines -eq 1 ]] || fail "$lines lines on stderr, not one"
  grep -q "save/config" "$work/err" || fail "stderr does not name save/config"
  [[ -z $reason ]] || grep -qF "$reason" "$work/err" || fail "stderr does not say \"$reason\""
  [[ -n $keep ]] && ! cmp -s "$keep" "$work/kept" && fail "the old settings file was changed"
  [[ $name == config_is_a_directory && ! -f $work/save/config/inside ]] && fail "the directory was emptied"
  [[ $name == save_is_a_regular_file && $(cat "$work/save") != "not a directory" ]] && fail "the file named save was changed"
  if [[ $failures -eq $before ]]; then
    echo "ok   [$name] $(cat "$work/err")"
  else
    sed 's/^/    /' "$work/err" | head -5
  fi
  [[ $needs_mount == yes ]] && umount "$work/save"
done

[[ $failures -eq 0 ]] || { echo "$failures failure(s)"; exit 1; }
echo "save failures ok: $ran cases"
