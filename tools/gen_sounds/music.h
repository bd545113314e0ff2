// A small step sequencer for the game's music: sections of bars with chords,
// a melody, bass, arpeggio and drum patterns, rendered into a seamless loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Drum patterns, one character per sixteenth step (16 per bar):
// 'X' accent, 'x' normal, 'o' soft, '.' nothing; toms use '1' high, '2' mid, '3' low.
struct Groove {
  const char* kick;
  const char* snare;
  const char* hat;
  const char* ohat;
  const char* tom;
};

// A run of bars that share patterns. Bars in `chords` and `melody` are split
// by '|'. Chords: "Em", "F#m", "Bb", "A7", "Dsus4"; two chords in a bar share it.
// Melody notes: "F#5/6" (name, octave, length in sixteenths), rests "r/4".
// Bass steps: 'R' root, 'r' soft root, 'O' octave, 'F' fifth, '-' hold, '.' rest.
// Arpeggio steps: digit = chord tone counted upwards from the root, '.' rest.
struct Section {
  int bars;
  const char* chords;
  const char* melody;
  int harmony;  // 1: a second voice on the chord tone under each melody note
  const char* bass;
  const char* arp;
  int pad;  // 1: sustained chord pad
  Groove groove;
  Groove fill;  // the section's last bar; a null pattern keeps the groove's
  int crash;    // 1: crash cymbal on the first beat
};

enum LeadPatch { LEAD_WARM_SAW = 0, LEAD_SQUARE = 1, LEAD_BRIGHT_SAW = 2 };

struct SongDef {
  const char* file;
  double bpm;
  int lead_patch;
  const Section* sections;
  int section_count;
};

extern const SongDef g_SongDefs[];
extern const int g_SongCount;

// Samples per sixteenth step at the song's tempo.
int SongStepSamples(const SongDef& song);
// Bars in the whole song.
int SongBars(const SongDef& song);

// Renders the song as one loop (left and right, -1..1): the length is a whole
// number of bars and every tail rings on into the loop's start.
// Returns 0, or -1 with a message in *error when the score is malformed.
int RenderSong(const SongDef& song, std::vector<float>* left, std::vector<float>* right,
               std::string* error);

// Encodes stereo 44100 Hz as Ogg Vorbis (quality 0.4, fixed stream serial).
int WriteOggVorbis(const std::string& path, const std::vector<float>& left,
                   const std::vector<float>& right);
