# Shared by the install tests (sourced): arguments, a scratch directory, an
# install of the build tree into a prefix there, and the installed layout.
# Usage of the sourcing script: <script> <build dir>
set -u
if [ $# -lt 1 ]; then
  echo "usage: $0 <build dir>" >&2
  exit 2
fi
build=$(cd -P -- "$1" && pwd -P) || exit 1

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# The install directories the build was configured with (relative to the prefix).
cache_dir() {
  v=$(sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt")
  echo "${v:-$2}"
}
bindir=$(cache_dir CMAKE_INSTALL_BINDIR bin)
datadir=$(cache_dir CMAKE_INSTALL_DATADIR share)
mandir=$(cache_dir CMAKE_INSTALL_MANDIR share/man)
# The game's own directories: its binary, and its pictures and sounds.
gamedir=$(cache_dir TESSAROON_INSTALL_GAMEDIR libexec/tessaroon)
gamedata=$(cache_dir TESSAROON_INSTALL_DATADIR share/tessaroon)

scratch=$(mktemp -d "${TMPDIR:-/tmp}/tessaroon-install.XXXXXX") || exit 1
scratch=$(cd -P -- "$scratch" && pwd -P) || exit 1
# The scratch directory goes however the script ends (a script with more to
# undo sets its own EXIT trap).
trap 'rm -rf -- "$scratch"' EXIT
trap 'exit 1' INT TERM HUP

# Installs only the game's component, so the build tree's install_manifest.txt
# (what "make uninstall" removes) stays as the player's last real install left it.
install_into() {
  env -u DESTDIR cmake --install "$build" --prefix "$1" --component tessaroon \
    >"$scratch/install.log" 2>&1 || {
    cat "$scratch/install.log" >&2
    fail "cmake --install into $1 failed"
  }
}

# The game installed into "$scratch/pre fix" (a space in it, as a player's
# paths may have): sets prefix and launcher.
install_scratch() {
  prefix="$scratch/pre fix"
  install_into "$prefix"
  launcher=$prefix/$bindir/tessaroon
}

# Polls a shell condition every 0.1 s for at most $1 tenths of a second.
wait_for() {
  n=$1
  shift
  while ! "$@"; do
    n=$((n - 1))
    [ "$n" -gt 0 ] || return 1
    sleep 0.1
  done
}
