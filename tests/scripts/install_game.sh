#!/bin/sh
# The real game, installed into a scratch prefix and started through its
# launcher under Xvfb: its window comes up, Escape ends it with exit code 0
# and the settings land in the player's directory.
. "$(dirname -- "$0")/install_common.sh"
. "$(dirname -- "$0")/game_window.sh"
trap 'stop_display; rm -rf -- "$scratch"' EXIT

install_scratch
images=$prefix/$gamedata/image

# A game binary that never opens a window cannot be played through the launcher.
if ! grep -q SDL_SetVideoMode "$prefix/$gamedir/tessaroon"; then
  echo "SKIP: the game binary does not open a window yet"
  exit 77
fi
start_display

home="$scratch/my home"
play "$home/.local/share/tessaroon" 640x360 -u XDG_DATA_HOME HOME="$home" "$launcher"
xdg="$scratch/xdg data"
play "$xdg/tessaroon" 1280x720 HOME="$home" XDG_DATA_HOME="$xdg" "$launcher" -r
echo "installed game through the launcher: ok"
