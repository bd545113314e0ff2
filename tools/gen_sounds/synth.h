// Small building blocks for the game's synthesized sounds: a fixed-seed noise
// source, band-limited oscillators, a state-variable filter and the WAV writer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;

// Xorshift generator: every noise source has its own fixed seed, so each
// build writes the same bytes.
struct Rng {
  uint32_t s;
};
void RngSeed(Rng* r, uint32_t seed);
uint32_t RngNext(Rng* r);
// Uniform noise in -1..1.
double RngNoise(Rng* r);

// Topology-preserving state-variable filter (low, band and high outputs).
struct Svf {
  double ic1, ic2;
  double a1, a2, a3, k;
};
struct SvfOut {
  double lp, bp, hp;
};
void SvfReset(Svf* f);
// Sets cutoff (Hz) and resonance; cheap enough to call every few samples.
void SvfTune(Svf* f, double cutoff_hz, double q);
// One sample through the filter.
inline SvfOut SvfRun(Svf* f, double in) {
  double v3 = in - f->ic2;
  double v1 = f->a1 * f->ic1 + f->a2 * v3;
  double v2 = f->ic2 + f->a2 * f->ic1 + f->a3 * v3;
  f->ic1 = 2.0 * v1 - f->ic1;
  f->ic2 = 2.0 * v2 - f->ic2;
  SvfOut o;
  o.lp = v2;
  o.bp = v1;
  o.hp = in - f->k * v1 - v2;
  return o;
}

// One-pole low-pass, used for smoothing noise into rumble.
struct OnePole {
  double z, a;
};
void OnePoleTune(OnePole* f, double cutoff_hz);
double OnePoleRun(OnePole* f, double in);

// Keeps a phase accumulator that moves forward by less than a turn in 0..1.
inline double PhaseWrap(double p) {
  return p >= 1.0 ? p - 1.0 : p;
}

// Polynomial correction that removes most aliasing at a waveform step.
inline double PolyBlep(double t, double dt) {
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Band-limited saw and pulse from a phase in 0..1 and a phase step dt.
inline double OscSaw(double phase, double dt) {
  return 2.0 * phase - 1.0 - PolyBlep(phase, dt);
}
inline double OscPulse(double phase, double dt, double width) {
  double v = phase < width ? 1.0 : -1.0;
  v += PolyBlep(phase, dt);
  v -= PolyBlep(PhaseWrap(phase + 1.0 - width), dt);
  return v;
}

// Sine of a phase in turns (0..1) from two parabolas, within about 0.1 %:
// plenty for drums and bass, and far cheaper than the library sine.
inline double FastSinTurn(double p) {
  double x = p < 0.5 ? p : p - 1.0;
  double y = 8.0 * x - 16.0 * x * (x < 0.0 ? -x : x);
  return 0.225 * (y * (y < 0.0 ? -y : y) - y) + y;
}

// Cheap smooth saturation, close to tanh and flat beyond +-3.
inline double SoftClip(double x) {
  if (x > 3.0) return 1.0;
  if (x < -3.0) return -1.0;
  return x * (27.0 + x * x) / (27.0 + 9.0 * x * x);
}

// Exponential decay computed by one multiply a sample.
struct Decay {
  double v, m;
};
Decay DecayStart(double tau_seconds);
inline double DecayNext(Decay* d) {
  double v = d->v;
  d->v *= d->m;
  return v;
}

// A value stepped linearly between control points, for envelopes computed
// every few samples instead of every sample.
struct Ramp {
  double v, dv;
};
inline void RampTo(Ramp* r, double target, int samples) {
  r->dv = (target - r->v) / samples;
}
inline double RampNext(Ramp* r) {
  double v = r->v;
  r->v += r->dv;
  return v;
}

double MidiToHz(double midi);
double DbToGain(double db);
double GainToDb(double gain);

// Loudest short-term (50 ms) RMS of a mono signal: how loud an effect feels.
double ShortTermRms(const std::vector<float>& x);
double PeakAbs(const std::vector<float>& x);

// Writes 16-bit PCM mono WAV; returns 0 on success, -1 on failure.
int WriteWavMono16(const std::string& path, const std::vector<float>& x);
