#!/bin/sh
# make uninstall under PREFIX and DESTDIR: two staged installs side by side,
# one uninstalled; it loses exactly its files and the other keeps all of its.
# Also the stripped binary, the icons at every size and the software-centre
# entry as the validator sees it.
. "$(dirname -- "$0")/install_common.sh"
trap 'rm -rf -- "$scratch"' EXIT
trap 'exit 1' INT TERM HUP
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
stage_into /opt/one
stage_into /opt/two
one=$stage/opt/one
two=$stage/opt/two
list=$one/$datadir/tessaroon/installed-files

# --- What an install leaves -----------------------------------------------------
[ -f "$list" ] || fail "no list of installed files at $list"
grep -q '^/' "$list" && fail "the list holds absolute paths: $(grep '^/' "$list" | head -n 1)"
grep -q "$stage" "$list" && fail "the list holds the staging directory"
while IFS= read -r f; do
  [ -f "$one/$f" ] || fail "listed $f is not installed"
done <"$list"
listed=$(sort "$list")
found=$(cd "$one" && find . -type f | sed 's|^\./||' | sort)
[ "$listed" = "$found" ] || fail "the list is not what was installed"

game=$one/$libexecdir/tessaroon/tessaroon
if command -v readelf >/dev/null 2>&1; then
  readelf -S "$game" | grep -q '\.symtab' && fail "the installed game is not stripped"
fi
for size in 16 32 48 64 128 256; do
  icon=$one/$datadir/icons/hicolor/${size}x${size}/apps/tessaroon.png
  [ -f "$icon" ] || fail "no ${size}x${size} icon"
  cmp -s "$icon" "$build/run/icon/${size}x${size}/tessaroon.png" || fail "${size}x${size} icon differs"
  [ "$(od -An -tx1 -j 16 -N 8 "$icon" | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] ||
    fail "${size}x${size} icon has another size"
done
meta=$one/$datadir/metainfo/org.tessaroon.tessaroon.metainfo.xml
[ -f "$meta" ] || fail "no metainfo at $meta"
if command -v appstreamcli >/dev/null 2>&1; then
  appstreamcli validate --no-net --pedantic "$meta" >"$scratch/validate.log" 2>&1 ||
    fail "metainfo does not validate: $(cat "$scratch/validate.log")"
fi
grep -q '<launchable type="desktop-id">tessaroon.desktop</launchable>' "$meta" ||
  fail "metainfo does not name the desktop entry"
[ -f "$one/$datadir/applications/tessaroon.desktop" ] || fail "metainfo's desktop entry missing"

# A file of the player's own next to the game's stays.
mkdir -p "$one/$datadir/applications"
echo mine >"$one/$datadir/applications/other.desktop"

# --- Uninstalling one of them ---------------------------------------------------
make -s -C "$source_dir" uninstall INSTALL_BUILD="$build" PREFIX=/opt/one DESTDIR="$stage" \
  >"$scratch/uninstall.log" 2>&1 || fail "make uninstall failed: $(cat "$scratch/uninstall.log")"
left=$(cd "$one" && find . -type f | sed 's|^\./||' | sort)
[ "$left" = "$datadir/applications/other.desktop" ] || fail "left after uninstall: $left"
[ ! -e "$one/$datadir/tessaroon" ] || fail "share/tessaroon is still there"
[ ! -e "$one/$libexecdir/tessaroon" ] || fail "libexec/tessaroon is still there"
found_two=$(cd "$two" && find . -type f | sed 's|^\./||' | sort)
[ "$found_two" = "$listed" ] || fail "the other install lost files"

# Nothing there: says so, fails nothing, removes nothing.
make -s -C "$source_dir" uninstall INSTALL_BUILD="$build" PREFIX=/opt/none DESTDIR="$stage" \
  >"$scratch/uninstall.log" 2>&1 || fail "uninstalling nothing failed"
grep -q 'Nothing to uninstall' "$scratch/uninstall.log" || fail "no word when there is nothing to uninstall"
echo "install_uninstall ok"
