// The recorder of the player's games. One frame costs a mask appended to a
// reserved buffer and, every 60 frames, a digest of the play state.
#include "replay/record.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "frame/focus.h"
#include "frame/setscene.h"
#include "platform/function.h"
#include "platform/maths.h"
#include "platform/notice.h"
#include "replay/digest.h"
#include "save/savedir.h"

static Replay s_rec;
static char s_folder[256];
static int s_on;
static int s_recording;
static int s_kept;             // s_rec holds a finished game
static int s_write_next;       // the finished game's files are written after the next frame
static uint32_t s_last_mask;   // the keys of the frame before
static uint32_t s_focus_next;  // a loss of focus the next frame's play scene finds

static const char* const kBestNames[] = {"best-easy.rpl", "best-normal.rpl", "best-hard.rpl",
                                         "best-endress.rpl"};

const char* ReplayBestName(int difficulty) {
  return difficulty >= 0 && difficulty <= 3 ? kBestNames[difficulty] : "best.rpl";
}

void ReplayKeepGames(const char* folder) {
  s_on = folder != nullptr;
  s_recording = 0;
  s_write_next = 0;
  if (!s_on) return;
  snprintf(s_folder, sizeof(s_folder), "%s", folder);
  s_rec.input.reserve(REPLAY_FRAMES_MAX);
  s_rec.checks.reserve(REPLAY_FRAMES_MAX / 60 + 2);
  s_rec.settings.reserve(GAMEFLAG_NUM);
  s_rec.final_stats.reserve(REPLAY_STATS);
  s_rec.version.reserve(REPLAY_VERSION_BYTES);
  s_rec.note.reserve(REPLAY_NOTE_MAX);
}

void ReplayPlayEntered() {
  // The debug speed keys change the pace of the loop outside the input a
  // replay holds; such games are not kept.
  if (!s_on || s_recording || g_DebugKey != 0) return;
  s_recording = 1;
  s_kept = 0;
  s_rec.version = ReplayGameVersion();
  s_rec.played_at = static_cast<int64_t>(time(nullptr));
  s_rec.difficulty = GetSaveDate(SAVE_DIFFICULTY);
  s_rec.muteki = g_DebugMuteki ? 1 : 0;
  s_rec.rand_state = funcRandGetState();
  s_rec.held_before = s_last_mask & ((1u << KEY_EVENT_NUM) - 1);
  s_rec.check_every = 60;
  s_rec.flags = 0;
  s_rec.settings.assign(gameflag, gameflag + GAMEFLAG_NUM);
  s_rec.input.clear();
  s_rec.checks.clear();
  s_rec.note.clear();
  FreezeWindowSettings();
  // A damaged settings file may hold a difficulty the title never offers;
  // such a game plays, but is no replay.
  if (s_rec.difficulty < 0 || s_rec.difficulty > 3) s_recording = 0;
}

// One line for the player about a replay that could not be written, on
// stderr and on the screen.
static void Notice(const char* path) {
  const int err = errno;
  fprintf(stderr, "tessaroon: could not keep the replay of this game as %s: %s\n", path,
          strerror(err));
  char notice[NOTICE_TEXT_MAX + 1];
  snprintf(notice, sizeof notice, "Could not keep the replay of this game: %s", strerror(err));
  ShowNotice(notice);
}

static void Write(const char* name) {
  char path[512];
  snprintf(path, sizeof(path), "%s/%s", s_folder, name);
  if (ReplaySave(s_rec, path) != 0) Notice(path);
}

// The frame after the game's last: the play scene has been left, so a quit
// has saved its high score too. The files are written whole, and never the
// settings file.
static void WriteFiles() {
  s_write_next = 0;
  if (!SaveAllowed()) return;  // another game holds the save folder
  if (mkdir(s_folder, 0755) != 0 && errno != EEXIST) {
    Notice(s_folder);
    return;
  }
  Write("last.rpl");
  const int slot = SAVE_HISCORE_EASY + s_rec.difficulty;
  const bool best = !(s_rec.flags & REPLAY_FLAG_CUT) && GetSaveDate(slot) > s_rec.settings[slot];
  if (best) Write(ReplayBestName(s_rec.difficulty));
}

static int s_skip;

void ReplaySkipFrames(int skip) {
  s_skip = skip;
}

void ReplayFrameDone() {
  if (!s_on || s_skip) return;
  const uint32_t mask = HeldEventMask() | s_focus_next << REPLAY_FOCUS_BIT;
  s_focus_next = FocusLossPending() ? 1u : 0u;
  s_last_mask = mask;
  if (s_write_next) WriteFiles();
  if (!s_recording) return;
  const int frame = static_cast<int>(s_rec.input.size());
  s_rec.input.push_back(mask);
  const bool full = s_rec.input.size() == REPLAY_FRAMES_MAX;
  if (full) s_rec.flags |= REPLAY_FLAG_CUT;
  const bool left = (frame > 0 && ReplayPlayLeft()) || full;
  if (ReplayDigestDue(frame, s_rec.check_every, left))
    s_rec.checks.push_back({frame, PlayStateDigest()});
  if (left) {
    s_recording = 0;
    s_kept = 1;
    s_write_next = 1;
    ReplayFinalResult(&s_rec);
  }
}

const Replay* ReplayLastKept() {
  return s_kept ? &s_rec : nullptr;
}
