/*
 * Builds a whole PCM WAV file in a string, with numbers stored low byte first, and writes it out
 * in one go.
 */
#include "support/frame_support.h"

#include <stdint.h>

#include <cstdio>

#include "support/support.h"

static void put_le(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back((char)((v >> (8 * i)) & 0xFF));
}

void WriteTestWav(const std::string& path, int milliseconds) {
  const uint32_t rate = 44100;
  // For example, 100 ms gives 4410 frames and 17640 data bytes.
  const uint32_t frames = rate * (uint32_t)milliseconds / 1000;
  const uint32_t data_bytes = frames * 4;
  std::string s = "RIFF";
  put_le(s, 36 + data_bytes, 4);
  s += "WAVEfmt ";
  put_le(s, 16, 4);
  put_le(s, 1, 2);  // PCM
  put_le(s, 2, 2);  // stereo
  put_le(s, rate, 4);
  put_le(s, rate * 4, 4);
  put_le(s, 4, 2);
  put_le(s, 16, 2);
  s += "data";
  put_le(s, data_bytes, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    // The sign flips every 50 frames, giving a 441 Hz tone.
    int16_t v = ((i / 50) % 2) ? 8000 : -8000;
    put_le(s, (uint16_t)v, 2);
    put_le(s, (uint16_t)v, 2);
  }
  PutFile(path, s);
}
