// The credits: the staff over the title's wobbling background.
#include "scenes/credits.h"

#include "frame/setscene.h"
#include "platform/function.h"
#include "scenes/title.h"

// One centred line of the staff list.
struct CreditText {
  int y;
  const char* text;
};
static const CreditText kCredits[] = {
    {24, "TESSAROON"},       {40, "-STAFF-"},         {88, "PROGRAMMER"},
    {104, "TESSAROON TEAM"}, {136, "DESIGNERS"},      {152, "SHIPS AND ENEMIES"},
    {168, "BACKGROUNDS"},    {184, "EFFECTS"},        {200, "FONT AND PAGES"},
    {232, "MUSIC COMPOSER"}, {248, "TESSAROON TEAM"}, {296, g_CreditLine},
    {328, "A:MAIN MENU"},
};

// The credits keep no state.
void credits_init() {}

void credits_relese() {}

// The update step is only the keys.
void credits_main() {
  credits_keys();
}

// Either button returns to the title; nothing else is read.
void credits_keys() {
  if (IsPushKey(0, BTN_SHOT) || IsPushKey(0, BTN_MANDARA)) SetScene(SCENE_TITLE);
}

// The title's shivering picture with the staff list over it.
void credits_draw() {
  ClearSecondary();
  DrawWobbleBackground();
  for (const CreditText& line : kCredits) DarwFont(line.text, 320, line.y, 1);
}
