// Helpers for the front-end scene tests: synthetic sprite sheets whose pictures
// and glyph cells carry colours that say what was drawn where, scripted input
// through the input seam, and a frame step that runs a scene's hooks.
#pragma once

#include <string>

#include "support/keys.h"
#include "support/platform_video.h"

// Solid colour of a picture sprite on the synthetic sheets.
void ScenesSpriteColour(int code, int* r, int* g, int* b);
// The picture sprite whose solid colour is at a screen pixel, 0 for black, -1 for anything else.
int ScenesSpriteAt(int x, int y);
// Source row of the title background (sprite 21) shown at a screen pixel, or -1.
int ScenesBackgroundRowAt(int x, int y);
// Reads n characters of text written left-aligned at (x, y) as the font places it:
// a character counts only when both corners of its 18 x 16 mark hold its glyph colour,
// so a text one pixel off reads as something else. Blanks read as ' ', other pixels as '?'.
std::string ScenesTextAt(int x, int y, int n);
// The same for text centred on x.
std::string ScenesCentredTextAt(int x, int y, int n);

// Scene tests: the video fixture plus the synthetic sheets in slots 1 and 2, default
// settings (key map 0 included), cleared key flags, the frame counter at 0, the random
// generator at a fixed state, the scripted input source, and sound with music slot 0
// and effect 8 loaded from generated silent samples.
class ScenesTest : public VideoTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // One frame as the scene loop runs it: sample the held keys, run the update hook,
  // then the draw hook (either may be null), then count the frame.
  void Frame(void (*update)(), void (*draw)(), int held);
  // Lets go of every key at once, as if no frame had seen them held.
  void ReleaseKeys();
  // Whether the frame last run started effect id (any channel tagged with it).
  bool SePlayed(int id) const { return se_played_[id]; }

 private:
  bool se_played_[32] = {};
};
