// Shared synthesis helpers for the game's effects and music.
#include "gen_sounds/synth.h"

#include <cmath>
#include <cstdio>

// Seeds the generator; zero would stick forever, so it is replaced.
void RngSeed(Rng* r, uint32_t seed) {
  r->s = seed ? seed : 0x9E3779B9u;
}

// One xorshift32 step.
uint32_t RngNext(Rng* r) {
  uint32_t x = r->s;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  r->s = x;
  return x;
}

// Uniform noise in -1..1 from the top 24 bits.
double RngNoise(Rng* r) {
  return (double)(RngNext(r) >> 8) * (2.0 / 16777216.0) - 1.0;
}

// Clears the filter memory.
void SvfReset(Svf* f) {
  f->ic1 = 0.0;
  f->ic2 = 0.0;
  SvfTune(f, 1000.0, 0.707);
}

// Computes the coefficients for a cutoff, kept below Nyquist.
void SvfTune(Svf* f, double cutoff_hz, double q) {
  if (cutoff_hz < 10.0) cutoff_hz = 10.0;
  if (cutoff_hz > kRate * 0.45) cutoff_hz = kRate * 0.45;
  double g = std::tan(kPi * cutoff_hz / kRate);
  f->k = 1.0 / q;
  f->a1 = 1.0 / (1.0 + g * (g + f->k));
  f->a2 = g * f->a1;
  f->a3 = g * f->a2;
}

// Sets a one-pole low-pass cutoff.
void OnePoleTune(OnePole* f, double cutoff_hz) {
  f->a = 1.0 - std::exp(-kTwoPi * cutoff_hz / kRate);
}

// One sample through the one-pole low-pass.
double OnePoleRun(OnePole* f, double in) {
  f->z += f->a * (in - f->z);
  return f->z;
}

// Starts a decay at 1 that falls to 1/e after tau seconds.
Decay DecayStart(double tau_seconds) {
  Decay d;
  d.v = 1.0;
  d.m = std::exp(-1.0 / (tau_seconds * kRate));
  return d;
}

// Equal-tempered pitch, A4 (note 69) = 440 Hz.
double MidiToHz(double midi) {
  return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0);
}
double DbToGain(double db) {
  return std::pow(10.0, db / 20.0);
}
double GainToDb(double gain) {
  return 20.0 * std::log10(gain > 1e-12 ? gain : 1e-12);
}

// Loudest RMS over 50 ms windows advanced by 10 ms (the whole signal if shorter).
double ShortTermRms(const std::vector<float>& x) {
  const size_t win = kRate / 20;
  const size_t hop = kRate / 100;
  size_t n = x.size();
  double best = 0.0;
  for (size_t start = 0; start == 0 || start + win <= n; start += hop) {
    size_t end = start + win < n ? start + win : n;
    double sum = 0.0;
    for (size_t i = start; i < end; ++i) sum += (double)x[i] * x[i];
    double rms = end > start ? std::sqrt(sum / (double)(end - start)) : 0.0;
    if (rms > best) best = rms;
    if (end == n) break;
  }
  return best;
}

// Largest absolute sample.
double PeakAbs(const std::vector<float>& x) {
  double p = 0.0;
  for (float v : x) p = std::fabs(v) > p ? std::fabs(v) : p;
  return p;
}

// Little-endian field writers for the RIFF header.
static void Put16(FILE* f, int v) {
  fputc(v & 0xff, f);
  fputc((v >> 8) & 0xff, f);
}
static void Put32(FILE* f, uint32_t v) {
  for (int i = 0; i < 4; ++i) fputc((int)((v >> (8 * i)) & 0xff), f);
}

// Plain RIFF/WAVE: fmt chunk (PCM, 1 channel, 44100 Hz, 16 bit) and data chunk.
int WriteWavMono16(const std::string& path, const std::vector<float>& x) {
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return -1;
  uint32_t data_bytes = (uint32_t)(x.size() * 2);
  fwrite("RIFF", 1, 4, f);
  Put32(f, 36 + data_bytes);
  fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);
  Put16(f, 1);
  Put32(f, kRate);
  Put32(f, kRate * 2);
  Put16(f, 2);
  Put16(f, 16);
  fwrite("data", 1, 4, f);
  Put32(f, data_bytes);
  for (float v : x) {
    long s = std::lrint((double)v * 32767.0);
    if (s > 32767) s = 32767;
    if (s < -32768) s = -32768;
    Put16(f, (int)s);
  }
  return fclose(f) == 0 ? 0 : -1;
}
