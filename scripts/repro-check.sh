#!/usr/bin/env bash
# make repro-check: the last commit packaged twice with make deb, from two
# clones in different directories, a moment and a umask apart; every .deb must
# come out byte for byte the same.  repro-check.sh [JOBS]
# Prints "repro-check: identical" and each package's SHA-256, or the files
# that differ (diffoscope's report where it is installed) and exits 1.
set -euo pipefail
jobs=${1:-$(nproc)}
here=$(cd "$(dirname "$0")/.." && pwd -P)
commit=$(git -C "$here" rev-parse HEAD)
scratch=$(mktemp -d "${TMPDIR:-/tmp}/tessaroon-repro.XXXXXX")
trap 'rm -rf -- "$scratch"' EXIT

build() { # $1 clone directory, $2 umask
  git clone -q "$here" "$1"
  git -C "$1" checkout -q --detach "$commit"
  (umask "$2" && make -s -C "$1" deb DEB_DIR="$1/out" JOBS="$jobs" >"$1.log" 2>&1) || {
    tail -n 30 "$1.log" >&2
    echo "repro-check: make deb failed in $1" >&2
    exit 1
  }
}
first=$scratch/a
second=$scratch/another/place/b
mkdir -p "$(dirname "$second")"
build "$first" 022
sleep 2
build "$second" 002

status=0
for deb in "$first"/out/*.deb; do
  name=$(basename "$deb")
  other=$second/out/$name
  if [ ! -f "$other" ]; then
    echo "repro-check: $name only in the first build"
    status=1
  elif cmp -s "$deb" "$other"; then
    echo "$(sha256sum "$deb" | cut -d' ' -f1)  $name"
  else
    echo "repro-check: $name differs"
    status=1
    if command -v diffoscope >/dev/null 2>&1; then
      diffoscope --text - "$deb" "$other" | head -n 80 || true
    else
      for side in a b; do
        mkdir -p "$scratch/x-$side"
      done
      dpkg-deb -R "$deb" "$scratch/x-a"
      dpkg-deb -R "$other" "$scratch/x-b"
      diff -r "$scratch/x-a" "$scratch/x-b" | head -n 40 || true
      diff <(dpkg-deb -c "$deb") <(dpkg-deb -c "$other") | head -n 20 || true
    fi
  fi
done
[ "$status" = 0 ] && echo "repro-check: identical ($(git -C "$here" log -1 --format='%h, dated %cI' "$commit"))"
exit "$status"
