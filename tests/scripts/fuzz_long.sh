#!/usr/bin/env bash
# One long libFuzzer run of a target on FUZZ_JOBS processes for FUZZ_SECONDS,
# with its dictionary and seed corpus; prints
#   fuzz TARGET execs N rate R cov C
# (R in inputs a second over all processes, C the edges covered).
#   fuzz_long.sh FUZZ_BUILD_DIR TARGET
set -uo pipefail
build=$1
target=$2
seconds=${FUZZ_SECONDS:-600}
jobs=${FUZZ_JOBS:-$(nproc)}
case $target in
  config_game) corpus=config ;;
  bmp_draw) corpus=bmp ;;
  *) corpus=$target ;;
esac
src=$(cd "$(dirname "$0")/../.." && pwd)
out="$build/corpus/$target"
log="$build/fuzz-long-$target.log"
mkdir -p "$out" "$build/crashes"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "$build/tests/fuzz_$target" \
  -fork="$jobs" -max_total_time="$seconds" -max_len=8192 -dict="$src/tests/fuzz/dict/$corpus.dict" \
  -artifact_prefix="$build/crashes/$target-" \
  "$out" "$build/tests/fuzz-corpus/$corpus" "$src/tests/fuzz/corpus/$corpus" >"$log" 2>&1
rc=$?
last=$(grep -E '^#[0-9]+' "$log" | tail -1)
execs=$(sed -E 's/^#([0-9]+).*/\1/' <<<"$last")
cov=$(sed -nE 's/.*cov: ([0-9]+).*/\1/p' <<<"$last")
elapsed=$(sed -nE 's/.* time: ([0-9]+)s.*/\1/p' <<<"$last")
[[ -n $elapsed && $elapsed -gt 0 ]] || elapsed=$seconds
echo "fuzz $target execs ${execs:-0} rate $((${execs:-0} / elapsed)) cov ${cov:-0}"
if [[ $rc -ne 0 ]]; then
  echo "FAIL: fuzz_$target stopped with code $rc; see $log and $build/crashes/"
  exit 1
fi
