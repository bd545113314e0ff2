#!/usr/bin/env bash
# End-to-end: the keyboard the game reads itself on X. The probe opens the
# game's window on a bare X screen and sends its own keys (see
# tests/xkeys_probe.cpp); this script gives it the screen.
#   e2e_own_keys.sh PROBE
# Exits 77 (skipped) when Xvfb is missing.
set -euo pipefail
probe=$1
skip() { echo "SKIP: $*"; exit 77; }
for tool in Xvfb xdpyinfo; do
  command -v "$tool" >/dev/null || skip "$tool is not installed"
done
source "$(dirname "${BASH_SOURCE[0]}")/game_display.sh" ownkeys
start_display 1280x720
cd "$work"
"$probe"
