// The how-to-play pages: two full-screen pictures paged with the two buttons.
#include "scenes/option.h"

#include "frame/setscene.h"
#include "platform/charcode.h"
#include "platform/function.h"
#include "sound/util_snd.h"

static int mode;  // page: 0 or 1; 2 or -1 only in the frame the scene is left

// Every visit starts on the first page.
void option_init() {
  mode = 0;
}

// Nothing to undo on leaving.
void option_relese() {}

// The update step is only the keys.
void option_main() {
  option_keys();
}

// OK pages forward and leaves after the last page; cancel pages back and leaves from the first.
void option_keys() {
  if (IsPushOKKey()) {
    soundPlaySe(SE_SELECT);
    mode += 1;
    if (mode == 2) SetScene(SCENE_TITLE);
  }
  if (IsPushCancelKey()) {
    soundPlaySe(SE_SELECT);
    mode -= 1;
    if (mode == -1) SetScene(SCENE_TITLE);
  }
}

// The page (sprite 1 or 2; 3 or none in the frame of leaving) and the hint.
void option_draw() {
  ClearSecondary();
  ObjSetEx(SPR_OPTION_PAGE1 + mode, 200, 320, 180, 1.0f, 1.0f, 0, 255, 255, 255, 255, 0.0f, 0, 0,
           -1, -1);
  DarwFont("A:NEXT B:BACK", 320, 344, 1);
}
