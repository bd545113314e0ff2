#!/usr/bin/env bash
# Builds the Debian package from this source tree into OUT (make deb):
#   build-deb.sh OUT [JOBS]
# The package is built from a copy of the tree's files (in a git checkout, the
# files git knows and does not ignore) under OUT/tessaroon-VERSION, every file
# dated to the last commit (SOURCE_DATE_EPOCH), so that the same commit gives
# the same bytes wherever and whenever it is built. DEB_BUILD_OPTIONS passes
# through (nocheck: the game alone, without its tests).
set -euo pipefail
out=${1:?usage: build-deb.sh OUT [JOBS]}
jobs=${2:-$(nproc)}
here=$(cd "$(dirname "$0")/.." && pwd -P)
version=$(sed -n 's/^project(tessaroon VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")
[[ -n $version ]] || { echo "build-deb: no version in CMakeLists.txt" >&2; exit 1; }
top=$(sed -n '1s/^tessaroon (\([^)]*\)).*/\1/p' "$here/debian/changelog")
[[ ${top%%-*} == "$version" ]] || {
  echo "build-deb: debian/changelog is at $top, the game at $version" >&2
  exit 1
}
for tool in dpkg-buildpackage dh; do
  command -v "$tool" >/dev/null || { echo "build-deb: $tool is not installed (debhelper, dpkg-dev)" >&2; exit 1; }
done

mkdir -p "$out"
out=$(cd "$out" && pwd -P)
src=$out/tessaroon-$version
rm -rf -- "$src"
mkdir -p "$src"
if git -C "$here" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  : "${SOURCE_DATE_EPOCH:=$(git -C "$here" log -1 --format=%ct)}"
  (cd "$here" && git ls-files -z --cached --others --exclude-standard |
    tar --null -T - --ignore-failed-read -cf - 2>/dev/null) | tar -xf - -C "$src"
else
  # An unpacked release: everything but build trees.
  : "${SOURCE_DATE_EPOCH:=$(dpkg-parsechangelog -l "$here/debian/changelog" -STimestamp)}"
  (cd "$here" && tar --exclude='./build*' --exclude=./run --exclude="./${out#"$here"/}" -cf - .) |
    tar -xf - -C "$src"
fi
export SOURCE_DATE_EPOCH
find "$src" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f -- "$out"/tessaroon_"$version"_*.deb "$out"/tessaroon-dbgsym_"$version"_*.deb \
  "$out"/tessaroon_"$version"_*.changes "$out"/tessaroon_"$version"_*.buildinfo

(cd "$src" && dpkg-buildpackage -b -us -uc -j"$jobs")
ls "$out"/*.deb
