#!/bin/sh
# The package from package_deb installed into this machine with dpkg: the
# installed launcher answers --version and starts the game under Xvfb (window
# up, Escape ends it with 0, the settings saved in the player's folder under a
# scratch HOME); dpkg -r then leaves nothing of the package but the player's
# own files. Needs root; a tessaroon package already installed is left alone.
#   package_install.sh <build dir> <package dir>
. "$(dirname -- "$0")/install_common.sh"
out=$2
installed=
cleanup() {
  stop_display
  [ -n "$installed" ] && run_dpkg -r tessaroon
  rm -rf -- "$scratch"
}
trap cleanup EXIT
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:[A-Z]*=//p' "$build/CMakeCache.txt")
command -v dpkg >/dev/null 2>&1 || { echo "SKIP: no dpkg here"; exit 77; }
deb=$out/tessaroon_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || { echo "SKIP: no package at $deb (package_deb builds it)"; exit 77; }
[ "$(id -u)" = 0 ] || { echo "SKIP: installing the package needs root"; exit 77; }
. "$(dirname -- "$0")/game_window.sh"

# dpkg with its output in $scratch/dpkg.log; another install holding dpkg's
# lock (apt on the same machine) is waited for, two minutes at most.
run_dpkg() {
  tries=0
  while ! dpkg "$@" >"$scratch/dpkg.log" 2>&1; do
    grep -q 'lock' "$scratch/dpkg.log" || return 1
    tries=$((tries + 1))
    [ "$tries" -lt 240 ] || return 1
    sleep 0.5
  done
}

is_installed() {
  dpkg-query -W -f='${db:Status-Status}' tessaroon 2>/dev/null | grep -qv '^not-installed$'
}
# Work trees on one machine take turns; a package of someone else's stays.
exec 9>"${TMPDIR:-/tmp}/tessaroon-package-install.lock"
flock 9
if is_installed; then
  echo "SKIP: a tessaroon package is installed on this machine already; it is left alone"
  exit 77
fi

run_dpkg -i "$deb" || {
  installed=yes
  fail "dpkg -i failed: $(cat "$scratch/dpkg.log")"
}
installed=yes
dpkg -L tessaroon >"$scratch/files"

# --- The installed launcher ---------------------------------------------------
launcher=/usr/games/tessaroon
images=/usr/share/games/tessaroon/image
[ "$(PATH=/usr/games:/usr/bin:/bin command -v tessaroon)" = "$launcher" ] || fail "tessaroon is not found in /usr/games"
home="$scratch/player home"
said=$(env HOME="$home" "$launcher" --version 2>&1) || fail "tessaroon --version failed: $said"
case $said in *"$version"*) ;; *) fail "tessaroon --version says \"$said\", not $version" ;; esac
# Every command of the desktop entry (the game and its actions) is the launcher.
grep '^Exec=' /usr/share/applications/tessaroon.desktop | while IFS= read -r line; do
  cmd=${line#Exec=}
  cmd=${cmd%% *}
  [ "$(PATH=/usr/games:/usr/bin:/bin command -v "$cmd")" = "$launcher" ] || fail "desktop entry runs $cmd"
done || exit 1

start_display
play "$home/.local/share/tessaroon" 640x360 -u XDG_DATA_HOME HOME="$home" PATH="/usr/games:$PATH" tessaroon

# --- Removed ------------------------------------------------------------------
run_dpkg -r tessaroon || fail "dpkg -r failed: $(cat "$scratch/dpkg.log")"
installed=
is_installed && fail "dpkg still knows tessaroon: $(dpkg-query -W -f='${db:Status-Status}' tessaroon)"
while IFS= read -r f; do
  if [ -d "$f" ]; then
    case $f in
      */tessaroon) fail "$f is left after dpkg -r" ;;
    esac
  elif [ -e "$f" ] || [ -L "$f" ]; then
    fail "$f is left after dpkg -r"
  fi
done <"$scratch/files"
# The player's saves are theirs: the package's removal keeps them.
[ -f "$home/.local/share/tessaroon/save/config" ] || fail "dpkg -r took the player's save"
echo "package_install ok"
