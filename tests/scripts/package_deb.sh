#!/bin/sh
# The Debian package as make deb builds it (without its tests, to keep this
# short): lintian finds no error and no warning, and the package holds the
# game in the Debian games layout.
#   package_deb.sh <build dir> <source dir> <package dir>
. "$(dirname -- "$0")/install_common.sh"
source_dir=$2
out=$3
for tool in dpkg-buildpackage dh lintian; do
  command -v "$tool" >/dev/null 2>&1 || {
    echo "SKIP: $tool is not installed (debhelper, dpkg-dev and lintian build and check the package)"
    exit 77
  }
done
jobs=$(nproc)
[ "$jobs" -gt 4 ] && jobs=4
DEB_BUILD_OPTIONS="nocheck parallel=$jobs" DEB_BUILD_PROFILES=nocheck bash "$source_dir/scripts/build-deb.sh" "$out" "$jobs" \
  >"$out.log" 2>&1 || {
  tail -n 40 "$out.log" >&2
  fail "the package did not build (whole log in $out.log)"
}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
arch=$(dpkg --print-architecture)
deb=$out/tessaroon_${version}_$arch.deb
[ -f "$deb" ] || fail "no $deb"

# --- lintian ----------------------------------------------------------------
lintian --fail-on error,warning --display-info "$out/tessaroon_${version}_$arch.changes" \
  >"$scratch/lintian.log" 2>&1
rc=$?
grep -v 'running with root privileges' "$scratch/lintian.log"
[ "$rc" = 0 ] || fail "lintian reports errors or warnings"
grep -q '^[EW]: ' "$scratch/lintian.log" && fail "lintian reports errors or warnings"

# --- What the package holds -------------------------------------------------
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|; s|/$||' | grep . >"$scratch/files"
for f in /usr/games/tessaroon /usr/lib/games/tessaroon/tessaroon \
  /usr/share/games/tessaroon/image/cg/boot01_0.bmp /usr/share/games/tessaroon/image/color.bmp \
  /usr/share/games/tessaroon/sound/bgm/01.ogg /usr/share/games/tessaroon/sound/se/hit.wav \
  /usr/share/applications/tessaroon.desktop /usr/share/metainfo/org.tessaroon.tessaroon.metainfo.xml \
  /usr/share/man/man6/tessaroon.6.gz /usr/share/doc/tessaroon/copyright; do
  grep -qx "$f" "$scratch/files" || fail "the package lacks $f"
done
for size in 16 32 48 64 128 256; do
  grep -qx "/usr/share/icons/hicolor/${size}x$size/apps/tessaroon.png" "$scratch/files" ||
    fail "the package lacks the ${size}x$size icon"
done
# Nothing outside the games layout, and no list for make uninstall.
grep -E '^/usr/(bin|sbin|libexec|local)(/|$)|^/usr/share/tessaroon|installed-files' "$scratch/files" &&
  fail "the package holds files outside the Debian games layout"
grep -vqE '^/usr(/|$)' "$scratch/files" && fail "the package holds files outside /usr"
dpkg-deb -f "$deb" Package Section Architecture Depends
echo "package_deb ok: $deb"
