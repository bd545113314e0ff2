// The game's sound effects: explosions, the player's hit and mandara cues,
// the shot spark tick and the menu blip, all made from oscillators and noise.
#include "gen_sounds/effects.h"

#include <cmath>

#include "gen_sounds/synth.h"

namespace {

// Every effect sits near this short-term loudness, so none jumps out of the mix.
constexpr double kEffectLevelDb = -12.0;
// Highest sample allowed: -1 dBFS.
constexpr double kEffectPeak = 0.891;

// A silent buffer of the given length to synthesize into.
std::vector<float> Silence(double seconds) {
  return std::vector<float>((size_t)(seconds * kRate), 0.0f);
}

// Attack ramp then exponential decay; the last 30 % of the sound fades to zero.
double BlastEnvelope(double t, double len, double attack, double decay) {
  if (t < 0.0 || t >= len) return 0.0;
  double e = t < attack ? t / attack : std::exp(-(t - attack) / decay);
  double fade_from = len * 0.7;
  if (t > fade_from) {
    double u = (t - fade_from) / (len - fade_from);
    e *= 0.5 * (1.0 + std::cos(kPi * u));
  }
  return e;
}

// One explosion layer: filtered noise whose cutoff falls, a falling sine thump
// beneath it and optional crackle.
struct Blast {
  double start, len, attack, decay;
  double cut0, cut1, cut_tau;
  double thump0, thump1, thump_tau, thump_gain, thump_decay;
  double noise_gain, crackle;
  uint32_t seed;
};

// Mixes one explosion layer into the buffer from its start time on.
void AddBlast(std::vector<float>* x, const Blast& b) {
  Rng rng;
  RngSeed(&rng, b.seed);
  Svf lp;
  SvfReset(&lp);
  Svf crack_bp;
  SvfReset(&crack_bp);
  SvfTune(&crack_bp, 2500.0, 2.0);
  double phase = 0.0;
  double crack = 0.0;
  size_t first = (size_t)(b.start * kRate);
  size_t count = (size_t)(b.len * kRate);
  for (size_t i = 0; i < count && first + i < x->size(); ++i) {
    double t = (double)i / kRate;
    if ((i & 15) == 0) SvfTune(&lp, b.cut1 + (b.cut0 - b.cut1) * std::exp(-t / b.cut_tau), 0.8);
    double env = BlastEnvelope(t, b.len, b.attack, b.decay);
    double noise = SvfRun(&lp, RngNoise(&rng)).lp;
    double f = b.thump1 + (b.thump0 - b.thump1) * std::exp(-t / b.thump_tau);
    phase = PhaseWrap(phase + f / kRate);
    double thump = std::sin(kTwoPi * phase) * BlastEnvelope(t, b.len, b.attack, b.thump_decay);
    double r = (double)(RngNext(&rng) & 0xffff) / 65536.0;
    if (r < b.crackle * env) crack = RngNoise(&rng);
    crack *= 0.995;
    double c = SvfRun(&crack_bp, crack).bp;
    (*x)[first + i] += (float)(b.noise_gain * noise * env + b.thump_gain * thump + 0.5 * c * env);
  }
}

// Low rumble: smoothed noise twice low-passed, slow swell and long decay.
void AddRumble(std::vector<float>* x, double start, double len, double gain, uint32_t seed) {
  Rng rng;
  RngSeed(&rng, seed);
  Svf lp;
  SvfReset(&lp);
  SvfTune(&lp, 140.0, 0.9);
  OnePole smooth = {0.0, 0.0};
  OnePoleTune(&smooth, 400.0);
  size_t first = (size_t)(start * kRate);
  size_t count = (size_t)(len * kRate);
  for (size_t i = 0; i < count && first + i < x->size(); ++i) {
    double t = (double)i / kRate;
    double env = BlastEnvelope(t, len, 0.12, len * 0.35);
    double v = SvfRun(&lp, OnePoleRun(&smooth, RngNoise(&rng))).lp;
    (*x)[first + i] += (float)(gain * 6.0 * v * env);
  }
}

// Player shot: a bright pulse zap that falls fast in pitch.
std::vector<float> MakeAttack() {
  std::vector<float> x = Silence(0.2);
  Rng rng;
  RngSeed(&rng, 0x1A77AC4u);
  Svf lp;
  SvfReset(&lp);
  double phase = 0.0;
  for (size_t i = 0; i < x.size(); ++i) {
    double t = (double)i / kRate;
    double f = 280.0 + 1500.0 * std::exp(-t / 0.03);
    double dt = f / kRate;
    phase = PhaseWrap(phase + dt);
    if ((i & 15) == 0) SvfTune(&lp, 1500.0 + 5000.0 * std::exp(-t / 0.04), 1.2);
    double width = 0.5 - 0.35 * std::exp(-t / 0.05);
    double v = 0.7 * OscPulse(phase, dt, width) + 0.3 * OscSaw(phase, dt) + 0.15 * RngNoise(&rng);
    x[i] = (float)(SvfRun(&lp, v).lp * BlastEnvelope(t, 0.2, 0.001, 0.06));
  }
  return x;
}

// Small explosion, first variant: quick snap.
std::vector<float> MakeBom1() {
  std::vector<float> x = Silence(0.55);
  AddBlast(&x, {0.0, 0.55, 0.001, 0.11, 5200.0, 380.0, 0.09, 150.0, 48.0, 0.035, 0.55, 0.12, 1.0,
                0.0, 0xB0B1u});
  return x;
}

// Small explosion, second variant: darker, with a little crackle.
std::vector<float> MakeBom2() {
  std::vector<float> x = Silence(0.6);
  AddBlast(&x, {0.0, 0.6, 0.0015, 0.13, 3600.0, 300.0, 0.12, 115.0, 40.0, 0.045, 0.6, 0.14, 1.0,
                0.004, 0xB0B2u});
  return x;
}

// Big explosion and the mandara's start: a swelling deep whoomp under the blast.
std::vector<float> MakeBom3() {
  std::vector<float> x = Silence(1.2);
  AddBlast(&x, {0.0, 1.2, 0.018, 0.3, 2600.0, 140.0, 0.25, 85.0, 30.0, 0.16, 0.9, 0.35, 1.0, 0.002,
                0xB0B3u});
  AddRumble(&x, 0.02, 1.15, 0.5, 0xB0B4u);
  return x;
}

// The boss goes down: a chain of blasts, a last heavy one and a long rumble.
std::vector<float> MakeBossDead() {
  std::vector<float> x = Silence(2.3);
  AddBlast(&x, {0.0, 0.9, 0.002, 0.18, 4500.0, 250.0, 0.15, 120.0, 40.0, 0.05, 0.6, 0.2, 1.0, 0.003,
                0xDEAD1u});
  AddBlast(&x, {0.22, 0.7, 0.002, 0.12, 4000.0, 300.0, 0.1, 140.0, 45.0, 0.04, 0.45, 0.12, 0.8,
                0.003, 0xDEAD2u});
  AddBlast(&x, {0.45, 0.7, 0.002, 0.12, 4800.0, 300.0, 0.1, 130.0, 45.0, 0.04, 0.45, 0.12, 0.8,
                0.003, 0xDEAD3u});
  AddBlast(&x, {0.72, 1.55, 0.02, 0.4, 3000.0, 120.0, 0.35, 80.0, 26.0, 0.2, 1.0, 0.45, 1.1, 0.002,
                0xDEAD4u});
  AddRumble(&x, 0.05, 2.25, 0.7, 0xDEAD5u);
  return x;
}

// The player is hit: a noise crunch over a falling, dissonant, stuttering square pair.
std::vector<float> MakeDamage() {
  const double len = 0.42;
  std::vector<float> x = Silence(len);
  Rng rng;
  RngSeed(&rng, 0xDA3A6Eu);
  Svf lp;
  SvfReset(&lp);
  SvfTune(&lp, 3200.0, 0.9);
  Svf bp;
  SvfReset(&bp);
  SvfTune(&bp, 1800.0, 0.8);
  double p1 = 0.0;
  double p2 = 0.0;
  for (size_t i = 0; i < x.size(); ++i) {
    double t = (double)i / kRate;
    double f = 330.0 + 420.0 * std::exp(-t / 0.18);
    double dt1 = f / kRate;
    double dt2 = f * 1.414 / kRate;
    p1 = PhaseWrap(p1 + dt1);
    p2 = PhaseWrap(p2 + dt2);
    double tone = 0.5 * OscPulse(p1, dt1, 0.5) + 0.4 * OscPulse(p2, dt2, 0.3);
    double stutter = 0.65 + 0.35 * (std::sin(kTwoPi * 28.0 * t) > 0.0 ? 1.0 : 0.0);
    double crunch = SvfRun(&bp, RngNoise(&rng)).bp * std::exp(-t / 0.025) * 2.0;
    double v = SvfRun(&lp, tone * stutter).lp * BlastEnvelope(t, len, 0.002, 0.22) + crunch;
    x[i] = (float)v;
  }
  return x;
}

// Adds one bell-like note: a few partials, the high ones dying first.
void AddBell(std::vector<float>* x, double start, double hz, double gain) {
  static const double ratio[] = {1.0, 2.0, 3.0, 4.17, 5.43};
  static const double amp[] = {1.0, 0.45, 0.22, 0.16, 0.08};
  static const double decay[] = {0.45, 0.28, 0.16, 0.1, 0.07};
  size_t first = (size_t)(start * kRate);
  for (size_t i = first; i < x->size(); ++i) {
    double t = (double)(i - first) / kRate;
    double atk = t < 0.002 ? t / 0.002 : 1.0;
    double v = 0.0;
    for (int k = 0; k < 5; ++k)
      v += amp[k] * std::exp(-t / decay[k]) * std::sin(kTwoPi * hz * ratio[k] * t);
    (*x)[i] += (float)(gain * atk * v);
  }
}

// The mandara is ready: a rising, bright two-note chime.
std::vector<float> MakeDefence() {
  std::vector<float> x = Silence(1.0);
  AddBell(&x, 0.0, 987.77, 0.7);
  AddBell(&x, 0.075, 1318.51, 0.8);
  AddBell(&x, 0.15, 1975.53, 0.35);
  return x;
}

// A shot hits: a soft, very short falling ping, heard many times a second.
std::vector<float> MakeHit() {
  const double len = 0.06;
  std::vector<float> x = Silence(len);
  Rng rng;
  RngSeed(&rng, 0x417u);
  Svf bp;
  SvfReset(&bp);
  SvfTune(&bp, 4000.0, 1.5);
  double phase = 0.0;
  for (size_t i = 0; i < x.size(); ++i) {
    double t = (double)i / kRate;
    double f = 1350.0 + 600.0 * std::exp(-t / 0.012);
    phase = PhaseWrap(phase + f / kRate);
    double tone = std::sin(kTwoPi * phase) + 0.2 * std::sin(kTwoPi * 2.0 * phase);
    double click = SvfRun(&bp, RngNoise(&rng)).bp * std::exp(-t / 0.003);
    double env = (t < 0.0008 ? t / 0.0008 : std::exp(-(t - 0.0008) / 0.014));
    x[i] = (float)(tone * env + 0.6 * click);
  }
  return x;
}

// Menu cursor: a crisp two-step upward blip.
std::vector<float> MakeSelect() {
  const double len = 0.09;
  std::vector<float> x = Silence(len);
  Svf lp;
  SvfReset(&lp);
  SvfTune(&lp, 5000.0, 0.8);
  double phase = 0.0;
  for (size_t i = 0; i < x.size(); ++i) {
    double t = (double)i / kRate;
    double f = t < 0.032 ? 1318.51 : 1760.0;
    double dt = f / kRate;
    phase = PhaseWrap(phase + dt);
    double v = 0.6 * OscPulse(phase, dt, 0.25) + 0.5 * std::sin(kTwoPi * phase);
    x[i] = (float)(SvfRun(&lp, v).lp * BlastEnvelope(t, len, 0.001, 0.04));
  }
  return x;
}

}  // namespace

// The effects in the order of the game's effect ids.
const EffectDef g_EffectDefs[] = {
    {"attack.wav", MakeAttack, 0.0},   {"damage.wav", MakeDamage, 0.0},
    {"bom1.wav", MakeBom1, 0.0},       {"bom2.wav", MakeBom2, 0.0},
    {"bom3.wav", MakeBom3, 0.5},       {"boss_dead.wav", MakeBossDead, 1.0},
    {"defence.wav", MakeDefence, 0.0}, {"hit.wav", MakeHit, -1.5},
    {"select.wav", MakeSelect, -0.5},
};
const int g_EffectCount = (int)(sizeof(g_EffectDefs) / sizeof(g_EffectDefs[0]));

// Removes DC, brings the loudness to the common level, rounds off peaks that
// would pass -1 dBFS and gives both ends a short fade so nothing clicks.
void FinishEffect(std::vector<float>* x, double loudness_db) {
  size_t n = x->size();
  if (n == 0) return;
  // Gentle high-pass at 20 Hz takes out any slow offset from the thumps.
  double hp_a = std::exp(-kTwoPi * 20.0 / kRate);
  double prev_in = 0.0;
  double prev_out = 0.0;
  for (size_t i = 0; i < n; ++i) {
    double in = (*x)[i];
    double out = hp_a * (prev_out + in - prev_in);
    prev_in = in;
    prev_out = out;
    (*x)[i] = (float)out;
  }
  double rms = ShortTermRms(*x);
  double gain = rms > 0.0 ? DbToGain(kEffectLevelDb + loudness_db) / rms : 1.0;
  // Soft knee above 0.6: transients are rounded instead of clipped.
  const double knee = 0.6;
  for (size_t i = 0; i < n; ++i) {
    double v = (*x)[i] * gain;
    double a = std::fabs(v);
    if (a > knee) {
      double over = (a - knee) / (1.0 - knee);
      a = knee + (1.0 - knee) * std::tanh(over);
      v = v < 0.0 ? -a : a;
    }
    (*x)[i] = (float)v;
  }
  double peak = PeakAbs(*x);
  if (peak > kEffectPeak) {
    double s = kEffectPeak / peak;
    for (size_t i = 0; i < n; ++i) (*x)[i] = (float)((*x)[i] * s);
  }
  double mean = 0.0;
  for (size_t i = 0; i < n; ++i) mean += (*x)[i];
  mean /= (double)n;
  for (size_t i = 0; i < n; ++i) (*x)[i] = (float)((*x)[i] - mean);
  size_t fade_in = kRate / 1000;
  size_t fade_out = kRate / 200;
  if (fade_in * 2 > n) fade_in = n / 2;
  if (fade_out * 2 > n) fade_out = n / 2;
  for (size_t i = 0; i < fade_in; ++i) (*x)[i] = (float)((*x)[i] * ((double)i / (double)fade_in));
  for (size_t i = 0; i < fade_out; ++i) {
    double w = (double)i / (double)fade_out;
    (*x)[n - 1 - i] = (float)((*x)[n - 1 - i] * w * w);
  }
}

// Makes every effect and writes it as <dir>/<file>.
int WriteEffects(const std::string& dir) {
  for (int i = 0; i < g_EffectCount; ++i) {
    std::vector<float> x = g_EffectDefs[i].make();
    FinishEffect(&x, g_EffectDefs[i].loudness_db);
    if (WriteWavMono16(dir + "/" + g_EffectDefs[i].file, x) != 0) return -1;
  }
  return 0;
}
