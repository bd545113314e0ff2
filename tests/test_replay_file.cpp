// The replay file: what is written reads back, and every truncation and
// every field out of range of a valid file is refused with its own line,
// before anything is reserved or played.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "replay/replay.h"
#include "support/support.h"

namespace {

// A small valid replay: 10 frames in three runs, two digests.
Replay SmallReplay() {
  Replay r;
  r.version = "9.9";
  r.played_at = 1700000000;
  r.difficulty = 2;
  r.rand_state = 0x1234;
  r.held_before = 1u << 12;
  r.settings.assign(GAMEFLAG_NUM, 7);
  // Has to equal r.difficulty: the decoder refuses settings of another difficulty, so changing one
  // without the other makes the whole file invalid.
  r.settings[SAVE_DIFFICULTY] = 2;
  // Encodes as three runs: 3 frames of 0, 2 of bit 12 and 5 of mask 5. The offsets below count on
  // exactly these three.
  r.input = {0, 0, 0, 1u << 12, 1u << 12, 5, 5, 5, 5, 5};
  r.checks = {{4, 0x1111222233334444ull}, {9, 0x5555666677778888ull}};
  r.final_score = 12345;
  r.final_stats.assign(REPLAY_STATS, 3);
  // Six characters, the 6 in AT_FRAMES; a longer or shorter note moves every offset after it.
  r.note = "a note";
  return r;
}

// Offsets of the fields of SmallReplay's file.
enum {
  // The eight bytes before it are the magic. The offsets after AT_NOTE depend on what SmallReplay
  // holds.
  AT_FORMAT = 8,
  AT_VERSION = 12,
  AT_DIFFICULTY = 52,
  AT_MUTEKI = 56,
  AT_HELD = 64,
  AT_EVERY = 68,
  AT_FLAGS = 72,
  AT_SETTINGS = 140,
  AT_NOTE = REPLAY_HEAD_BYTES,
  AT_FRAMES = AT_NOTE + 4 + 6,
  AT_RUNS = AT_FRAMES + 4,
  AT_RUN0 = AT_RUNS + 4,  // count, mask
  AT_CHECKS = AT_RUN0 + 3 * 8,
  AT_CHECK0 = AT_CHECKS + 4,  // frame, digest
  // Note 4 + 6, frame count 4, run count 4, runs 24, digest count 4 and digests 24: 70 bytes after
  // the head.
  FILE_BYTES = AT_CHECK0 + 2 * 12,
};

// Low byte first, as the file stores its words: 3601 (0x0e11) becomes 11 0e 00 00. The caller
// keeps at + 4 within the buffer.
void Put32(std::vector<unsigned char>* b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) (*b)[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

int Decode(const std::vector<unsigned char>& b, Replay* r) {
  return ReplayDecode(b.data(), b.size(), r);
}

TEST(ReplayFile, EncodesAndDecodesEveryField) {
  const Replay r = SmallReplay();
  std::vector<unsigned char> b = ReplayEncode(r);
  // Ties the hand-computed offsets above to the encoder: a field added to the format fails here, a
  // hint that the AT_ values need changing too.
  ASSERT_EQ(b.size(), size_t(FILE_BYTES));
  Replay back;
  ASSERT_EQ(Decode(b, &back), REPLAY_OK);
  EXPECT_EQ(back.version, r.version);
  EXPECT_EQ(back.played_at, r.played_at);
  EXPECT_EQ(back.difficulty, r.difficulty);
  EXPECT_EQ(back.rand_state, r.rand_state);
  EXPECT_EQ(back.held_before, r.held_before);
  EXPECT_EQ(back.settings, r.settings);
  EXPECT_EQ(back.input, r.input);
  EXPECT_EQ(back.checks, r.checks);
  EXPECT_EQ(back.final_score, r.final_score);
  EXPECT_EQ(back.final_stats, r.final_stats);
  EXPECT_EQ(back.note, r.note);
}

TEST(ReplayFile, EveryTruncationIsRefused) {
  const std::vector<unsigned char> whole = ReplayEncode(SmallReplay());
  for (size_t n = 0; n < whole.size(); ++n) {
    // A buffer of its own for each prefix, so that a read past n leaves the vector instead of
    // landing on the rest of the valid file.
    std::vector<unsigned char> cut(whole.begin(), whole.begin() + n);
    Replay r;
    // A marker in the caller's replay: a refused file must not change it, even when the cut comes
    // after the note has been read.
    r.note = "untouched";
    const int err = Decode(cut, &r);
    // Too short for the magic is not a replay; after it, a short file.
    EXPECT_EQ(err, n < 8 ? REPLAY_E_MAGIC : REPLAY_E_SHORT) << "cut at " << n;
    EXPECT_EQ(r.note, "untouched") << "cut at " << n;
  }
}

// One damaged word: value replaces the four bytes at offset `at` of a valid file, and decoding
// must then return error.
struct FieldCase {
  const char* what;
  size_t at;
  uint32_t value;
  int error;
};

TEST(ReplayFile, EveryFieldOutOfRangeIsRefusedWithItsLine) {
  // Only one word differs from a valid file in each row, so the error belongs to that field. Some
  // values pass one check to reach the next: 10 runs are no more than the 10 frames, but need 80
  // bytes where 52 are left; 3 digests need 36 where 24 are left. A first run of 9 overshoots with
  // the second, 9 + 2 = 11. Moving the first digest to frame 9 makes it equal the second, so
  // frames must strictly rise.
  const FieldCase cases[] = {
      {"magic", 0, 0x41414141, REPLAY_E_MAGIC},
      {"older format", AT_FORMAT, 1, REPLAY_E_FORMAT},
      {"newer format", AT_FORMAT, 3, REPLAY_E_FORMAT},
      {"version with a control character", AT_VERSION, 0x0a, REPLAY_E_FIELD},
      {"difficulty 4", AT_DIFFICULTY, 4, REPLAY_E_FIELD},
      {"difficulty -1", AT_DIFFICULTY, 0xffffffff, REPLAY_E_FIELD},
      {"muteki 2", AT_MUTEKI, 2, REPLAY_E_FIELD},
      {"held key event 21", AT_HELD, 1u << 21, REPLAY_E_FIELD},
      {"digests every 0 frames", AT_EVERY, 0, REPLAY_E_FIELD},
      {"digests every 3601 frames", AT_EVERY, 3601, REPLAY_E_FIELD},
      {"unknown flag", AT_FLAGS, 2, REPLAY_E_FIELD},
      {"settings of another difficulty", AT_SETTINGS + 4 * SAVE_DIFFICULTY, 1, REPLAY_E_FIELD},
      {"note longer than its limit", AT_NOTE, REPLAY_NOTE_MAX + 1, REPLAY_E_FIELD},
      {"note past the end", AT_NOTE, REPLAY_NOTE_MAX, REPLAY_E_SHORT},
      {"note with a control character", AT_NOTE + 4, 0x1b, REPLAY_E_FIELD},
      {"no frames", AT_FRAMES, 0, REPLAY_E_INPUT},
      {"3,000,000,000 frames", AT_FRAMES, 3000000000u, REPLAY_E_INPUT},
      {"one frame more than the limit", AT_FRAMES, REPLAY_FRAMES_MAX + 1, REPLAY_E_INPUT},
      {"more frames than the runs hold", AT_FRAMES, 11, REPLAY_E_INPUT},
      {"no runs", AT_RUNS, 0, REPLAY_E_INPUT},
      {"more runs than frames", AT_RUNS, 11, REPLAY_E_INPUT},
      {"more runs than the file holds", AT_RUNS, 10, REPLAY_E_SHORT},
      {"a run of no frames", AT_RUN0, 0, REPLAY_E_INPUT},
      {"a run past the last frame", AT_RUN0, 9, REPLAY_E_INPUT},
      {"a run of -1 frames", AT_RUN0, 0xffffffff, REPLAY_E_INPUT},
      {"key event 21 held", AT_RUN0 + 4, 1u << 21, REPLAY_E_INPUT},
      {"more digests than frames", AT_CHECKS, 11, REPLAY_E_CHECKS},
      {"more digests than the file holds", AT_CHECKS, 3, REPLAY_E_SHORT},
      {"a digest after the last frame", AT_CHECK0 + 12, 10, REPLAY_E_CHECKS},
      {"digests out of order", AT_CHECK0, 9, REPLAY_E_CHECKS},
  };
  const std::vector<unsigned char> whole = ReplayEncode(SmallReplay());
  for (const FieldCase& c : cases) {
    std::vector<unsigned char> b = whole;
    Put32(&b, c.at, c.value);
    Replay r;
    EXPECT_EQ(Decode(b, &r), c.error) << c.what;
    // Holds for the digest rows too, whose fault comes after the runs: no frames may be handed
    // over from a refused file.
    EXPECT_TRUE(r.input.empty()) << c.what;
  }
  std::vector<unsigned char> unended = whole;
  // Fills the whole field with printable characters, so the missing zero at its end is the only
  // fault; a four-byte patch could not do this.
  memset(unended.data() + AT_VERSION, 'A', REPLAY_VERSION_BYTES);
  Replay r;
  EXPECT_EQ(Decode(unended, &r), REPLAY_E_FIELD) << "a version without its end";
  std::vector<unsigned char> longer = whole;
  longer.push_back(0);
  EXPECT_EQ(Decode(longer, &r), REPLAY_E_TRAILING);
  // Every error has a line of its own.
  for (int e = REPLAY_E_OPEN; e <= REPLAY_E_TRAILING; ++e)
    for (int f = e + 1; f <= REPLAY_E_TRAILING; ++f)
      EXPECT_STRNE(ReplayErrorText(e), ReplayErrorText(f));
}

class ReplayFiles : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = MakeTempDir("replay-file"); }
  void TearDown() override { RemoveTree(dir_); }
  std::string dir_;
};

TEST_F(ReplayFiles, WhatIsNotARegularFileIsRefusedAtOnce) {
  const std::string fifo = dir_ + "/fifo.rpl";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  Replay r;
  EXPECT_EQ(ReplayRead(fifo.c_str(), &r), REPLAY_E_OPEN);  // and does not wait for a writer
  EXPECT_EQ(ReplayRead(dir_.c_str(), &r), REPLAY_E_OPEN);
  EXPECT_EQ(ReplayRead((dir_ + "/missing.rpl").c_str(), &r), REPLAY_E_OPEN);
  // A device that never reaches its end: reading until end of file would never finish.
  EXPECT_EQ(ReplayRead("/dev/zero", &r), REPLAY_E_OPEN);
  // A file larger than the largest replay is not read at all.
  const std::string big = dir_ + "/big.rpl";
  // The comma creates the empty file first, since truncate needs an existing one, then yields its
  // path. Growing it this way gives the size, one byte over the limit, without writing the data.
  ASSERT_EQ(truncate((PutFile(big, ""), big.c_str()), off_t(REPLAY_FILE_MAX) + 1), 0);
  EXPECT_EQ(ReplayRead(big.c_str(), &r), REPLAY_E_OPEN);
}

TEST_F(ReplayFiles, SavingWritesNothingThroughALinkAndReadsBack) {
  const std::string path = dir_ + "/game.rpl";
  const std::string victim = dir_ + "/victim";
  PutFile(victim, "keep me");
  // Links planted where a careless writer would put its temporary file.
  ASSERT_EQ(symlink(victim.c_str(), (path + ".tmp").c_str()), 0);
  ASSERT_EQ(ReplaySave(SmallReplay(), path.c_str()), 0);
  EXPECT_EQ(ReadWholeFile(victim), "keep me");
  Replay r;
  ASSERT_EQ(ReplayRead(path.c_str(), &r), REPLAY_OK);
  EXPECT_EQ(r.input, SmallReplay().input);
  // A link at the replay's own name is replaced, not written through.
  const std::string linked = dir_ + "/linked.rpl";
  ASSERT_EQ(symlink(victim.c_str(), linked.c_str()), 0);
  ASSERT_EQ(ReplaySave(SmallReplay(), linked.c_str()), 0);
  EXPECT_EQ(ReadWholeFile(victim), "keep me");
  struct stat st;
  // Not stat, which would follow a surviving link to the victim and report a regular file all the
  // same.
  ASSERT_EQ(lstat(linked.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode));
  // No temporary file is left beside them.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir_)) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 4);  // game.rpl, its planted link, victim, linked.rpl
}

}  // namespace
