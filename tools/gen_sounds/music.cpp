// The music sequencer: reads a song's sections into notes, renders every note
// with its synth voice into a loop buffer (tails wrap round to the start),
// adds reverb and echo around the loop and levels the result.
#include "gen_sounds/music.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "gen_sounds/synth.h"

namespace {

enum Inst {
  I_LEAD,
  I_HARM,
  I_PAD,
  I_BASS,
  I_ARP,
  I_KICK,
  I_SNARE,
  I_HAT,
  I_OHAT,
  I_CRASH,
  I_TOM,
  I_COUNT
};

// How loud each instrument sits, where, and how much it feeds reverb and echo.
struct InstMix {
  double gain, pan, reverb, delay;
};
const InstMix kMix[I_COUNT] = {
    {0.30, 0.0, 0.22, 0.20},    // lead
    {0.17, -0.35, 0.30, 0.10},  // harmony
    {0.050, 0.0, 0.45, 0.0},    // pad (per chord tone)
    {0.34, 0.0, 0.0, 0.0},      // bass
    {0.12, 0.0, 0.20, 0.30},    // arpeggio
    {0.45, 0.0, 0.02, 0.0},     // kick
    {0.50, 0.05, 0.22, 0.0},    // snare
    {0.16, 0.28, 0.03, 0.0},    // closed hat
    {0.12, 0.28, 0.08, 0.0},    // open hat
    {0.13, -0.3, 0.20, 0.0},    // crash
    {0.40, 0.0, 0.15, 0.0},     // toms
};

// One note of one instrument, in samples from the start of the loop.
struct Note {
  int inst;
  long start;
  long gate;
  double midi;
  double vel;
  double pan;
  uint32_t seed;
};

// A chord: root pitch class and the intervals of its tones above the root.
struct Chord {
  int root;
  int tones[5];
  int count;
};

// Attack, decay to sustain, and an exponential release that reaches zero
// exactly at the end of the tail.
struct Adsr {
  double a, d, s, r;
};
double AdsrAt(const Adsr& e, double t, double gate, double tail) {
  double held = t < gate ? t : gate;
  double level = held < e.a ? held / e.a : e.s + (1.0 - e.s) * std::exp(-(held - e.a) / e.d);
  if (t < gate) return level;
  double u = t - gate;
  if (u >= tail) return 0.0;
  return level * std::exp(-u / e.r) * (1.0 - u / tail);
}

// Pitch class of a note letter with its accidentals; -1 if it is no note.
int ParsePitchClass(const char** p) {
  static const int base[7] = {9, 11, 0, 2, 4, 5, 7};  // A..G
  char c = **p;
  if (c < 'A' || c > 'G') return -1;
  int pc = base[c - 'A'];
  ++*p;
  while (**p == '#' || **p == 'b') {
    pc += **p == '#' ? 1 : -1;
    ++*p;
  }
  return (pc + 12) % 12;
}

// Reads a chord name such as "F#m", "Bb", "A7", "Esus4", "Cmaj7".
int ParseChord(const std::string& name, Chord* out) {
  const char* p = name.c_str();
  int root = ParsePitchClass(&p);
  if (root < 0) return -1;
  out->root = root;
  std::string q = p;
  static const struct {
    const char* name;
    int tones[5];
    int count;
  } kinds[] = {
      {"", {0, 4, 7}, 3},       {"m", {0, 3, 7}, 3},        {"7", {0, 4, 7, 10}, 4},
      {"m7", {0, 3, 7, 10}, 4}, {"maj7", {0, 4, 7, 11}, 4}, {"sus4", {0, 5, 7}, 3},
      {"sus2", {0, 2, 7}, 3},   {"5", {0, 7}, 2},
  };
  for (const auto& k : kinds) {
    if (q == k.name) {
      memcpy(out->tones, k.tones, sizeof(out->tones));
      out->count = k.count;
      return 0;
    }
  }
  return -1;
}

// True when two chords have the same root and tones (the pad holds through).
bool SameChord(const Chord& a, const Chord& b) {
  if (a.root != b.root || a.count != b.count) return false;
  for (int i = 0; i < a.count; ++i)
    if (a.tones[i] != b.tones[i]) return false;
  return true;
}

// True when a pitch class belongs to the chord.
bool ChordHasPitchClass(const Chord& c, int pc) {
  for (int i = 0; i < c.count; ++i)
    if ((c.root + c.tones[i]) % 12 == pc) return true;
  return false;
}

// Splits on a separator, trimming blanks around each piece.
std::vector<std::string> Split(const char* s, char sep) {
  std::vector<std::string> out;
  std::string cur;
  for (const char* p = s;; ++p) {
    if (*p == sep || *p == 0) {
      size_t a = cur.find_first_not_of(" \t\n");
      size_t b = cur.find_last_not_of(" \t\n");
      out.push_back(a == std::string::npos ? std::string() : cur.substr(a, b - a + 1));
      cur.clear();
      if (*p == 0) break;
    } else {
      cur += *p;
    }
  }
  return out;
}

// Splits on blanks, dropping empty pieces.
std::vector<std::string> Words(const std::string& s) {
  std::vector<std::string> out;
  std::string cur;
  for (char c : s + " ") {
    if (std::isspace((unsigned char)c)) {
      if (!cur.empty()) out.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  return out;
}

// Drum velocity of a pattern character; 0 for none.
double DrumVel(char c) {
  if (c == 'X') return 1.0;
  if (c == 'x') return 0.8;
  if (c == 'o') return 0.5;
  return 0.0;
}

// Everything the score turns into: notes and the chord under every step.
struct Score {
  std::vector<Note> notes;
  std::vector<Chord> chord_at;
  std::vector<int> pad_at;
  long step;
  long length;
};

// A noise seed per note, fixed by the note's place in the score.
uint32_t NoteSeed(size_t index) {
  return (uint32_t)(index * 2654435761u + 12345u);
}

// Appends a note starting at a step and lasting some steps (fractions allowed).
void AddNote(Score* sc, int inst, long step_index, double steps, double midi, double vel,
             double pan) {
  Note n;
  n.inst = inst;
  n.start = step_index * sc->step;
  n.gate = (long)(steps * (double)sc->step);
  n.midi = midi;
  n.vel = vel;
  n.pan = pan;
  n.seed = NoteSeed(sc->notes.size());
  sc->notes.push_back(n);
}

// Adds one bar of a drum pattern for an instrument.
void AddDrumBar(Score* sc, int inst, const char* pattern, long bar_step) {
  if (!pattern) return;
  for (int i = 0; i < 16 && pattern[i]; ++i) {
    double v = DrumVel(pattern[i]);
    if (v > 0.0) AddNote(sc, inst, bar_step + i, 1.0, 0.0, v, kMix[inst].pan);
  }
}

// Adds one bar of tom hits, high to low panned right to left.
void AddTomBar(Score* sc, const char* pattern, long bar_step) {
  if (!pattern) return;
  static const double pitch[3] = {57.0, 52.0, 47.0};
  static const double pan[3] = {0.3, 0.0, -0.3};
  for (int i = 0; i < 16 && pattern[i]; ++i) {
    int k = pattern[i] - '1';
    if (k >= 0 && k < 3) AddNote(sc, I_TOM, bar_step + i, 1.0, pitch[k], 0.9, pan[k]);
  }
}

// Root of the chord in the bass register (A#1..A2).
int BassRoot(const Chord& c) {
  int m = c.root + 36;
  return m > 45 ? m - 12 : m;
}

// Reads the melody of one bar; fills lead (and harmony) notes. -1 on a bad bar.
int AddMelodyBar(Score* sc, const std::string& bar, long bar_step, int harmony,
                 std::string* error) {
  int pos = 0;
  for (const std::string& w : Words(bar)) {
    size_t slash = w.find('/');
    if (slash == std::string::npos) {
      *error = "note without length: " + w;
      return -1;
    }
    int len = atoi(w.c_str() + slash + 1);
    if (len <= 0) {
      *error = "bad length: " + w;
      return -1;
    }
    if (w[0] != 'r') {
      // The octave goes with the letter, so B#4 is C5 and Cb5 is B4.
      static const int base[7] = {9, 11, 0, 2, 4, 5, 7};
      const char* p = w.c_str();
      if (*p < 'A' || *p > 'G') {
        *error = "bad note: " + w;
        return -1;
      }
      int natural = base[*p - 'A'];
      ++p;
      while (*p == '#' || *p == 'b') natural += (*p++ == '#') ? 1 : -1;
      if (!std::isdigit((unsigned char)*p)) {
        *error = "bad note: " + w;
        return -1;
      }
      int octave = *p - '0';
      int midi = (octave + 1) * 12 + natural;
      long at = bar_step + pos;
      double vel = pos % 4 == 0 ? 1.0 : 0.85;
      double steps = len - 0.15;
      AddNote(sc, I_LEAD, at, steps, midi, vel, kMix[I_LEAD].pan);
      if (harmony) {
        const Chord& c = sc->chord_at[at];
        int h = midi - 3;
        while (h > midi - 12 && !ChordHasPitchClass(c, h % 12)) --h;
        AddNote(sc, I_HARM, at, steps, h, vel, kMix[I_HARM].pan);
      }
    }
    pos += len;
  }
  if (pos != 16) {
    *error = "bar is " + std::to_string(pos) + " steps: " + bar;
    return -1;
  }
  return 0;
}

// Turns the whole song into notes. -1 with a message on a malformed score.
int BuildScore(const SongDef& song, Score* sc, std::string* error) {
  sc->step = SongStepSamples(song);
  long total_steps = (long)SongBars(song) * 16;
  sc->length = total_steps * sc->step;
  sc->chord_at.assign(total_steps, Chord{0, {0, 4, 7}, 3});
  sc->pad_at.assign(total_steps, 0);
  long bar_index = 0;
  for (int si = 0; si < song.section_count; ++si) {
    const Section& s = song.sections[si];
    std::vector<std::string> chords = Split(s.chords, '|');
    std::vector<std::string> melody = Split(s.melody, '|');
    if ((int)chords.size() != s.bars || (int)melody.size() != s.bars) {
      *error = "section " + std::to_string(si) + ": bar count mismatch";
      return -1;
    }
    for (int b = 0; b < s.bars; ++b, ++bar_index) {
      long bar_step = bar_index * 16;
      std::vector<std::string> names = Words(chords[b]);
      if (names.empty() || 16 % (int)names.size() != 0) {
        *error = "bad chord bar: " + chords[b];
        return -1;
      }
      int span = 16 / (int)names.size();
      for (size_t k = 0; k < names.size(); ++k) {
        Chord c;
        if (ParseChord(names[k], &c) != 0) {
          *error = "bad chord: " + names[k];
          return -1;
        }
        for (int i = 0; i < span; ++i) {
          sc->chord_at[bar_step + (long)k * span + i] = c;
          sc->pad_at[bar_step + (long)k * span + i] = s.pad;
        }
      }
      if (AddMelodyBar(sc, melody[b], bar_step, s.harmony, error) != 0) {
        *error = "section " + std::to_string(si) + " bar " + std::to_string(b) + ": " + *error;
        return -1;
      }
      bool last = b == s.bars - 1;
      Groove g = s.groove;
      if (last) {
        if (s.fill.kick) g.kick = s.fill.kick;
        if (s.fill.snare) g.snare = s.fill.snare;
        if (s.fill.hat) g.hat = s.fill.hat;
        if (s.fill.ohat) g.ohat = s.fill.ohat;
        if (s.fill.tom) g.tom = s.fill.tom;
      }
      if (b == 0 && s.crash) AddNote(sc, I_CRASH, bar_step, 1.0, 0.0, 1.0, kMix[I_CRASH].pan);
      AddDrumBar(sc, I_KICK, g.kick, bar_step);
      AddDrumBar(sc, I_SNARE, g.snare, bar_step);
      AddDrumBar(sc, I_HAT, g.hat, bar_step);
      AddDrumBar(sc, I_OHAT, g.ohat, bar_step);
      AddTomBar(sc, g.tom, bar_step);
      // Bass: each note holds over the '-' that follow it.
      for (int i = 0; s.bass && i < 16 && s.bass[i]; ++i) {
        char c = s.bass[i];
        int offset = c == 'O' ? 12 : c == 'F' ? 7 : 0;
        if (c != 'R' && c != 'r' && c != 'O' && c != 'F') continue;
        int len = 1;
        while (i + len < 16 && s.bass[i + len] == '-') ++len;
        const Chord& ch = sc->chord_at[bar_step + i];
        AddNote(sc, I_BASS, bar_step + i, len - 0.1, BassRoot(ch) + offset, c == 'r' ? 0.6 : 1.0,
                0.0);
      }
      // Arpeggio: chord tones upwards from a root kept in G3..G#4, panned alternately.
      for (int i = 0; s.arp && i < 16 && s.arp[i]; ++i) {
        if (!std::isdigit((unsigned char)s.arp[i])) continue;
        int d = s.arp[i] - '0';
        const Chord& ch = sc->chord_at[bar_step + i];
        int base = ch.root + 60;
        if (base > 68) base -= 12;
        if (base < 57) base += 12;
        int midi = base + ch.tones[d % ch.count] + 12 * (d / ch.count);
        double vel = i % 4 == 0 ? 1.0 : 0.75;
        AddNote(sc, I_ARP, bar_step + i, 0.9, midi, vel, (i & 1) ? 0.45 : -0.45);
      }
    }
  }
  // Pad: one long note per chord tone for every run of the same chord.
  for (long i = 0; i < total_steps;) {
    long j = i + 1;
    while (j < total_steps && sc->pad_at[j] == sc->pad_at[i] &&
           SameChord(sc->chord_at[j], sc->chord_at[i]))
      ++j;
    if (sc->pad_at[i]) {
      const Chord& c = sc->chord_at[i];
      for (int k = 0; k < c.count; ++k) {
        int pc = (c.root + c.tones[k]) % 12;
        int midi = 55 + ((pc - 55 % 12) + 12) % 12;  // G3..F#4
        double pan = (k % 3 - 1) * 0.5;
        AddNote(sc, I_PAD, i, (double)(j - i) - 0.1, midi, 1.0, pan);
      }
    }
    i = j;
  }
  return 0;
}

// The four places a voice goes: the two sides, the room and the echo.
struct Buses {
  std::vector<float> left, right, reverb, echo;
};

// Adds a rendered mono voice into the loop at its start, wrapping at the end.
// With a kick dip curve and a depth the voice ducks under every kick, which
// makes the groove pump.
void MixInto(Buses* b, long start, const std::vector<float>& v, const double gain[4],
             const float* dip, float depth) {
  size_t n = b->left.size();
  size_t at = (size_t)start % n;
  const float g0 = (float)gain[0], g1 = (float)gain[1], g2 = (float)gain[2], g3 = (float)gain[3];
  const bool sends = g2 != 0.0f || g3 != 0.0f;
  const float* src = v.data();
  size_t left = v.size();
  while (left > 0) {
    size_t run = left < n - at ? left : n - at;
    float* __restrict l = b->left.data() + at;
    float* __restrict r = b->right.data() + at;
    float* __restrict rv = b->reverb.data() + at;
    float* __restrict ec = b->echo.data() + at;
    const float* __restrict d = dip ? dip + at : nullptr;
    for (size_t i = 0; i < run; ++i) {
      float x = d ? src[i] * (1.0f - depth * d[i]) : src[i];
      l[i] += x * g0;
      r[i] += x * g1;
      if (sends) {
        rv[i] += x * g2;
        ec[i] += x * g3;
      }
    }
    src += run;
    left -= run;
    at = 0;
  }
}

// How far the groove dips after each kick (0 none, 1 full), recovering
// within a seventh of a second.
std::vector<float> KickDip(const Score& sc) {
  size_t n = (size_t)sc.length;
  std::vector<float> dip(n, 0.0f);
  const size_t len = kRate / 7;
  for (const Note& note : sc.notes) {
    if (note.inst != I_KICK) continue;
    size_t at = (size_t)note.start % n;
    for (size_t i = 0; i < len; ++i) {
      double u = 1.0 - (double)i / (double)len;
      // A 2 ms slope into the dip keeps the pad from clicking.
      double in = i < 88 ? (double)i / 88.0 : 1.0;
      float g = (float)(note.vel * u * u * in);
      if (g > dip[at]) dip[at] = g;
      if (++at == n) at = 0;
    }
  }
  return dip;
}

// Vibrato that sets in after the note has sounded for a moment.
double Vibrato(double t, double delay, double depth, double rate) {
  if (t < delay) return 0.0;
  double ramp = (t - delay) / 0.25;
  if (ramp > 1.0) ramp = 1.0;
  return depth * ramp * std::sin(kTwoPi * rate * (t - delay));
}

// Envelopes, filter sweeps and vibrato move at this control rate (samples).
constexpr int kCtl = 16;

// Lead voices, the three patches of the three pieces.
void RenderLead(const Note& n, int patch, std::vector<float>* out) {
  Adsr env = {0.008, 0.25, 0.75, 0.09};
  double vib_depth = 0.2, vib_rate = 5.2, cut_base = 800.0, cut_env = 2600.0, cut_tau = 0.3,
         q = 0.9;
  if (patch == LEAD_SQUARE) {
    env = {0.003, 0.15, 0.65, 0.07};
    vib_depth = 0.15, vib_rate = 6.0, cut_base = 1100.0, cut_env = 3800.0, cut_tau = 0.15, q = 1.1;
  } else if (patch == LEAD_BRIGHT_SAW) {
    env = {0.004, 0.2, 0.7, 0.08};
    vib_depth = 0.2, vib_rate = 5.8, cut_base = 1300.0, cut_env = 4500.0, cut_tau = 0.2, q = 1.5;
  }
  double gate = (double)n.gate / kRate;
  double tail = env.r * 4.0;
  size_t len = (size_t)((gate + tail) * kRate);
  out->resize(len);  // every sample is written below
  Svf lp;
  SvfReset(&lp);
  double p[3] = {0.0, 0.33, 0.67};
  static const double detune[3] = {1.0, 1.0035, 0.9965};
  int voices = patch == LEAD_BRIGHT_SAW ? 3 : 2;
  double f0 = MidiToHz(n.midi);
  double sub = 0.0;
  Ramp amp = {0.0, 0.0};
  double dt[3] = {0.0, 0.0, 0.0};
  for (size_t i = 0; i < len; ++i) {
    if (i % kCtl == 0) {
      double t = (double)i / kRate;
      double f = f0 * std::pow(2.0, Vibrato(t, 0.15, vib_depth, vib_rate) / 12.0);
      for (int k = 0; k < 3; ++k) dt[k] = f * detune[k] / kRate;
      SvfTune(&lp, cut_base + f0 * 1.5 + cut_env * n.vel * std::exp(-t / cut_tau), q);
      RampTo(&amp, AdsrAt(env, t + (double)kCtl / kRate, gate, tail) * n.vel, kCtl);
    }
    double v = 0.0;
    for (int k = 0; k < voices; ++k) {
      p[k] = PhaseWrap(p[k] + dt[k]);
      if (patch == LEAD_SQUARE)
        v += 0.5 * OscPulse(p[k], dt[k], k == 0 ? 0.5 : 0.3);
      else
        v += (patch == LEAD_BRIGHT_SAW ? 0.4 : 0.5) * OscSaw(p[k], dt[k]);
    }
    if (patch == LEAD_WARM_SAW) {
      // A soft square an octave down gives the warm lead its body.
      sub = PhaseWrap(sub + dt[0] * 0.5);
      v += 0.25 * OscPulse(sub, dt[0] * 0.5, 0.5);
    }
    (*out)[i] = (float)(SvfRun(&lp, v).lp * RampNext(&amp));
  }
}

// Pad: two slowly drifting detuned saws under a soft low-pass.
void RenderPad(const Note& n, std::vector<float>* out) {
  Adsr env = {0.12, 0.6, 0.8, 0.2};
  double gate = (double)n.gate / kRate;
  double tail = env.r * 4.0;
  size_t len = (size_t)((gate + tail) * kRate);
  out->resize(len);  // every sample is written below
  Rng rng;
  RngSeed(&rng, n.seed);
  double p[2];
  for (double& ph : p) ph = (RngNoise(&rng) + 1.0) * 0.4999;
  double lfo = (RngNoise(&rng) + 1.0) * kPi;
  static const double detune[2] = {0.9955, 1.0045};
  double dt[2];
  double f0 = MidiToHz(n.midi);
  for (int k = 0; k < 2; ++k) dt[k] = f0 * detune[k] / kRate;
  Svf lp;
  SvfReset(&lp);
  Ramp amp = {0.0, 0.0};
  for (size_t i = 0; i < len; ++i) {
    if (i % kCtl == 0) {
      double t = (double)i / kRate;
      if (i % (kCtl * 4) == 0)
        SvfTune(&lp, 1100.0 + 450.0 * std::sin(kTwoPi * 0.15 * t + lfo), 0.7);
      RampTo(&amp, AdsrAt(env, t + (double)kCtl / kRate, gate, tail), kCtl);
    }
    p[0] = PhaseWrap(p[0] + dt[0]);
    p[1] = PhaseWrap(p[1] + dt[1]);
    double v = 1.2 * (OscSaw(p[0], dt[0]) + OscSaw(p[1], dt[1]));
    (*out)[i] = (float)(SvfRun(&lp, v).lp * RampNext(&amp));
  }
}

// Bass: saw over a sine of the same pitch with a plucked filter, lightly driven.
void RenderBass(const Note& n, std::vector<float>* out) {
  Adsr env = {0.003, 0.2, 0.55, 0.02};
  double gate = (double)n.gate / kRate;
  double tail = env.r * 4.0;
  size_t len = (size_t)((gate + tail) * kRate);
  out->resize(len);  // every sample is written below
  Svf lp;
  SvfReset(&lp);
  double p = 0.0;
  double f0 = MidiToHz(n.midi);
  double dt = f0 / kRate;
  // The sine turns by a fixed rotation each sample.
  double c = std::cos(kTwoPi * dt), s = std::sin(kTwoPi * dt);
  double sx = 1.0, sy = 0.0;
  Ramp amp = {0.0, 0.0};
  for (size_t i = 0; i < len; ++i) {
    if (i % kCtl == 0) {
      double t = (double)i / kRate;
      SvfTune(&lp, 180.0 + f0 * 2.0 + 1600.0 * n.vel * std::exp(-t / 0.06), 1.2);
      RampTo(&amp, AdsrAt(env, t + (double)kCtl / kRate, gate, tail) * n.vel, kCtl);
    }
    p = PhaseWrap(p + dt);
    double nx = sx * c - sy * s;
    sy = sx * s + sy * c;
    sx = nx;
    double v = SvfRun(&lp, 0.7 * OscSaw(p, dt)).lp + 0.8 * sy;
    (*out)[i] = (float)(SoftClip(1.5 * v) * RampNext(&amp));
  }
}

// Arpeggio: short plucked pulse.
void RenderArp(const Note& n, std::vector<float>* out) {
  Adsr env = {0.002, 0.09, 0.0, 0.03};
  double gate = (double)n.gate / kRate;
  double tail = env.r * 4.0;
  size_t len = (size_t)((gate + tail) * kRate);
  out->resize(len);  // every sample is written below
  Svf lp;
  SvfReset(&lp);
  double p1 = 0.0, p2 = 0.5;
  double f0 = MidiToHz(n.midi);
  double dt1 = f0 / kRate, dt2 = f0 * 1.003 / kRate;
  Ramp amp = {0.0, 0.0};
  for (size_t i = 0; i < len; ++i) {
    if (i % kCtl == 0) {
      double t = (double)i / kRate;
      SvfTune(&lp, 900.0 + 3500.0 * n.vel * std::exp(-t / 0.05), 1.0);
      RampTo(&amp, AdsrAt(env, t + (double)kCtl / kRate, gate, tail) * n.vel, kCtl);
    }
    p1 = PhaseWrap(p1 + dt1);
    p2 = PhaseWrap(p2 + dt2);
    double v = 0.6 * OscPulse(p1, dt1, 0.3) + 0.4 * OscSaw(p2, dt2);
    (*out)[i] = (float)(SvfRun(&lp, v).lp * RampNext(&amp));
  }
}

// Fades the last few milliseconds of a drum hit to zero.
double EndFade(size_t i, size_t len) {
  const size_t fade = kRate / 200;
  size_t left = len - i;
  return left < fade ? (double)left / (double)fade : 1.0;
}

// Short linear attack so no drum starts with a step.
double Attack(size_t i, double seconds) {
  double a = (double)i / (seconds * kRate);
  return a < 1.0 ? a : 1.0;
}

// Kick: sine swept down fast with a short click, softly saturated.
void RenderKick(const Note& n, std::vector<float>* out) {
  const size_t len = (size_t)(0.4 * kRate);
  out->resize(len);  // every sample is written below
  Rng rng;
  RngSeed(&rng, n.seed);
  Svf lp;
  SvfReset(&lp);
  SvfTune(&lp, 3000.0, 0.7);
  double p = 0.0;
  Decay sweep = DecayStart(0.03), body = DecayStart(0.2), click = DecayStart(0.003);
  for (size_t i = 0; i < len; ++i) {
    double f = 46.0 + 115.0 * DecayNext(&sweep);
    p = PhaseWrap(p + f / kRate);
    double v = FastSinTurn(p) * DecayNext(&body);
    v += SvfRun(&lp, RngNoise(&rng)).lp * DecayNext(&click) * 0.5;
    (*out)[i] = (float)(SoftClip(1.6 * v) * Attack(i, 0.0008) * EndFade(i, len) * n.vel);
  }
}

// Snare: two decaying tones and a band of bright noise.
void RenderSnare(const Note& n, std::vector<float>* out) {
  const size_t len = (size_t)(0.3 * kRate);
  out->resize(len);  // every sample is written below
  Rng rng;
  RngSeed(&rng, n.seed);
  Svf hp, lp;
  SvfReset(&hp);
  SvfTune(&hp, 1400.0, 0.7);
  SvfReset(&lp);
  SvfTune(&lp, 9000.0, 0.7);
  Decay d1 = DecayStart(0.05), d2 = DecayStart(0.03), dn = DecayStart(0.085);
  double p1 = 0.0, p2 = 0.0;
  for (size_t i = 0; i < len; ++i) {
    p1 = PhaseWrap(p1 + 185.0 / kRate);
    p2 = PhaseWrap(p2 + 330.0 / kRate);
    double tone = 0.55 * FastSinTurn(p1) * DecayNext(&d1) + 0.25 * FastSinTurn(p2) * DecayNext(&d2);
    double noise = SvfRun(&lp, SvfRun(&hp, RngNoise(&rng)).hp).lp * DecayNext(&dn);
    (*out)[i] = (float)((tone + 0.8 * noise) * Attack(i, 0.0008) * EndFade(i, len) * n.vel);
  }
}

// Cymbals: six square partials at odd ratios plus noise, high-passed.
void RenderMetal(const Note& n, double seconds, double decay, double cutoff,
                 std::vector<float>* out) {
  static const double partial[6] = {205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  const size_t len = (size_t)(seconds * kRate);
  out->resize(len);  // every sample is written below
  Rng rng;
  RngSeed(&rng, n.seed);
  Svf hp1, hp2;
  SvfReset(&hp1);
  SvfReset(&hp2);
  SvfTune(&hp1, cutoff, 0.8);
  SvfTune(&hp2, cutoff, 0.8);
  double p[6] = {0.0, 0.1, 0.2, 0.3, 0.4, 0.5};
  Decay d = DecayStart(decay);
  // A little variation from hit to hit keeps a long run of hats from sounding stamped.
  double vel = n.vel * (0.9 + 0.1 * RngNoise(&rng));
  for (size_t i = 0; i < len; ++i) {
    double v = 0.0;
    for (int k = 0; k < 6; ++k) {
      p[k] = PhaseWrap(p[k] + partial[k] * 2.0 / kRate);
      v += p[k] < 0.5 ? 1.0 : -1.0;
    }
    v = v * 0.12 + RngNoise(&rng) * 0.6;
    v = SvfRun(&hp2, SvfRun(&hp1, v).hp).hp;
    (*out)[i] = (float)(v * DecayNext(&d) * Attack(i, 0.0005) * EndFade(i, len) * vel);
  }
}

// Tom: a sine that drops a little in pitch, with a touch of noise.
void RenderTom(const Note& n, std::vector<float>* out) {
  const size_t len = (size_t)(0.45 * kRate);
  out->resize(len);  // every sample is written below
  Rng rng;
  RngSeed(&rng, n.seed);
  double f0 = MidiToHz(n.midi);
  double p = 0.0;
  Decay sweep = DecayStart(0.04), body = DecayStart(0.18), hit = DecayStart(0.015);
  for (size_t i = 0; i < len; ++i) {
    p = PhaseWrap(p + f0 * (1.0 + 0.6 * DecayNext(&sweep)) / kRate);
    double v = FastSinTurn(p) * DecayNext(&body) + 0.15 * RngNoise(&rng) * DecayNext(&hit);
    (*out)[i] = (float)(SoftClip(1.3 * v) * Attack(i, 0.0008) * EndFade(i, len) * n.vel);
  }
}

// Renders one note with its instrument's voice into a mono buffer.
void RenderNote(const Note& n, int lead_patch, std::vector<float>* out) {
  switch (n.inst) {
    case I_LEAD:
    case I_HARM:
      RenderLead(n, lead_patch, out);
      break;
    case I_PAD:
      RenderPad(n, out);
      break;
    case I_BASS:
      RenderBass(n, out);
      break;
    case I_ARP:
      RenderArp(n, out);
      break;
    case I_KICK:
      RenderKick(n, out);
      break;
    case I_SNARE:
      RenderSnare(n, out);
      break;
    case I_HAT:
      RenderMetal(n, 0.09, 0.02, 7000.0, out);
      break;
    case I_OHAT:
      RenderMetal(n, 0.4, 0.12, 6500.0, out);
      break;
    case I_CRASH:
      RenderMetal(n, 2.2, 0.55, 4000.0, out);
      break;
    default:
      RenderTom(n, out);
      break;
  }
}

// Freeverb-style room: eight damped combs shared by both sides, then four
// all-passes per side that set the sides apart. The loop's last seconds run
// through first, so the room already rings with the end of the piece when
// its start goes through: the reverb wraps round like the notes do.
struct Comb {
  std::vector<float> buf;
  size_t pos;
  float store;
};
struct Allpass {
  std::vector<float> buf;
  size_t pos;
};
constexpr size_t kWarmUp = 4 * kRate;

struct Room {
  Comb comb[8];
  Allpass ap[2][4];
};

// Empties the room; the right side's all-passes are a little longer.
void RoomInit(Room* r) {
  static const int comb_len[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  static const int ap_len[4] = {556, 441, 341, 225};
  for (int k = 0; k < 8; ++k) r->comb[k] = {std::vector<float>(comb_len[k], 0.0f), 0, 0.0f};
  for (int s = 0; s < 2; ++s)
    for (int k = 0; k < 4; ++k) r->ap[s][k] = {std::vector<float>(ap_len[k] + 23 * s, 0.0f), 0};
}

// One sample through the room.
void RoomRun(Room* r, float in, float* left, float* right) {
  const float feedback = 0.83f, damp = 0.25f;
  float sum = 0.0f;
  for (Comb& c : r->comb) {
    float y = c.buf[c.pos];
    c.store = y * (1.0f - damp) + c.store * damp;
    c.buf[c.pos] = in + c.store * feedback;
    if (++c.pos == c.buf.size()) c.pos = 0;
    sum += y;
  }
  for (int s = 0; s < 2; ++s) {
    float out = sum;
    for (Allpass& a : r->ap[s]) {
      float b = a.buf[a.pos];
      a.buf[a.pos] = out + b * 0.5f;
      out = b - out;
      if (++a.pos == a.buf.size()) a.pos = 0;
    }
    *(s == 0 ? left : right) = out;
  }
}

// Runs the room send round the loop and adds the room to both sides.
void ReverbLoop(const std::vector<float>& send, double wet, std::vector<float>* left,
                std::vector<float>* right) {
  size_t n = send.size();
  size_t warm = kWarmUp < n ? kWarmUp : n;
  Room room;
  RoomInit(&room);
  float w = (float)wet;
  for (size_t k = 0; k < warm + n; ++k) {
    size_t i = k < warm ? n - warm + k : k - warm;
    float l, r;
    RoomRun(&room, send[i] * 0.015f, &l, &r);
    if (k >= warm) {
      (*left)[i] += l * w;
      (*right)[i] += r * w;
    }
  }
}

// Echo: dotted-eighth repeats on the left, quarter repeats on the right, each
// repeat darker. The delay line is primed with the loop's end like the room.
void EchoLoop(const std::vector<float>& send, long step, double wet, std::vector<float>* left,
              std::vector<float>* right) {
  size_t n = send.size();
  size_t warm = kWarmUp < n ? kWarmUp : n;
  const size_t delay[2] = {(size_t)(3 * step), (size_t)(4 * step)};
  const double feedback = 0.35;
  for (int s = 0; s < 2; ++s) {
    size_t d = delay[s];
    std::vector<float> line(d, 0.0f);
    size_t pos = 0;
    OnePole tone = {0.0, 0.0};
    OnePoleTune(&tone, 3500.0);
    std::vector<float>& out = s == 0 ? *left : *right;
    for (size_t k = 0; k < warm + n; ++k) {
      size_t i = k < warm ? n - warm + k : k - warm;
      double y = line[pos];
      line[pos] = (float)OnePoleRun(&tone, send[i] + feedback * y);
      if (++pos == d) pos = 0;
      if (k >= warm) out[i] += (float)(y * wet);
    }
  }
}

}  // namespace

// Samples per sixteenth step, rounded so every bar has the same whole length.
int SongStepSamples(const SongDef& song) {
  return (int)std::lround(kRate * 60.0 / (song.bpm * 4.0));
}

// Bars in the whole song.
int SongBars(const SongDef& song) {
  int bars = 0;
  for (int i = 0; i < song.section_count; ++i) bars += song.sections[i].bars;
  return bars;
}

// Score to notes, notes to voices, voices into the loop, then room, echo and level.
int RenderSong(const SongDef& song, std::vector<float>* left, std::vector<float>* right,
               std::string* error) {
  Score sc;
  if (BuildScore(song, &sc, error) != 0) return -1;
  size_t n = (size_t)sc.length;
  Buses bus;
  bus.left.assign(n, 0.0f);
  bus.right.assign(n, 0.0f);
  bus.reverb.assign(n, 0.0f);
  bus.echo.assign(n, 0.0f);
  std::vector<float> dip = KickDip(sc);
  std::vector<float> voice;
  for (const Note& note : sc.notes) {
    RenderNote(note, song.lead_patch, &voice);
    const InstMix& m = kMix[note.inst];
    double angle = (note.pan + 1.0) * kPi * 0.25;
    double g = m.gain * std::sqrt(2.0);
    double gains[4] = {g * std::cos(angle), g * std::sin(angle), m.gain * m.reverb,
                       m.gain * m.delay};
    float depth = note.inst == I_PAD ? 0.45f : note.inst == I_BASS ? 0.25f : 0.0f;
    MixInto(&bus, note.start, voice, gains, depth > 0.0f ? dip.data() : nullptr, depth);
  }
  ReverbLoop(bus.reverb, 3.0, &bus.left, &bus.right);
  EchoLoop(bus.echo, sc.step, 1.0, &bus.left, &bus.right);
  left->swap(bus.left);
  right->swap(bus.right);
  // Level: bring the loudness to a common figure, round off the few peaks
  // that would pass the knee, then keep the top under -1.4 dBFS.
  double sum = 0.0;
  for (size_t i = 0; i < n; ++i)
    sum += (double)(*left)[i] * (*left)[i] + (double)(*right)[i] * (*right)[i];
  double rms = std::sqrt(sum / (2.0 * (double)n));
  double gain = rms > 0.0 ? DbToGain(-16.5) / rms : 1.0;
  const double knee = 0.6;
  double peak = 0.0;
  for (std::vector<float>* ch : {left, right}) {
    for (float& s : *ch) {
      double v = s * gain;
      double a = std::fabs(v);
      if (a > knee) {
        a = knee + (1.0 - knee) * std::tanh((a - knee) / (1.0 - knee));
        v = v < 0.0 ? -a : a;
      }
      s = (float)v;
      peak = a > peak ? a : peak;
    }
  }
  if (peak > 0.85) {
    double s = 0.85 / peak;
    for (std::vector<float>* ch : {left, right})
      for (float& v : *ch) v = (float)(v * s);
  }
  return 0;
}
