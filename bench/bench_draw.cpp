// Drawing costs: the tint-and-opacity blend and the plain sprite copy against
// SDL's own blits of the same pixels, the boss mosaic, the title frame and the
// red-mode melt of the play background.
#include <SDL.h>

#include <cstring>
#include <vector>

#include "act/act.h"
#include "act/bg.h"
#include "act/object.h"
#include "bench_common.h"
#include "platform/charcode.h"
#include "platform/function.h"
#include "scenes/title.h"

namespace {

// The pictures measured: a 64 x 64 cut and the whole of the title background
// (642 x 362, opaque everywhere, so every pixel measured is drawn), drawn with
// its top-left corner at (100, 100) and centred on the screen.
const int kPic = SPR_TITLE_BG;
const int kCutX = 100, kCutY = 100, kCut = 64;
// A tint and an opacity that take the blend path.
const int kTintR = 255, kTintG = 200, kTintB = 120, kAlpha = 160;

// The same pixels as the sprite, in a surface of their own without colour key
// and with a per-surface alpha: SDL's fastest blending blit.
SDL_Surface* g_alpha_copy = nullptr;

void MakeAlphaCopy() {
  const CharCode& c = g_CharCodeData[kPic];
  SDL_Surface* sheet = SlotSurface(c.sheet);
  SDL_PixelFormat* f = sheet->format;
  g_alpha_copy = SDL_CreateRGBSurface(SDL_SWSURFACE, c.width, c.height, f->BitsPerPixel, f->Rmask,
                                      f->Gmask, f->Bmask, f->Amask);
  SDL_LockSurface(sheet);
  SDL_LockSurface(g_alpha_copy);
  for (int y = 0; y < c.height; ++y)
    memcpy(static_cast<Uint8*>(g_alpha_copy->pixels) + y * g_alpha_copy->pitch,
           static_cast<Uint8*>(sheet->pixels) + (c.src_y + y) * sheet->pitch +
               c.src_x * f->BytesPerPixel,
           static_cast<size_t>(c.width) * f->BytesPerPixel);
  SDL_UnlockSurface(g_alpha_copy);
  SDL_UnlockSurface(sheet);
  SDL_SetColorKey(g_alpha_copy, 0, 0);
  SDL_SetAlpha(g_alpha_copy, SDL_SRCALPHA, kAlpha);
}

void Setup() {
  static bool done = false;
  if (done) return;
  done = true;
  bench::OpenGame();
  MakeAlphaCopy();
  BltOffset(0, 0);
  SetMozaiku(0);
}

void BM_Blend64(benchmark::State& state) {
  Setup();
  for (auto _ : state)
    ObjSetEx(kPic, 0, kCutX, kCutY, 1.0f, 1.0f, 0, kTintR, kTintG, kTintB, kAlpha, 0.0f, 0, 1, kCut,
             kCut);
}
BENCHMARK(BM_Blend64);

void BM_SdlAlpha64(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    SDL_Rect src = {0, 0, kCut, kCut};
    SDL_Rect dst = {kCutX, kCutY, 0, 0};
    SDL_BlitSurface(g_alpha_copy, &src, g_screen, &dst);
  }
}
BENCHMARK(BM_SdlAlpha64);

void BM_BlendFull(benchmark::State& state) {
  Setup();
  for (auto _ : state)
    ObjSetEx(kPic, 200, 320, 180, 1.0f, 1.0f, 0, kTintR, kTintG, kTintB, kAlpha, 0.0f, 0, 0, -1,
             -1);
}
BENCHMARK(BM_BlendFull);

void BM_SdlAlphaFull(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    SDL_Rect dst = {0, 0, 0, 0};
    SDL_BlitSurface(g_alpha_copy, nullptr, g_screen, &dst);
  }
}
BENCHMARK(BM_SdlAlphaFull);

// The two whole-picture blends side by side: each iteration times a few of
// ours and then as many of SDL's, so that both meet the machine in the same
// state; the figure is the median of the pairs' ratios.
std::vector<double> g_full_pairs;

void BM_BlendVsSdlFull(benchmark::State& state) {
  Setup();
  const int kEach = 8;
  for (auto _ : state) {
    const double t0 = bench::ThreadSeconds();
    for (int i = 0; i < kEach; ++i)
      ObjSetEx(kPic, 200, 320, 180, 1.0f, 1.0f, 0, kTintR, kTintG, kTintB, kAlpha, 0.0f, 0, 0, -1,
               -1);
    const double t1 = bench::ThreadSeconds();
    for (int i = 0; i < kEach; ++i) {
      SDL_Rect dst = {0, 0, 0, 0};
      SDL_BlitSurface(g_alpha_copy, nullptr, g_screen, &dst);
    }
    const double t2 = bench::ThreadSeconds();
    if (t2 > t1) g_full_pairs.push_back((t1 - t0) / (t2 - t1));
  }
}
BENCHMARK(BM_BlendVsSdlFull)->Iterations(400);

// The common case: white, opaque, unmirrored, through the sprite table.
void BM_Plain64(benchmark::State& state) {
  Setup();
  for (auto _ : state)
    ObjSetEx(kPic, 0, kCutX, kCutY, 1.0f, 1.0f, 0, 255, 255, 255, 255, 0.0f, 0, 1, kCut, kCut);
}
BENCHMARK(BM_Plain64);

// The same rectangle of the sheet (with its colour key) by a bare SDL blit.
void BM_Blit64(benchmark::State& state) {
  Setup();
  const CharCode& c = g_CharCodeData[kPic];
  for (auto _ : state) {
    SDL_Rect src = {static_cast<Sint16>(c.src_x), static_cast<Sint16>(c.src_y), kCut, kCut};
    SDL_Rect dst = {kCutX, kCutY, 0, 0};
    SDL_BlitSurface(SlotSurface(c.sheet), &src, g_screen, &dst);
  }
}
BENCHMARK(BM_Blit64);

// The largest boss as the mosaic draws it at a cell of 22 pixels.
void BM_MosaicBoss(benchmark::State& state) {
  Setup();
  for (auto _ : state) {
    SetMozaiku(22);
    ObjSetEx(34, 0, 320, 180, 1.0f, 1.0f, 0, 255, 255, 255, 255, 0.0f, 0, 0, -1, -1);
    SetMozaiku(0);
  }
}
BENCHMARK(BM_MosaicBoss);

// One whole title frame (wobbling background, logo, menu).
void BM_TitleFrame(benchmark::State& state) {
  Setup();
  title_init();
  for (auto _ : state) {
    BeginBandedDraw();  // as the scene loop draws every scene
    title_drow();
    EndBandedDraw();
  }
}
BENCHMARK(BM_TitleFrame);

// The play background outside red mode: sky tiles and the four layers.
void BM_BackgroundFrame(benchmark::State& state) {
  Setup();
  act_init();
  stage_info[SI_BG_FRAME] = 37;
  for (auto _ : state) {
    BeginBandedDraw();  // as the play frame draws it
    darw_BG();
    EndBandedDraw();
  }
}
BENCHMARK(BM_BackgroundFrame);

// The play background in red mode with every other column melted away and
// the rest part-way down.
void BM_MeltFrame(benchmark::State& state) {
  Setup();
  act_init();
  SwapToSecondary(SLOT_WORK);
  BltOffset(0, 0);
  darw_BG();
  SwapToSecondary(SLOT_WORK);
  stage_info[SI_RED_MODE] = 1;
  for (int c = 0; c < 640; ++c) bg_change_scroll[c][1] = c % 2 == 0 ? 360 : (c * 7) % 360;
  for (auto _ : state) {
    BeginBandedDraw();
    darw_BG();
    EndBandedDraw();
  }
}
BENCHMARK(BM_MeltFrame);

}  // namespace

int main(int argc, char** argv) {
  bench::HeadlessEnv();
  bench::KeepingReporter rep;
  bench::RunAll(argc, argv, &rep);
  bench::PrintFigure("mosaic_boss_us", rep.GetManual("BM_MosaicBoss") * 1e6);
  bench::PrintFigure("title_frame_us", rep.GetManual("BM_TitleFrame") * 1e6);
  bench::PrintFigure("background_frame_us", rep.GetManual("BM_BackgroundFrame") * 1e6);
  bench::PrintFigure("melt_frame_us", rep.GetManual("BM_MeltFrame") * 1e6);
  bench::PrintRatio("blend_vs_sdl_alpha_64", rep.Get("BM_Blend64"), rep.Get("BM_SdlAlpha64"));
  bench::PrintRatio("blend_vs_sdl_alpha_full",
                    g_full_pairs.empty() ? -1 : bench::KeepingReporter::Median(g_full_pairs), 1.0);
  bench::PrintRatio("plain_vs_blit", rep.Get("BM_Plain64"), rep.Get("BM_Blit64"));
  return 0;
}
