#!/bin/sh
# make uninstall under PREFIX and DESTDIR: two staged installs side by side,
# one uninstalled; it loses exactly its files and the other keeps all of its.
# Also the stripped binary, the icons at every size and the software-centre
# entry as the validator sees it.
. "$(dirname -- "$0")/install_common.sh"
source_dir=$(cd -P -- "$(dirname -- "$0")/../.." && pwd -P) || exit 1

stage=$scratch/stage
# A staged install (DESTDIR) of the stripped game under a prefix.
stage_into() {
  DESTDIR=$stage cmake --install "$build" --prefix "$1" --component tessaroon --strip \
    >"$scratch/install.log" 2>&1 || {
    cat "$scratch/install.log" >&2
    fail "cmake --install into $stage$1 failed"
  }
}
one=$stage/opt/one
two=$stage/opt/two
# An empty directory that was there before the install is not the install's
# to remove; the install into one twice (an upgrade) keeps the first one's
# list of the directories it made.
mkdir -p "$one/$mandir/man6"
(cd "$one" && find . -mindepth 1 -type d | sed 's|^\./||' | sort) >"$scratch/before"
stage_into /opt/one
stage_into /opt/one
stage_into /opt/two
list=$one/$gamedata/installed-files

# --- What an install leaves -----------------------------------------------------
[ -f "$list" ] || fail "no list of installed files at $list"
grep -q '^/' "$list" && fail "the list holds absolute paths: $(grep '^/' "$list" | head -n 1)"
grep -q "$stage" "$list" && fail "the list holds the staging directory"
while IFS= read -r f; do
  case $f in
    */) [ -d "$one/$f" ] || fail "listed directory $f is not there" ;;
    *) [ -f "$one/$f" ] || fail "listed $f is not installed" ;;
  esac
done <"$list"
listed=$(grep -v '/$' "$list" | sort)
found=$(cd "$one" && find . -type f | sed 's|^\./||' | sort)
[ "$listed" = "$found" ] || fail "the list is not what was installed"
# The directories it made: all there are but the one made before.
made=$(grep '/$' "$list" | sed 's|/$||' | sort)
dirs=$(cd "$one" && find . -mindepth 1 -type d | sed 's|^\./||' | sort |
  comm -23 - "$scratch/before")
[ "$made" = "$dirs" ] || fail "the list's directories are not those made: $made"

game=$one/$gamedir/tessaroon
if command -v readelf >/dev/null 2>&1; then
  readelf -S "$game" | grep -q '\.symtab' && fail "the installed game is not stripped"
fi
for size in 16 32 48 64 128 256; do
  icon=$one/$datadir/icons/hicolor/${size}x${size}/apps/tessaroon.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  cmp -s "$icon" "$build/run/icon/${size}x${size}/tessaroon.png" || fail "${size}x${size} icon differs"
  [ "$(od -An -tx1 -j 16 -N 8 "$icon" | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] ||
    fail "${size}x${size} icon has another size"
  # Read back by ImageMagick, a decoder of its own: an alpha channel, the
  # corners see-through and the middle of the tile opaque.
  if command -v convert >/dev/null 2>&1; then
    seen=$(convert "$icon" -format '%[channels] %[fx:p{0,0}.a] %[fx:p{w-1,h-1}.a] %[fx:p{w/2,h/2}.a]' info:)
    [ "$seen" = "srgba 0 0 1" ] || fail "${size}x${size} icon: channels, corners, middle are $seen"
  fi
done
meta=$one/$datadir/metainfo/org.tessaroon.tessaroon.metainfo.xml
[ -f "$meta" ] || fail "no metainfo at $meta"
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net --pedantic "$meta" >"$scratch/validate.log" 2>&1 ||
    fail "metainfo does not validate: $(cat "$scratch/validate.log")"
fi
grep -q '<launchable type="desktop-id">tessaroon.desktop</launchable>' "$meta" ||
  fail "metainfo does not name the desktop entry"
grep -q '<project_license>MIT</project_license>' "$meta" || fail "metainfo names no licence"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
grep -q "<release version=\"$version\" date=\"[0-9-]*\"" "$meta" || fail "metainfo has no release $version"
grep -q 'example' "$meta" && fail "metainfo holds a placeholder address: $(grep example "$meta")"
[ -f "$one/$datadir/applications/tessaroon.desktop" ] || fail "metainfo's desktop entry missing"

# A file of the player's own next to the game's stays.
mkdir -p "$one/$datadir/applications"
echo mine >"$one/$datadir/applications/other.desktop"

# --- Uninstalling one of them ---------------------------------------------------
make -s -C "$source_dir" uninstall INSTALL_BUILD="$build" PREFIX=/opt/one DESTDIR="$stage" \
  >"$scratch/uninstall.log" 2>&1 || fail "make uninstall failed: $(cat "$scratch/uninstall.log")"
left=$(cd "$one" && find . -mindepth 1 | sed 's|^\./||' | sort)
expected=$(printf '%s\n' "$datadir" "$datadir/applications" "$datadir/applications/other.desktop" \
  "$mandir" "$mandir/man6" | sort -u)
[ "$left" = "$expected" ] || fail "left after uninstall: $left"
[ ! -e "$one/$gamedata" ] || fail "share/tessaroon is still there"
[ ! -e "$one/$gamedir" ] || fail "libexec/tessaroon is still there"
found_two=$(cd "$two" && find . -type f | sed 's|^\./||' | sort)
[ "$found_two" = "$listed" ] || fail "the other install lost files"

# Nothing there: says so, fails nothing, removes nothing.
make -s -C "$source_dir" uninstall INSTALL_BUILD="$build" PREFIX=/opt/none DESTDIR="$stage" \
  >"$scratch/uninstall.log" 2>&1 || fail "uninstalling nothing failed"
grep -q 'Nothing to uninstall' "$scratch/uninstall.log" || fail "no word when there is nothing to uninstall"
echo "install_uninstall ok"
