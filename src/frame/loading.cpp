// The start's loading as a list of stages, each done in bounded steps: the
// rest of the main sheet, the background sheet, the work surface, the
// sprites' runs, the sound device, the music, the effects, the start-up
// volume, and the notice of a sheet that did not load.
#include "frame/loading.h"

#include <limits.h>
#include <stdio.h>
#include <unistd.h>

#include "frame/setscene.h"
#include "frame/volume.h"
#include "platform/charcode.h"
#include "platform/notice.h"
#include "platform/spriteruns.h"
#include "platform/surface.h"
#include "sound/util_snd.h"

namespace {

enum Stage {
  LOAD_LOGO_ROWS,
  LOAD_MAIN_SHEET,
  LOAD_BG_SHEET,
  LOAD_WORK,
  LOAD_MAIN_RUNS,
  LOAD_BG_RUNS,
  LOAD_SOUND_DEVICE,
  LOAD_MUSIC,
  LOAD_EFFECTS,
  LOAD_VOLUME,
  LOAD_REPORT,
  LOAD_DONE
};

// Rows of a sheet one step loads (about 130,000 pixels of the game's sheets).
const int kBandRows = 64;
// Pixels of sprites one step prepares the runs of.
const long kRunPixels = 120000;
// The logo's first frame shows nothing but its darkest fade tile over the
// whole picture; under it lies the first picture, drawn from rows not loaded
// yet (blank), which come with the other fade tiles in the first step, in
// time for the second frame. The second picture comes 120 frames later.
const int kFirstFrameSprites[] = {SPR_FADE_TILE3};
const int kLogoSprites[] = {SPR_LOGO1, SPR_FADE_TILE0, SPR_FADE_TILE0 + 1, SPR_FADE_TILE0 + 2,
                            SPR_FADE_TILE3};

// The sounds in the order they load.
struct SoundFile {
  int id;
  const char* path;
};
const SoundFile kMusicFiles[] = {{BGM_TITLE, "sound/bgm/01.ogg"},
                                 {BGM_RED1, "sound/bgm/02.ogg"},
                                 {BGM_RED2, "sound/bgm/03.ogg"}};
const SoundFile kEffectFiles[] = {
    {SE_ATTACK, "sound/se/attack.wav"},       {SE_BOM1, "sound/se/bom1.wav"},
    {SE_BOM2, "sound/se/bom2.wav"},           {SE_BOM3, "sound/se/bom3.wav"},
    {SE_BOSS_DEAD, "sound/se/boss_dead.wav"}, {SE_DAMAGE, "sound/se/damage.wav"},
    {SE_DEFENCE, "sound/se/defence.wav"},     {SE_HIT, "sound/se/hit.wav"},
    {SE_SELECT, "sound/se/select.wav"}};
const int kMusicCount = sizeof(kMusicFiles) / sizeof(kMusicFiles[0]);
const int kEffectCount = sizeof(kEffectFiles) / sizeof(kEffectFiles[0]);

int s_stage = LOAD_DONE;
int s_item;                    // where the stage goes on from
int s_main_sheet, s_bg_sheet;  // 0 once loaded, -1 when a sheet did not load
BitmapLoad s_sheet;            // the sheet whose rows are loading

// Without the sprite sheets the window stays black, so say which file did
// not load and where the game looked; the game still runs without it.
void ReportMissingSheets(int main_sheet, int bg_sheet) {
  if (main_sheet == 0 && bg_sheet == 0) return;
  char cwd[PATH_MAX];
  if (!getcwd(cwd, sizeof(cwd))) snprintf(cwd, sizeof(cwd), "the working directory");
  const char* which = main_sheet != 0 && bg_sheet != 0
                          ? "the sprite sheets image/cg/boot01_0.bmp and image/cg/boot01_1.bmp"
                      : main_sheet != 0 ? "the sprite sheet image/cg/boot01_0.bmp"
                                        : "the sprite sheet image/cg/boot01_1.bmp";
  fprintf(stderr,
          "tessaroon: could not load %s from %s; start the game from the directory that holds "
          "image/ and sound/ (the launcher and make play do)\n",
          which, cwd);
  ShowNotice(main_sheet != 0 && bg_sheet != 0 ? "Could not load the sprite sheets in image/cg/"
             : main_sheet != 0                ? "Could not load image/cg/boot01_0.bmp"
                                              : "Could not load image/cg/boot01_1.bmp");
}

void next_stage(int stage) {
  s_stage = stage;
  s_item = 0;
}

// A band of the sheet loading; its result once it is complete or failed.
void sheet_band(int* result, int next) {
  const int rc = LoadBitmapBand(&s_sheet, kBandRows);
  if (rc == 1) return;
  *result = rc;
  next_stage(next);
}

// Opens a sheet (one step); when it is loaded whole or not at all, that is
// its result.
void begin_sheet(const char* path, int slot, int* result, int next) {
  const int rc = BeginLoadBitmap(&s_sheet, path, slot, 1);
  s_item = 1;
  if (rc == 1) return;
  *result = rc;
  next_stage(next);
}

// The runs of a part of a sheet's sprites.
void runs_part(int slot, int next) {
  const SDL_Surface* sheet = SlotSurface(slot);
  s_item =
      sheet ? BuildSpriteRunsFrom(slot, sheet, s_item < 1 ? 1 : s_item, kRunPixels) : CHARCODE_NUM;
  if (s_item >= CHARCODE_NUM) next_stage(next);
}

// Loads the rows of the main sheet these sprites are cut from; as
// LoadBitmapRows.
template <size_t N>
int load_rows_of(const int (&codes)[N]) {
  int rc = 1;
  for (int code : codes) {
    const CharCode& c = g_CharCodeData[code];
    if (rc == 1) rc = LoadBitmapRows(&s_sheet, c.src_y, c.src_y + c.height);
  }
  return rc;
}

// The rest of the logo's sprites, and their runs made anew from the rows as
// they are now.
void logo_rows() {
  const int rc = load_rows_of(kLogoSprites);
  if (rc >= 0) {
    SlotChanged(SLOT_SHEET_MAIN);
    for (int code : kLogoSprites) PrepareSpriteRuns(code, SlotSurface(SLOT_SHEET_MAIN));
  }
  if (rc == 1) {
    next_stage(LOAD_MAIN_SHEET);
    return;
  }
  s_main_sheet = rc;
  next_stage(LOAD_BG_SHEET);
}

}  // namespace

void StartLoading() {
  StopLoading();
  g_scene = SCENE_NONE;
  g_scene_req = SCENE_LOGO;
  s_main_sheet = s_bg_sheet = -1;
  next_stage(LOAD_BG_SHEET);
  const int rc = BeginLoadBitmap(&s_sheet, "image/cg/boot01_0.bmp", SLOT_SHEET_MAIN, 1);
  if (rc != 1) {
    s_main_sheet = rc;
    return;
  }
  if (load_rows_of(kFirstFrameSprites) != 1) {  // the file failed, or held no more
    s_main_sheet = SlotSurface(SLOT_SHEET_MAIN) ? 0 : -1;
    return;
  }
  if (g_QuitRequest) {  // the first frame ends the game
    StopLoading();
    return;
  }
  ShowLoadingBitmap(&s_sheet);
  // Until its rows are in, the first picture is drawn without runs made
  // from them.
  for (int code : kFirstFrameSprites) PrepareSpriteRuns(code, SlotSurface(SLOT_SHEET_MAIN));
  for (int code : kLogoSprites) HoldSpriteRuns(code);
  next_stage(LOAD_LOGO_ROWS);
}

int LoadingPending() {
  return s_stage != LOAD_DONE;
}

int LoadingStepMs() {
  if (s_stage == LOAD_SOUND_DEVICE) return 10;
  return s_stage == LOAD_LOGO_ROWS ? 6 : 2;
}

void LoadingStep() {
  if (g_QuitRequest) {
    StopLoading();
    return;
  }
  switch (s_stage) {
    case LOAD_LOGO_ROWS:
      logo_rows();
      break;
    case LOAD_MAIN_SHEET:
      sheet_band(&s_main_sheet, LOAD_BG_SHEET);
      break;
    case LOAD_BG_SHEET:
      if (s_item == 0)
        begin_sheet("image/cg/boot01_1.bmp", SLOT_SHEET_BG, &s_bg_sheet, LOAD_WORK);
      else
        sheet_band(&s_bg_sheet, LOAD_WORK);
      break;
    case LOAD_WORK:
      CreateSurface(SLOT_WORK, 640, 360);
      next_stage(LOAD_MAIN_RUNS);
      break;
    case LOAD_MAIN_RUNS:
      runs_part(SLOT_SHEET_MAIN, LOAD_BG_RUNS);
      break;
    case LOAD_BG_RUNS:
      runs_part(SLOT_SHEET_BG, LOAD_SOUND_DEVICE);
      break;
    case LOAD_SOUND_DEVICE:
      soundOpenDevice();
      next_stage(LOAD_MUSIC);
      break;
    case LOAD_MUSIC:
      soundLoadBuffer(kMusicFiles[s_item].id, kMusicFiles[s_item].path, -1);
      if (++s_item == kMusicCount) next_stage(LOAD_EFFECTS);
      break;
    case LOAD_EFFECTS:
      soundLoadBufferSE(kEffectFiles[s_item].id, kEffectFiles[s_item].path);
      if (++s_item == kEffectCount) next_stage(LOAD_VOLUME);
      break;
    case LOAD_VOLUME:
      ApplyStartVolume();
      next_stage(LOAD_REPORT);
      break;
    case LOAD_REPORT:
      ReportMissingSheets(s_main_sheet, s_bg_sheet);
      next_stage(LOAD_DONE);
      break;
    default:
      break;
  }
}

void FinishLoading() {
  while (LoadingPending()) LoadingStep();
}

void StopLoading() {
  AbandonLoadBitmap(&s_sheet);
  s_stage = LOAD_DONE;
}
