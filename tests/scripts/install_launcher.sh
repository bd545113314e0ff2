#!/bin/sh
# The installed tree and the launcher, with a stand-in for the game binary that
# records the directory it was started in and the arguments it got.
. "$(dirname -- "$0")/install_common.sh"

install_scratch
game=$prefix/$gamedir/tessaroon
data=$prefix/$gamedata

# --- Layout -------------------------------------------------------------------
[ -x "$launcher" ] || fail "no launcher at $launcher"
[ "$(ls -A "$prefix/$bindir")" = tessaroon ] || fail "bin holds more than the launcher: $(ls -A "$prefix/$bindir")"
[ "$(head -n 1 "$launcher")" = "#!/bin/sh" ] || fail "launcher is not a /bin/sh script"
sh -n "$launcher" || fail "launcher does not parse"
[ -x "$game" ] || fail "no game binary at $game"
[ "$(head -c 4 "$game" | od -An -c | tr -d ' ')" = '177ELF' ] || fail "$game is not the built binary"

# Every picture and sound the game opens, byte for byte as generated, and nothing
# else besides the list of installed files.
for f in image/cg/boot01_0.bmp image/cg/boot01_1.bmp image/color.bmp \
  sound/bgm/01.ogg sound/bgm/02.ogg sound/bgm/03.ogg \
  sound/se/attack.wav sound/se/bom1.wav sound/se/bom2.wav sound/se/bom3.wav \
  sound/se/boss_dead.wav sound/se/damage.wav sound/se/defence.wav \
  sound/se/hit.wav sound/se/select.wav; do
  [ -f "$build/run/$f" ] || fail "the build did not generate run/$f"
  cmp -s "$build/run/$f" "$data/$f" || fail "installed $f differs from run/$f"
done
generated=$(cd "$build/run" && find image sound -type f \( -name '*.bmp' -o -name '*.ogg' -o -name '*.wav' \) | sort)
installed=$(cd "$data" && find . -type f ! -path ./installed-files | sed 's|^\./||' | sort)
[ "$generated" = "$installed" ] || fail "installed data is not the generated set"

desktop=$prefix/$datadir/applications/tessaroon.desktop
[ "$(head -n 1 "$desktop")" = "[Desktop Entry]" ] || fail "no desktop entry at $desktop"
for line in Type=Application Name=Tessaroon Exec=tessaroon Icon=tessaroon 'Categories=Game;ArcadeGame;'; do
  grep -qxF "$line" "$desktop" || fail "desktop entry lacks $line"
done

icon=$prefix/$datadir/icons/hicolor/256x256/apps/tessaroon.png
if [ -f "$build/run/icon/tessaroon.png" ]; then
  cmp -s "$build/run/icon/tessaroon.png" "$icon" || fail "icon not installed as $icon"
else
  [ ! -e "$icon" ] || fail "icon installed though none was generated"
fi

man=$prefix/$mandir/man6/tessaroon.6
[ -f "$man" ] || fail "no manual page at $man"
if command -v groff >/dev/null 2>&1; then
  warnings=$(groff -man -Tutf8 -ww -z "$man" 2>&1)
  [ -z "$warnings" ] || fail "manual page warnings: $warnings"
fi

# --- Launcher -----------------------------------------------------------------
cat >"$game" <<'STUB'
#!/bin/sh
{ pwd -P; echo "$#"; for a in "$@"; do printf '<%s>\n' "$a"; done; } >"$STUB_LOG"
exit 7
STUB
log=$scratch/stub.log
home="$scratch/my home"
mkdir -p -- "$scratch/cwd"

# Runs the launcher (or $run_as) from an empty directory with the player's
# environment; remaining arguments go to the launcher.  Sets rc.
launch() {
  rm -f -- "$log"
  (cd "$scratch/cwd" && exec env STUB_LOG="$log" "$@") 2>"$scratch/launch.err"
  rc=$?
}
# The stand-in must have run in $1 and got the arguments after it.
expect_run() {
  [ "$rc" = 7 ] || fail "exit code $rc, not the game's 7: $(cat "$scratch/launch.err")"
  want=$1
  shift
  expected=$({ echo "$want"; echo "$#"; for a in "$@"; do printf '<%s>\n' "$a"; done; })
  [ "$(cat "$log")" = "$expected" ] || fail "game saw: $(cat "$log"); wanted: $expected"
}
# $1 is the player's directory: save/ made, image and sound linked into $2.
expect_dir() {
  [ -d "$1/save" ] || fail "no $1/save"
  for n in image sound; do
    [ -L "$1/$n" ] || fail "$1/$n is not a link"
    [ "$(readlink -- "$1/$n")" = "$2/$n" ] || fail "$1/$n points to $(readlink -- "$1/$n"), not $2/$n"
  done
  [ -z "$(ls -A "$scratch/cwd")" ] || fail "launcher left files in the caller's directory"
}

user="$home/.local/share/tessaroon"
nl='
'
launch env -u XDG_DATA_HOME HOME="$home" "$launcher" -r 'two  words' '' '*' '$HOME' "a${nl}b" -c
expect_run "$user" -r 'two  words' '' '*' '$HOME' "a${nl}b" -c
expect_dir "$user" "$data"

launch env -u XDG_DATA_HOME HOME="$home" "$launcher"
expect_run "$user"

xdg="$scratch/xdg data"
launch env HOME="$home" XDG_DATA_HOME="$xdg" "$launcher" -f
expect_run "$xdg/tessaroon" -f
expect_dir "$xdg/tessaroon" "$data"

# An empty or relative XDG_DATA_HOME is not a place to put files.
for bad in '' 'relative/dir'; do
  launch env HOME="$home" XDG_DATA_HOME="$bad" "$launcher"
  expect_run "$user"
done
[ ! -e "$scratch/cwd/relative" ] || fail "relative XDG_DATA_HOME was used"

# A stale link is renewed; the player's own directory and saves are kept.
rm -f -- "$user/image"
ln -s "$scratch/old install/image" "$user/image"
rm -f -- "$user/sound"
mkdir -p -- "$user/sound/se"
echo mine >"$user/sound/se/hit.wav"
echo keep >"$user/save/config"
launch env -u XDG_DATA_HOME HOME="$home" "$launcher"
expect_run "$user"
[ "$(readlink -- "$user/image")" = "$data/image" ] || fail "stale image link kept"
[ ! -L "$user/sound" ] && [ "$(ls -A "$user/sound")" = se ] &&
  [ "$(cat "$user/sound/se/hit.wav")" = mine ] || fail "player's sound directory touched"
[ "$(cat "$user/save/config")" = keep ] || fail "save/config touched"
rm -rf -- "$user/sound"

# The whole prefix moved, started through a relative symlink and through PATH.
moved="$scratch/moved prefix"
mv -- "$prefix" "$moved"
mkdir -p -- "$scratch/links"
ln -s "../moved prefix/$bindir/tessaroon" "$scratch/links/play"
launch env -u XDG_DATA_HOME HOME="$home" "$scratch/links/play" -d
expect_run "$user" -d
expect_dir "$user" "$moved/$gamedata"
launch env -u XDG_DATA_HOME HOME="$home" PATH="$moved/$bindir:$PATH" tessaroon -r
expect_run "$user" -r

# Nowhere to put the player's files: a message and a failure, nothing made.
launch env -u XDG_DATA_HOME -u HOME "$moved/$bindir/tessaroon"
[ "$rc" != 0 ] && [ "$rc" != 7 ] || fail "launcher without HOME gave $rc"
[ -s "$scratch/launch.err" ] || fail "launcher without HOME said nothing"
[ ! -e "$log" ] || fail "game started without HOME"
[ -z "$(ls -A "$scratch/cwd")" ] || fail "launcher without HOME made files"

echo "install layout and launcher: ok"
