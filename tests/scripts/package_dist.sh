#!/bin/sh
# make dist: tessaroon-VERSION.tar.gz holds the last commit's files under
# tessaroon-VERSION/, the same bytes each time, and unpacked in a scratch folder
# it configures without tests and builds the game and its pictures and sounds.
#   package_dist.sh <build dir> <source dir>
. "$(dirname -- "$0")/install_common.sh"
source_dir=$2
git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1 || {
  echo "SKIP: not a git checkout, make dist packs a commit"
  exit 77
}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
name=tessaroon-$version
for d in one two; do
  make -s -C "$source_dir" dist DIST_DIR="$scratch/$d" >"$scratch/dist.log" 2>&1 ||
    fail "make dist failed: $(cat "$scratch/dist.log")"
  [ -f "$scratch/$d/$name.tar.gz" ] || fail "make dist made no $name.tar.gz"
done
cmp -s "$scratch/one/$name.tar.gz" "$scratch/two/$name.tar.gz" || fail "two make dist differ"
tar -tzf "$scratch/one/$name.tar.gz" | grep -v '/$' | sort >"$scratch/listed"
git -C "$source_dir" ls-tree -r --name-only HEAD | sed "s|^|$name/|" | sort >"$scratch/tracked"
cmp -s "$scratch/listed" "$scratch/tracked" ||
  fail "the tarball is not the commit's files: $(diff "$scratch/tracked" "$scratch/listed" | head -n 5)"

mkdir "$scratch/elsewhere"
tar -xzf "$scratch/one/$name.tar.gz" -C "$scratch/elsewhere"
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
b=$scratch/elsewhere/build
cmake -S "$scratch/elsewhere/$name" -B "$b" -DCMAKE_BUILD_TYPE=Release -DTESSAROON_LTO=OFF \
  -DBUILD_TESTING=OFF -DTESSAROON_BENCH=OFF >"$scratch/build.log" 2>&1 &&
  cmake --build "$b" -j "$jobs" >>"$scratch/build.log" 2>&1 || {
  tail -n 40 "$scratch/build.log" >&2
  fail "the unpacked $name did not build"
}
said=$("$b/tessaroon" --version 2>&1)
case $said in *"$version"*) ;; *) fail "the built game says \"$said\", not $version" ;; esac
[ -f "$b/run/image/cg/boot01_0.bmp" ] && [ -f "$b/run/sound/bgm/01.ogg" ] ||
  fail "the unpacked build made no pictures or sounds"
echo "package_dist ok: $name.tar.gz"
