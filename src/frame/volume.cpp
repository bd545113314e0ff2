// The volume in effect and its on-screen overlay.
#include "frame/volume.h"

#include "platform/function.h"
#include "save/gameflag.h"
#include "sound/util_snd.h"

int g_VolumeShow;

// A damaged slot cannot make the sound player go above the mixer's top or
// below silence.
static int clamp_volume(long long v) {
  if (v > VOLUME_MAX) return VOLUME_MAX;
  if (v < 0) return 0;
  return (int)v;
}

void Set_Volume(int volume) {
  soundSetVolumeBgm(volume);
  soundSetVolumeAll(volume);
}

int VolumeInEffect() {
  return clamp_volume(gameflag[SAVE_START_VOLUME]);
}

void ApplyStartVolume() {
  g_VolumeShow = 0;
  Set_Volume(VolumeInEffect());
}

// Both slots hold the volume the player chose: the start-up slot brings it
// back on the next run, the other keeps the value the keys were last set to.
void StepVolume(int delta) {
  int v = clamp_volume((long long)VolumeInEffect() + delta);
  gameflag[SAVE_START_VOLUME] = v;
  gameflag[SAVE_VOLUME] = v;
  Set_Volume(v);
  g_VolumeShow = VOLUME_SHOW_FRAMES;
}

void move_volume() {
  if (g_VolumeShow > 0) g_VolumeShow -= 1;
}

// "VOLUME", a bar of 13 cells (one per step of 10) and the number, centred
// near the top; drawn without the play scene's shake so it stays put.
void DrawVolumeOverlay() {
  if (g_VolumeShow <= 0) return;
  enum { CELLS = VOLUME_MAX / VOLUME_STEP + 1 };
  int v = VolumeInEffect();
  int filled = (v + VOLUME_STEP / 2) / VOLUME_STEP;
  char text[8 + CELLS + 1];
  int n = 0;
  for (const char* p = "VOLUME "; *p; ++p) text[n++] = *p;
  for (int i = 0; i < CELLS; ++i) text[n++] = i < filled ? '#' : '-';
  text[n] = '\0';
  int ox = disp_offset_x;
  int oy = disp_offset_y;
  BltOffset(0, 0);
  DarwFont(text, 284, 24, 1);
  DrawNumer(v, 3, 476, 24, 0, 0);
  BltOffset(ox, oy);
}
