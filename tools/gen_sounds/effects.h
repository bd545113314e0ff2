// The nine sound effects of the game, synthesized into sound/se/.
#pragma once

#include <string>
#include <vector>

// One effect: its file name and the function that synthesizes it (mono, 44100 Hz).
struct EffectDef {
  const char* file;
  std::vector<float> (*make)();
  double loudness_db;  // target short-term loudness relative to the common level
};

extern const EffectDef g_EffectDefs[];
extern const int g_EffectCount;

// Synthesizes, levels and writes every effect into <dir>; 0 on success.
int WriteEffects(const std::string& dir);
// Shapes a raw effect: DC removed, levelled, peaks held under -1 dBFS, soft edges.
void FinishEffect(std::vector<float>* x, double loudness_db);
