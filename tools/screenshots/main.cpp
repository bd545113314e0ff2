// tessaroon-shots: pictures of the game's scenes for review and for the README.
// Every picture is the game's own screen after a frame of the real scene loop,
// driven headless with scripted input. Where the real path to a state would take
// minutes of play, the play state is set up directly first and the real loop
// does the rest; each scene below says which.
//
//   tessaroon-shots OUT_DIR [--docs] [--only SCENE] [--assets DIR] [--bpp 8|16|32]
//
// With --docs only title.png and boss.png are written; --only runs one scene
// of the list at the end (logo, title, ..., boss_10). The pictures come out
// byte for byte the same on every run: each scene starts a fresh program with
// default settings, the generator's start state and the frame counter at 0.
#include <SDL.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "act/act.h"
#include "act/enemy.h"
#include "act/object.h"
#include "act/stage.h"
#include "common/imagefile.h"
#include "frame/scene.h"
#include "headless/autopilot.h"
#include "headless/replay.h"
#include "headless/runner.h"
#include "platform/function.h"
#include "platform/maths.h"
#include "save/gameflag.h"
#include "scenes/ending.h"

#ifndef SHOTS_ASSET_DIR
#define SHOTS_ASSET_DIR "run"
#endif

static const uint32_t kUp = 1u << KEV_UP, kDown = 1u << KEV_DOWN, kLeft = 1u << KEV_LEFT,
                      kRight = 1u << KEV_RIGHT, kShot = 1u << KEV_OK, kPause = 1u << KEV_FOURTH,
                      kCancel = 1u << KEV_CANCEL;

static std::string g_OutDir;
static uint32_t g_RandStart;  // the generator's state in a fresh process
static int g_Failed;
static int g_Written;

// ---- Running the game ------------------------------------------------------

static uint32_t g_FrameMask;

static void MaskInput(int, RawInput* in, void*) {
  RawInputFromEvents(g_FrameMask, in);
}

// One frame of the real scene loop with these key events held.
static void Frame(uint32_t mask) {
  g_FrameMask = mask;
  HeadlessRun run = {-1, 1, MaskInput, nullptr, nullptr};
  RunHeadless(run);
}

// Runs n frames with the same keys held.
static void Frames(int n, uint32_t mask) {
  for (int i = 0; i < n; ++i) Frame(mask);
}

// A fresh program that enters the given scene in its first frame.
static int g_Bpp = 32;  // the display depth, as the game's -c and -d choose it

static int Begin(int start_scene, int difficulty, int muteki) {
  if (HeadlessOpen(1, g_Bpp) != 0) {
    fprintf(stderr, "tessaroon-shots: cannot open the screen: %s\n", SDL_GetError());
    ++g_Failed;
    return -1;
  }
  SetSaveDate(SAVE_DIFFICULTY, difficulty);
  g_DebugMuteki = muteki;
  g_DebugDisp = 0;
  g_DebugKey = 0;
  g_DebugKeyStat = 0;
  g_intcnt = 0;
  funcRandSetState(g_RandStart);
  g_scene = SCENE_NONE;
  g_scene_req = start_scene;
  return 0;
}

static void End() {
  HeadlessClose(0);
}

// ---- Pictures --------------------------------------------------------------

// Writes the picture the last frame presented.
static void Capture(const char* name) {
  std::string path = g_OutDir + "/" + name + ".png";
  SDL_Surface* s = g_screen;
  if (!s) {
    fprintf(stderr, "tessaroon-shots: %s: no screen\n", name);
    ++g_Failed;
    return;
  }
  Rgb8Image img;
  Rgb8Init(img, s->w, s->h, 0, 0, 0);
  SDL_LockSurface(s);
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      uint8_t* o = &img.rgb[(static_cast<size_t>(y) * s->w + x) * 3];
      SDL_GetRGB(SDL_wheel_GetPixel(s, x, y), s->format, &o[0], &o[1], &o[2]);
    }
  SDL_UnlockSurface(s);
  if (WritePng(path, img) != 0) {
    fprintf(stderr, "tessaroon-shots: cannot write %s\n", path.c_str());
    ++g_Failed;
    return;
  }
  ++g_Written;
  printf("%s (frame %d)\n", path.c_str(), g_intcnt);
}

// ---- The play scene --------------------------------------------------------

// Keys of the automatic pilot with some of them taken away or added.
static uint32_t Pilot(AutoPilot* p, uint32_t drop, uint32_t add) {
  return (AutoPilotKeys(p) & ~drop) | add;
}

static int LiveEnemyShots() {
  int n = 0;
  for (int i = 0; i < ENESHOT_MAX; ++i)
    if (eneshot[i].life > 0) ++n;
  return n;
}

static int LiveEnemies() {
  int n = 0;
  for (int i = 0; i < ENEMY_MAX; ++i)
    if (enemy[i].life > 0 && enemy[i].delay < 2 && enemy[i].x < 64000) ++n;
  return n;
}

// Plays with the pilot until the field is busy: at least the given numbers of
// enemies and bullets on screen, at most limit frames.
static void PlayUntilBusy(AutoPilot* p, int min_frames, int enemies, int shots, int limit) {
  for (int f = 0; f < limit; ++f) {
    Frame(Pilot(p, 0, 0));
    if (f >= min_frames && LiveEnemies() >= enemies && LiveEnemyShots() >= shots) return;
  }
}

// A game on NORMAL from its first frame, played by the pilot (real path).
static void ShotPlay() {
  if (Begin(SCENE_ACT, DIFF_NORMAL, 1) != 0) return;
  AutoPilot p;
  p.use_mandara = 0;
  PlayUntilBusy(&p, 400, 4, 12, 2400);
  Capture("play");
  End();
}

// The whole backdrop of red mode after its melt, as a game on NORMAL has it
// from stage index 1 on.
static void MeltedRedMode() {
  stage_info[SI_RED_MODE] = 1;
  for (int c = 0; c < 640; ++c) bg_change_scroll[c][1] = 360;
}

// A mid-boss or boss fight. Set up directly: after the game's first frame the
// wave script is held back, the stage index is that of the enemy's stage (for
// the rank and, past stage 0, red mode as on NORMAL) and the enemy is created
// as its wave would create it; then the real loop runs with the pilot, which
// dodges without shooting so that the fight is seen at full strength.
static void BossFight(int type, int stage, int frames, AutoPilot* p) {
  Frame(0);
  stage_info[SI_NEXT_WAVE] = 0;
  stage_info[SI_STAGE] = stage;
  if (stage > 0) MeltedRedMode();
  create_enemy(type, 72000, 19200, 768, 1000, 0, MOVE_WANDER);
  for (int f = 0; f < frames; ++f) Frame(Pilot(p, kShot, 0));
}

// The first enemy of type 4..10 in the pool, or null once it is destroyed.
static const CharctarBuffer* FindBoss() {
  for (int i = 0; i < ENEMY_MAX; ++i)
    if (enemy[i].life > 0 && enemy[i].type >= ENEMY_MID1) return &enemy[i];
  return nullptr;
}

// Lets the pilot shoot at the boss until its life is at most life_left (bosses
// are drawn through the mosaic until then) while bullets are still flying.
static void WearDown(AutoPilot* p, int life_left, int limit) {
  for (int f = 0; f < limit; ++f) {
    const CharctarBuffer* b = FindBoss();
    if (!b || (b->life <= life_left && LiveEnemyShots() >= 20)) return;
    Frame(Pilot(p, 0, 0));
  }
}

// Frames of a fight before the full-strength picture: the first bullets come
// on the 40th, so by then the screen is full of them.
enum { kBossFrames = 160 };

// A boss at full strength, then worn down until it is drawn sharp.
static void ShotBoss(const char* name, int type, int stage) {
  if (Begin(SCENE_ACT, DIFF_NORMAL, 1) != 0) return;
  AutoPilot p;
  p.use_mandara = 0;
  BossFight(type, stage, kBossFrames, &p);
  Capture(name);
  WearDown(&p, 36, 3000);
  std::string sharp = std::string(name) + "_sharp";
  Capture(sharp.c_str());
  End();
}

// The README's boss fight: the first boss firing, the player shooting back
// (the same picture as boss_6_sharp).
static void ShotDocsBoss() {
  if (Begin(SCENE_ACT, DIFF_NORMAL, 1) != 0) return;
  AutoPilot p;
  p.use_mandara = 0;
  BossFight(ENEMY_BOSS1, 0, kBossFrames, &p);
  WearDown(&p, 36, 3000);
  Capture("boss");
  End();
}

// Red mode. Set up directly: 30 frames into a game the field is emptied and the
// stage index put at 1 with its first wave loaded and requested, so the real
// wave progression starts red mode (frozen backdrop, melt) in the next frame.
static void ShotRedMode() {
  if (Begin(SCENE_ACT, DIFF_NORMAL, 1) != 0) return;
  AutoPilot p;
  p.use_mandara = 0;
  Frames(30, 0);
  stage_info[SI_STAGE] = 1;
  stage_info[SI_WAVE] = 0;
  create_enemy_attach(1, 0);
  for (int i = 0; i < ENEMY_MAX; ++i) enemy[i].life = 0;
  stage_info[SI_NEXT_WAVE] = 1;
  stage_info[SI_WAVE_DELAY] = 0;
  for (int f = 0; f < 12; ++f) Frame(Pilot(&p, 0, 0));
  Capture("red_melt");
  for (int f = 0; f < 120; ++f) Frame(Pilot(&p, 0, 0));
  Capture("red_after");
  End();
}

// The HUD at the bottom, then at the top once the player flies low, then the
// large red gauge. Real play; only the gauge value is set directly.
static void ShotHud() {
  if (Begin(SCENE_ACT, DIFF_NORMAL, 1) != 0) return;
  AutoPilot p;
  p.use_mandara = 0;
  for (int f = 0; f < 240; ++f) Frame(Pilot(&p, 0, 0));
  // Up to mid-screen, where the bar rests at the bottom.
  for (int f = 0; f < 300; ++f) {
    if (player[0].y < 24000 && stage_info[SI_HUD_OFFSET] == 0) break;
    Frame(Pilot(&p, kDown, player[0].y >= 20000 ? kUp : 0));
  }
  Capture("hud_low");
  for (int f = 0; f < 90; ++f) Frame(Pilot(&p, kUp | kLeft | kRight, kDown));
  Capture("hud_high");
  for (int f = 0; f < 60; ++f) Frame(Pilot(&p, 0, 0));
  g_Rank_Red = 64;
  for (int f = 0; f < 4; ++f) Frame(Pilot(&p, 0, 0));
  Capture("red_gauge");
  End();
}

// The pause menu: real play, then the pause button.
static void ShotPause() {
  if (Begin(SCENE_ACT, DIFF_NORMAL, 1) != 0) return;
  AutoPilot p;
  p.use_mandara = 0;
  PlayUntilBusy(&p, 300, 3, 8, 2400);
  Frame(kPause);
  Frames(10, 0);
  Capture("pause");
  End();
}

// The game-over overlay. Set up directly: the clock is put at 2 seconds
// instead of playing two minutes; the real clock then runs out.
static void ShotGameOver() {
  if (Begin(SCENE_ACT, DIFF_NORMAL, 0) != 0) return;
  AutoPilot p;
  p.use_mandara = 0;
  for (int f = 0; f < 300; ++f) Frame(Pilot(&p, 0, 0));
  player[0].life = 2;
  for (int f = 0; f < 600 && scene != ACT_END; ++f) Frame(Pilot(&p, 0, 0));
  while (scene == ACT_END && stage_info[SI_END_TIMER] < 50) Frame(0);
  Capture("gameover");
  End();
}

// The clear overlay. Set up directly: the last stage's boss wave is loaded and
// requested; the real loop spawns the last boss, the pilot destroys it and the
// game is cleared.
static void ShotClear() {
  if (Begin(SCENE_ACT, DIFF_NORMAL, 1) != 0) return;
  AutoPilot p;
  p.use_mandara = 0;
  Frame(0);
  stage_info[SI_STAGE] = 4;
  stage_info[SI_WAVE] = 4;
  MeltedRedMode();
  create_enemy_attach(4, 4);
  stage_info[SI_NEXT_WAVE] = 1;
  for (int f = 0; f < 6000 && scene != ACT_CLEAR; ++f) Frame(Pilot(&p, 0, 0));
  while (scene == ACT_CLEAR && stage_info[SI_END_TIMER] < 50) Frame(Pilot(&p, 0, 0));
  Capture("clear");
  End();
}

// ---- Front-end scenes (all real paths) ------------------------------------

static void ShotLogo() {
  if (Begin(SCENE_LOGO, DIFF_NORMAL, 0) != 0) return;
  Frames(60, 0);  // 60 frames of fade-in
  Capture("logo_fade");
  Frames(560, 0);  // 120 of fade-in, then 500 of the reveal
  Capture("logo_reveal");
  End();
}

static void ShotTitle() {
  if (Begin(SCENE_TITLE, DIFF_NORMAL, 0) != 0) return;
  Frames(40, 0);
  Capture("title");
  End();
}

// The status display with the second button held. The rows are filled with
// the numbers of a short session so that they show something.
static void ShotStatus() {
  if (Begin(SCENE_TITLE, DIFF_NORMAL, 0) != 0) return;
  static const int kStats[][2] = {
      {SAVE_HISCORE_EASY, 4210},
      {SAVE_HISCORE_EASY + 1, 2785},
      {SAVE_HISCORE_EASY + 2, 1320},
      {SAVE_HISCORE_EASY + 3, 0},
      {SAVE_ENEMY_BULLET, 48213},
      {SAVE_OUT_BULLET, 39022},
      {SAVE_PLAYER_SHOT, 91734},
      {SAVE_OUT_SHOT, 60218},
      {SAVE_DEATH_ENEMY, 1287},
      {SAVE_OUT_ENEMY, 211},
      {SAVE_MISS, 34},
      {SAVE_CLEAR, 2},
      {SAVE_GAMEOVER, 7},
      {SAVE_MANDARA, 58},
      {SAVE_PLAY_HOURS, 1},
      {SAVE_PLAY_MINUTES, 42},
      {SAVE_PLAY_SECONDS, 7},
  };
  for (const auto& s : kStats) SetSaveDate(s[0], s[1]);
  Frames(40, kCancel);
  Capture("status");
  End();
}

static void ShotHowTo() {
  if (Begin(SCENE_OPTION, DIFF_NORMAL, 0) != 0) return;
  Frames(10, 0);
  Capture("howto_1");
  Frame(kShot);
  Frames(10, 0);
  Capture("howto_2");
  End();
}

static void ShotCredits() {
  if (Begin(SCENE_CREDITS, DIFF_NORMAL, 0) != 0) return;
  Frames(40, 0);
  Capture("credits");
  End();
}

// Runs the ending until its sequence reaches step seq, then n frames more.
static void EndingTo(int seq, int n) {
  for (int f = 0; f < 20000 && g_scene == SCENE_ENDING && GetEndingSeq() < seq; ++f) Frame(0);
  Frames(n, 0);
}

// The six pictures of the ending: each with its second picture half built
// (the caption coming in line by line) and whole; for the last one the strip
// wipe, the wipe done (the title logo over the bare picture), half built, and
// the final frame before the fade-out.
static void ShotEnding() {
  if (Begin(SCENE_ENDING, DIFF_NORMAL, 0) != 0) return;
  Frame(0);
  char name[64];
  for (int i = 0; i < 5; ++i) {
    EndingTo(4 * i + 1, 130);
    snprintf(name, sizeof(name), "ending_%d_reveal", i + 1);
    Capture(name);
    EndingTo(4 * i + 2, 90);
    snprintf(name, sizeof(name), "ending_%d_full", i + 1);
    Capture(name);
  }
  EndingTo(19, 16);
  Capture("ending_6_wipe");
  EndingTo(20, 0);
  Capture("ending_6_full");
  Frames(130, 0);
  Capture("ending_6_reveal");
  EndingTo(22, 0);
  Capture("ending_final");
  End();
}

// ---- The list -------------------------------------------------------------

// The scenes in the order they are written; --only runs one of them.
struct SceneShot {
  const char* name;
  void (*run)();
};
static const SceneShot kSceneShots[] = {
    {"logo", ShotLogo},         {"title", ShotTitle},     {"status", ShotStatus},
    {"howto", ShotHowTo},       {"credits", ShotCredits}, {"play", ShotPlay},
    {"red", ShotRedMode},       {"hud", ShotHud},         {"pause", ShotPause},
    {"gameover", ShotGameOver}, {"clear", ShotClear},     {"ending", ShotEnding},
};

// The mid-bosses and bosses, each with the stage it belongs to.
struct BossShot {
  const char* name;
  int type;
  int stage;
};
static const BossShot kBossShots[] = {
    {"midboss_4", ENEMY_MID1, 0}, {"midboss_5", ENEMY_MID2, 1}, {"boss_6", ENEMY_BOSS1, 0},
    {"boss_7", ENEMY_BOSS2, 1},   {"boss_8", ENEMY_BOSS3, 2},   {"boss_9", ENEMY_BOSS4, 3},
    {"boss_10", ENEMY_BOSS5, 4},
};

// ---- Start-up --------------------------------------------------------------

// A scratch working directory with the game's pictures and sounds and an empty
// save/, so that no settings file of a player changes the pictures.
static std::string MakeWorkDir(const std::string& assets) {
  char templ[] = "/tmp/tessaroon-shots-XXXXXX";
  if (!mkdtemp(templ)) return "";
  std::string dir = templ;
  std::error_code ec;
  std::filesystem::create_symlink(assets + "/image", dir + "/image", ec);
  if (!ec) std::filesystem::create_symlink(assets + "/sound", dir + "/sound", ec);
  if (!ec) std::filesystem::create_directory(dir + "/save", ec);
  if (ec || chdir(dir.c_str()) != 0) {
    std::filesystem::remove_all(dir, ec);
    return "";
  }
  return dir;
}

static int Usage() {
  fprintf(
      stderr,
      "usage: tessaroon-shots OUT_DIR [--docs] [--only SCENE] [--assets DIR] [--bpp 8|16|32]\n");
  return 2;
}

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  int docs = 0;
  const char* only = nullptr;
  std::string assets = SHOTS_ASSET_DIR;
  for (int i = 2; i < argc; ++i) {
    if (strcmp(argv[i], "--docs") == 0)
      docs = 1;
    else if (strcmp(argv[i], "--only") == 0 && i + 1 < argc)
      only = argv[++i];
    else if (strcmp(argv[i], "--assets") == 0 && i + 1 < argc)
      assets = argv[++i];
    else if (strcmp(argv[i], "--bpp") == 0 && i + 1 < argc)
      g_Bpp = atoi(argv[++i]);
    else
      return Usage();
  }
  std::error_code ec;
  if (MakeDirs(argv[1]) != 0) {
    fprintf(stderr, "tessaroon-shots: cannot make %s\n", argv[1]);
    return 1;
  }
  g_OutDir = std::filesystem::absolute(argv[1], ec).string();
  assets = std::filesystem::absolute(assets, ec).string();
  if (!std::filesystem::exists(assets + "/image/cg/boot01_0.bmp", ec)) {
    fprintf(stderr, "tessaroon-shots: no pictures under %s/image (build the assets first)\n",
            assets.c_str());
    return 1;
  }
  // Headless unless the caller asks for a real driver.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::string old = std::filesystem::current_path(ec).string();
  std::string work = MakeWorkDir(assets);
  if (work.empty()) {
    fprintf(stderr, "tessaroon-shots: cannot make a working directory\n");
    return 1;
  }
  g_RandStart = funcRandGetState();

  int ran = 0;
  if (docs) {
    ShotTitle();
    ShotDocsBoss();
    ran = 1;
  }
  for (const SceneShot& t : kSceneShots) {
    if (docs || (only && strcmp(only, t.name) != 0)) continue;
    t.run();
    ran = 1;
  }
  for (const BossShot& b : kBossShots) {
    if (docs || (only && strcmp(only, b.name) != 0)) continue;
    ShotBoss(b.name, b.type, b.stage);
    ran = 1;
  }
  if (!ran) fprintf(stderr, "tessaroon-shots: no scene called %s\n", only);

  if (chdir(old.c_str()) != 0) {
    // The old directory is gone; the pictures are written already.
  }
  std::filesystem::remove_all(work, ec);
  printf("%d pictures in %s\n", g_Written, g_OutDir.c_str());
  return g_Failed || !ran ? 1 : 0;
}
