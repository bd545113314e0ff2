// Recorded games and their check: the same per-frame input from the same start
// must give the same game, frame for frame.
#include "headless/replay.h"

#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "act/object.h"
#include "act/playstate.h"
#include "frame/scene.h"
#include "headless/runner.h"
#include "platform/dconv.h"
#include "save/gameflag.h"

// Key events and the device input that holds each of them.
struct EventSource {
  int event;
  int key;     // SDLKey, or -1
  int button;  // joystick button, or -1
};
static const EventSource kEventSources[] = {
    {KEV_UP, SDLK_UP, -1},
    {KEV_LEFT, SDLK_LEFT, -1},
    {KEV_DOWN, SDLK_DOWN, -1},
    {KEV_RIGHT, SDLK_RIGHT, -1},
    {KEV_PAD9, -1, 9},
    {KEV_PAD8, -1, 8},
    {KEV_PAD5, -1, 5},
    {KEV_PAD4, -1, 4},
    {KEV_OK, SDLK_z, -1},
    {KEV_FOURTH, SDLK_v, -1},
    {KEV_THIRD, SDLK_c, -1},
    {KEV_CANCEL, SDLK_x, -1},
    {KEV_VOLUME_UP, SDLK_F2, -1},
    {KEV_VOLUME_DOWN, SDLK_F1, -1},
    {KEV_QUIT, SDLK_ESCAPE, -1},
};

void RawInputFromEvents(uint32_t mask, RawInput* in) {
  memset(in, 0, sizeof(*in));
  for (const EventSource& s : kEventSources) {
    if (!(mask & (1u << s.event))) continue;
    if (s.key >= 0) in->key[s.key] = 1;
    if (s.button >= 0) in->button[s.button] = 1;
  }
}

uint32_t HeldEventMask() {
  uint32_t mask = 0;
  for (int i = 0; i < KEY_EVENT_NUM; ++i)
    if (key_eventPress[i]) mask |= 1u << i;
  return mask;
}

// FNV-1a, 64 bits.
static void Mix(uint64_t* h, const void* data, size_t size) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < size; ++i) {
    *h ^= p[i];
    *h *= 1099511628211ull;
  }
}

uint64_t PlayStateDigest() {
  uint64_t h = 14695981039346656037ull;
  for (int i = 0; i < PLAY_STATE_NUM; ++i) Mix(&h, g_PlayState[i].addr, g_PlayState[i].size);
  // Around the play scene: the scene ids, the shake's offset, the switch the
  // game was recorded with and the generator.
  const int around[] = {g_scene,       g_scene_req,   disp_offset_x,
                        disp_offset_y, g_DebugMuteki, static_cast<int>(funcRandGetState())};
  Mix(&h, around, sizeof(around));
  Mix(&h, gameflag, sizeof(gameflag));
  return h;
}

// The settings of a fresh program on a machine without a settings file.
void ReplayStart(const Replay& r) {
  set_default_flags();
  SetSaveDate(SAVE_FIXED121, 50);  // as every start-up sets it
  SetSaveDate(SAVE_DIFFICULTY, r.difficulty);
  g_DebugMuteki = r.muteki;
  g_DebugDisp = 0;
  g_DebugKey = 0;
  g_DebugKeyStat = 0;
  g_intcnt = 0;
  funcRandSetState(r.rand_state);
  g_scene = SCENE_NONE;
  g_scene_req = SCENE_ACT;
}

// One frame of a replay run: the runner over a single frame with this mask.
struct OneFrame {
  uint32_t mask;
};
static void FrameInput(int, RawInput* in, void* user) {
  RawInputFromEvents(static_cast<OneFrame*>(user)->mask, in);
}
static int RunOneFrame(uint32_t mask) {
  OneFrame f = {mask};
  HeadlessRun run = {-1, 1, FrameInput, nullptr, &f};
  return RunHeadless(run);
}

// The game is over for the replay once the play scene asked to be left.
static bool PlayLeft() {
  return g_scene_req != SCENE_ACT || g_scene != SCENE_ACT;
}

static void FinalResult(Replay* r) {
  r->final_score = player[0].score;
  r->final_stats.clear();
  for (int slot = SAVE_HISCORE_EASY; slot <= SAVE_GAMEOVER; ++slot)
    r->final_stats.push_back(GetSaveDate(slot));
}

void ReplayRecord(Replay* r, int frames, ReplayPilot pilot, void* user, ReplayStop stop) {
  r->input.clear();
  r->checks.clear();
  ReplayStart(*r);
  for (int frame = 0; frame < frames; ++frame) {
    uint32_t mask = pilot(frame, user);
    r->input.push_back(mask);
    if (RunOneFrame(mask) == 0) break;
    bool left = (frame > 0 && PlayLeft()) || (stop && stop(frame, user));
    if ((frame + 1) % r->check_every == 0 || left) r->checks.push_back({frame, PlayStateDigest()});
    if (left) break;
  }
  FinalResult(r);
}

int ReplayVerify(const Replay& r, std::string* why) {
  ReplayStart(r);
  size_t next_check = 0;
  char text[256];
  for (int frame = 0; frame < static_cast<int>(r.input.size()); ++frame) {
    RunOneFrame(r.input[frame]);
    if (next_check < r.checks.size() && r.checks[next_check].first == frame) {
      uint64_t d = PlayStateDigest();
      if (d != r.checks[next_check].second) {
        snprintf(text, sizeof(text),
                 "digest differs at frame %d: %016" PRIx64 " instead of %016" PRIx64, frame, d,
                 r.checks[next_check].second);
        if (why) *why = text;
        return frame;
      }
      ++next_check;
    }
  }
  Replay now = r;
  FinalResult(&now);
  if (now.final_score != r.final_score || now.final_stats != r.final_stats) {
    snprintf(text, sizeof(text), "final result differs: score %d instead of %d", now.final_score,
             r.final_score);
    if (why) *why = text;
    return static_cast<int>(r.input.size());
  }
  return -1;
}

int ReplaySave(const Replay& r, const char* path) {
  std::string tmp = std::string(path) + ".tmp";
  FILE* f = fopen(tmp.c_str(), "w");
  if (!f) return -1;
  fprintf(f, "tessaroon-replay 1\n");
  fprintf(f, "note %s\n", r.note.c_str());
  fprintf(f, "difficulty %d\nmuteki %d\nrand %08" PRIx32 "\ncheck_every %d\n", r.difficulty,
          r.muteki, r.rand_state, r.check_every);
  // Held key events, run-length coded: count and mask per line.
  fprintf(f, "input %zu\n", r.input.size());
  for (size_t i = 0; i < r.input.size();) {
    size_t j = i;
    while (j < r.input.size() && r.input[j] == r.input[i]) ++j;
    fprintf(f, "%zu %05" PRIx32 "\n", j - i, r.input[i]);
    i = j;
  }
  fprintf(f, "checks %zu\n", r.checks.size());
  for (const auto& c : r.checks) fprintf(f, "%d %016" PRIx64 "\n", c.first, c.second);
  fprintf(f, "score %d\nstats", r.final_score);
  for (int s : r.final_stats) fprintf(f, " %d", s);
  fprintf(f, "\n");
  bool ok = fflush(f) == 0;
  ok = (fclose(f) == 0) && ok;
  if (!ok || rename(tmp.c_str(), path) != 0) {
    remove(tmp.c_str());
    return -1;
  }
  return 0;
}

int ReplayLoad(Replay* r, const char* path) {
  FILE* f = fopen(path, "r");
  if (!f) return -1;
  Replay out;
  char line[512];
  int ok = 1;
  unsigned version = 0;
  if (!fgets(line, sizeof(line), f) || sscanf(line, "tessaroon-replay %u", &version) != 1 ||
      version != 1)
    ok = 0;
  while (ok && fgets(line, sizeof(line), f)) {
    size_t n = 0;
    if (strncmp(line, "note ", 5) == 0) {
      out.note = line + 5;
      while (!out.note.empty() && (out.note.back() == '\n' || out.note.back() == '\r'))
        out.note.pop_back();
    } else if (sscanf(line, "difficulty %d", &out.difficulty) == 1) {
    } else if (sscanf(line, "muteki %d", &out.muteki) == 1) {
    } else if (sscanf(line, "rand %" SCNx32, &out.rand_state) == 1) {
    } else if (sscanf(line, "check_every %d", &out.check_every) == 1) {
    } else if (sscanf(line, "input %zu", &n) == 1) {
      while (out.input.size() < n && fgets(line, sizeof(line), f)) {
        size_t count = 0;
        uint32_t mask = 0;
        if (sscanf(line, "%zu %" SCNx32, &count, &mask) != 2 || count == 0 ||
            out.input.size() + count > n) {
          ok = 0;
          break;
        }
        out.input.insert(out.input.end(), count, mask);
      }
      if (out.input.size() != n) ok = 0;
    } else if (sscanf(line, "checks %zu", &n) == 1) {
      for (size_t i = 0; ok && i < n; ++i) {
        int frame = 0;
        uint64_t d = 0;
        if (!fgets(line, sizeof(line), f) || sscanf(line, "%d %" SCNx64, &frame, &d) != 2)
          ok = 0;
        else
          out.checks.push_back({frame, d});
      }
    } else if (sscanf(line, "score %d", &out.final_score) == 1) {
    } else if (strncmp(line, "stats", 5) == 0) {
      const char* p = line + 5;
      int v = 0, used = 0;
      while (sscanf(p, "%d%n", &v, &used) == 1) {
        out.final_stats.push_back(v);
        p += used;
      }
    }
  }
  fclose(f);
  if (!ok || out.check_every <= 0) return -1;
  *r = out;
  return 0;
}
