// Bringing up SDL's video on a display the player can see.
#pragma once

// Starts SDL with its video subsystem. Without a reachable desktop display
// SDL falls back to a driver that draws nowhere; unless the environment asked
// for such a driver on purpose (headless runs name "dummy"), that start is
// refused. Returns 0, or -1 after one line on stderr saying what failed and
// SDL shut down again.
int StartVideo();
// Whether the video SDL started shows the player anything; when not, says
// why on stderr (display_desktop.cpp; a page always has its canvas).
int VideoReachesThePlayer();
// What the lines about a missing display end with.
inline constexpr char kDisplayHint[] = "start the game from a desktop session";
// A window switched to full screen covers the screen from its top-left
// corner; without a window manager to move it, X leaves it where the window
// was, so it is moved there.
void PlaceFullScreenWindow();
