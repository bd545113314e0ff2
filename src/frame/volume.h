// The one volume of music and effects: applied at start-up, stepped by the
// volume keys from the volume the player hears, kept for the next start, and
// shown on screen for a moment after each step.
#pragma once

enum { VOLUME_MAX = 128, VOLUME_STEP = 10, VOLUME_SHOW_FRAMES = 60 };

// Frames the volume overlay still shows; 0 when it is hidden.
extern int g_VolumeShow;

// One volume for music and effects.
void Set_Volume(int volume);
// The volume in effect: the start-up volume slot, held to 0..128.
int VolumeInEffect();
// Applies the saved volume at start-up; the overlay starts hidden.
void ApplyStartVolume();
// One push of a volume key: delta +10 or -10 from the volume in effect, held
// to 0..128, applied, stored in both volume slots, and shown.
void StepVolume(int delta);
// Counts the overlay down, once per frame.
void move_volume();
// Draws the volume over whatever the scene drew, while it shows.
void DrawVolumeOverlay();
