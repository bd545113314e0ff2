// The replay file: written whole and atomically, read bounded and checked
// (regular file, sane size, every count within the file and every start
// condition within the game) before anything is played.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "platform/gamefile.h"
#include "replay/digest.h"
#include "replay/replay.h"
#include "save/savefile.h"

#ifndef TESSAROON_VERSION
// Used when the build passes no version; two such builds then count as the same version when a
// replay's digest differs.
#define TESSAROON_VERSION "unknown"
#endif

static const char kMagic[8] = {'T', 'S', 'R', 'R', 'E', 'P', 'L', 'Y'};

const char* ReplayGameVersion() {
  return TESSAROON_VERSION;
}

const char* ReplayErrorText(int error) {
  switch (error) {
    case REPLAY_OK:
      return "a replay";
    case REPLAY_E_OPEN:
      return "cannot be read as a replay (missing, not a regular file, or too large)";
    case REPLAY_E_MAGIC:
      return "is not a Tessaroon replay";
    case REPLAY_E_FORMAT:
      return "is a replay format this version cannot read";
    case REPLAY_E_SHORT:
      return "is a damaged replay: it ends too early";
    case REPLAY_E_FIELD:
      return "is a damaged replay: a start condition is out of range";
    case REPLAY_E_INPUT:
      return "is a damaged replay: its input does not fit its length";
    case REPLAY_E_CHECKS:
      return "is a damaged replay: a check lies outside the game";
    case REPLAY_E_TRAILING:
      return "is a damaged replay: it goes on after its end";
  }
  return "is not a replay";
}

// ---- Writing ---------------------------------------------------------------

namespace {

// Little-endian bytes into a buffer that a flush empties into a file or a
// vector, so that a long game is written without holding the whole file.
struct Sink {
  unsigned char buf[8192];
  size_t n = 0;
  int fd = -1;                                // the file, or
  std::vector<unsigned char>* out = nullptr;  // the bytes in memory
  int failed = 0;

  // After a failed write the later flushes write nothing, yet n still goes back to 0. Bytes
  // depends on that: with a full buffer that never emptied, its loop would copy zero bytes for
  // ever.
  void Flush() {
    if (out) out->insert(out->end(), buf, buf + n);
    if (fd >= 0 && !failed && WriteAll(fd, buf, n) != 0) failed = 1;
    n = 0;
  }
  // Flushes only when the buffer is full and more bytes are waiting, so a value may straddle two
  // flushes: with 8190 bytes held, a U32 puts 2 in, flushes, then puts in the other 2. What
  // remains at the end needs a last Flush.
  void Bytes(const void* p, size_t size) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    while (size > 0) {
      if (n == sizeof(buf)) Flush();
      size_t take = std::min(size, sizeof(buf) - n);
      memcpy(buf + n, b, take);
      n += take;
      b += take;
      size -= take;
    }
  }
  void U32(uint32_t v) {
    unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                          static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    Bytes(b, 4);
  }
  void U64(uint64_t v) {
    U32(static_cast<uint32_t>(v));
    U32(static_cast<uint32_t>(v >> 32));
  }
};

// Frames from i on that hold the same keys as frame i.
size_t RunLength(const std::vector<uint32_t>& input, size_t i) {
  // With i inside the input the result is at least 1, which keeps the loops that step by it
  // moving.
  size_t j = i;
  while (j < input.size() && input[j] == input[i]) ++j;
  return j - i;
}

// The order and width of the fields here must match Decode step for step. Ranges are not checked
// on this side.
void Encode(const Replay& r, Sink* s) {
  s->Bytes(kMagic, sizeof(kMagic));
  s->U32(REPLAY_FORMAT);
  char version[REPLAY_VERSION_BYTES] = {};
  // The zeroed buffer and the limit of 31 characters leave a NUL in the last byte; Decode refuses
  // a version field without one.
  strncpy(version, r.version.c_str(), sizeof(version) - 1);
  s->Bytes(version, sizeof(version));
  s->U64(static_cast<uint64_t>(r.played_at));
  const int head[] = {r.difficulty,
                      r.muteki,
                      static_cast<int>(r.rand_state),
                      static_cast<int>(r.held_before),
                      r.check_every,
                      r.flags,
                      r.final_score};
  for (int v : head) s->U32(static_cast<uint32_t>(v));
  // Missing statistics are written as zeros, so the field keeps its fixed width even for a replay
  // without a result.
  for (int i = 0; i < REPLAY_STATS; ++i)
    s->U32(
        static_cast<uint32_t>(i < static_cast<int>(r.final_stats.size()) ? r.final_stats[i] : 0));
  // A replay without a full settings array gets a first run's here, for which ReplaySettings
  // overwrites gameflag for a moment and puts it back. The file thus holds all the slots in either
  // case.
  int settings[GAMEFLAG_NUM];
  ReplaySettings(r, settings);
  for (int v : settings) s->U32(static_cast<uint32_t>(v));
  const size_t note = std::min(r.note.size(), size_t(REPLAY_NOTE_MAX));
  s->U32(static_cast<uint32_t>(note));
  s->Bytes(r.note.data(), note);
  s->U32(static_cast<uint32_t>(r.input.size()));
  // The count stands before the runs and the sink cannot go back, so the input is walked twice.
  // Masks 0 0 0 4 4 give 2 runs, written as (3, 0) and (2, 4).
  uint32_t runs = 0;
  for (size_t i = 0; i < r.input.size(); i += RunLength(r.input, i)) ++runs;
  s->U32(runs);
  for (size_t i = 0; i < r.input.size();) {
    const size_t n = RunLength(r.input, i);
    s->U32(static_cast<uint32_t>(n));
    s->U32(r.input[i]);
    i += n;
  }
  s->U32(static_cast<uint32_t>(r.checks.size()));
  for (const auto& c : r.checks) {
    s->U32(static_cast<uint32_t>(c.first));
    s->U64(c.second);
  }
  // Without this the tail still in the buffer, up to 8192 bytes, would be lost.
  s->Flush();
}

int WriteBody(int fd, void* user) {
  // Being static, it carries the state of the previous save, hence the resets below; two saves
  // must not run at once. Its out stays null, so the bytes go to the file alone.
  static Sink s;  // 8 KB, neither on the stack nor allocated at the end of a game
  s.n = 0;
  s.failed = 0;
  s.fd = fd;
  Encode(*static_cast<const Replay*>(user), &s);
  const int failed = s.failed;
  // ReplaySave promises a reason in errno, and the recorder's notice prints it.
  if (failed && errno == 0) errno = EIO;
  return failed ? -1 : 0;
}

}  // namespace

std::vector<unsigned char> ReplayEncode(const Replay& r) {
  std::vector<unsigned char> out;
  Sink s;
  s.out = &out;
  Encode(r, &s);
  return out;
}

int ReplaySave(const Replay& r, const char* path) {
  // The cast only fits the void* parameter; WriteBody turns it back into a const Replay.
  return WriteFileAtomic(path, WriteBody, const_cast<Replay*>(&r));
}

// ---- Reading ---------------------------------------------------------------

namespace {

// A cursor over the file's bytes that never reads past the end.
struct Source {
  const unsigned char* p;
  size_t left;
  int short_read = 0;

  // All or nothing. A failed take also empties the source and leaves short_read set, so a caller
  // may read many fields in a row and test once after them.
  bool Take(void* out, size_t n) {
    if (n > left) {
      short_read = 1;
      left = 0;
      return false;
    }
    memcpy(out, p, n);
    p += n;
    left -= n;
    return true;
  }
  uint32_t U32() {
    // Zeroed so that a short read yields 0 and not stray stack bytes.
    unsigned char b[4] = {};
    Take(b, 4);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
  }
  uint64_t U64() {
    // The low half is read in a statement of its own, since the operands of | may be evaluated in
    // either order.
    uint64_t lo = U32();
    return lo | uint64_t(U32()) << 32;
  }
};

bool Printable(const char* s, size_t n) {
  // The unsigned cast lets bytes from 0x80 up pass, as in UTF-8 text; as a signed char they would
  // be negative and fall below 0x20.
  for (size_t i = 0; i < n; ++i)
    if (static_cast<unsigned char>(s[i]) < 0x20 || s[i] == 0x7f) return false;
  return true;
}

// Fills *r as it goes, so after an error it is half filled; ReplayDecode therefore hands in a
// scratch replay.
int Decode(Source* in, Replay* r) {
  char magic[sizeof(kMagic)];
  if (!in->Take(magic, sizeof(magic))) return REPLAY_E_MAGIC;
  if (memcmp(magic, kMagic, sizeof(kMagic)) != 0) return REPLAY_E_MAGIC;
  const uint32_t format = in->U32();
  // Tested before the format, or a file cut here would read as format 0 and get the wrong error.
  if (in->short_read) return REPLAY_E_SHORT;
  if (format != REPLAY_FORMAT) return REPLAY_E_FORMAT;
  char version[REPLAY_VERSION_BYTES];
  if (!in->Take(version, sizeof(version))) return REPLAY_E_SHORT;
  const size_t vlen = strnlen(version, sizeof(version));
  if (vlen == sizeof(version) || !Printable(version, vlen)) return REPLAY_E_FIELD;
  r->version.assign(version, vlen);
  r->played_at = static_cast<int64_t>(in->U64());
  r->difficulty = static_cast<int>(in->U32());
  r->muteki = static_cast<int>(in->U32());
  r->rand_state = in->U32();
  r->held_before = in->U32();
  r->check_every = static_cast<int>(in->U32());
  r->flags = static_cast<int>(in->U32());
  r->final_score = static_cast<int>(in->U32());
  r->final_stats.assign(REPLAY_STATS, 0);
  for (int& v : r->final_stats) v = static_cast<int>(in->U32());
  r->settings.assign(GAMEFLAG_NUM, 0);
  for (int& v : r->settings) v = static_cast<int>(in->U32());
  // One test covers every number since the version. It comes before the range checks, where the
  // zeros of a cut file would pass for a bad field, such as check_every 0.
  if (in->short_read) return REPLAY_E_SHORT;
  // Stored values of 2^31 and more have become negative by the casts, so the lower bounds catch
  // them too.
  if (r->difficulty < 0 || r->difficulty > 3 || r->muteki < 0 || r->muteki > 1 ||
      r->held_before >> REPLAY_MASK_BITS || r->check_every < 1 ||
      r->check_every > REPLAY_EVERY_MAX || (r->flags & ~REPLAY_FLAGS_KNOWN) ||
      r->settings[SAVE_DIFFICULTY] != r->difficulty)
    return REPLAY_E_FIELD;

  const uint32_t note = in->U32();
  if (in->short_read) return REPLAY_E_SHORT;
  // Must precede the Take, which copies this many bytes into a 240-byte array.
  if (note > REPLAY_NOTE_MAX) return REPLAY_E_FIELD;
  char text[REPLAY_NOTE_MAX];
  if (!in->Take(text, note)) return REPLAY_E_SHORT;
  if (!Printable(text, note)) return REPLAY_E_FIELD;
  r->note.assign(text, note);

  const uint32_t frames = in->U32();
  const uint32_t runs = in->U32();
  if (in->short_read) return REPLAY_E_SHORT;
  // Each run covers at least one frame, so there cannot be more runs than frames.
  if (frames == 0 || frames > REPLAY_FRAMES_MAX || runs == 0 || runs > frames)
    return REPLAY_E_INPUT;
  // Every count is held against the bytes that are really there before
  // anything is reserved for it.
  if (in->left < 8 * size_t(runs)) return REPLAY_E_SHORT;
  r->input.clear();
  r->input.reserve(frames);
  for (uint32_t i = 0; i < runs; ++i) {
    const uint32_t count = in->U32();
    const uint32_t mask = in->U32();
    // The input never grows past frames, so the subtraction cannot go below zero. With 10 frames
    // and 7 filled, a count of 4 is refused before it is inserted.
    if (count == 0 || count > frames - r->input.size() || mask >> REPLAY_MASK_BITS)
      return REPLAY_E_INPUT;
    r->input.insert(r->input.end(), count, mask);
  }
  if (r->input.size() != frames) return REPLAY_E_INPUT;

  const uint32_t checks = in->U32();
  if (in->short_read) return REPLAY_E_SHORT;
  if (checks > frames) return REPLAY_E_CHECKS;
  // 12 bytes each: a U32 frame and a U64 digest. With that many bytes present, the loop needs no
  // test for a short read.
  if (in->left < 12 * size_t(checks)) return REPLAY_E_SHORT;
  r->checks.clear();
  r->checks.reserve(checks);
  for (uint32_t i = 0; i < checks; ++i) {
    const uint32_t frame = in->U32();
    const uint64_t digest = in->U64();
    // Frames must strictly rise because ReplayCheckFrame waits at one entry until its frame comes;
    // a repeated or earlier frame would never match, and no digest after it would be compared.
    if (frame >= frames ||
        (!r->checks.empty() && static_cast<int>(frame) <= r->checks.back().first))
      return REPLAY_E_CHECKS;
    r->checks.push_back({static_cast<int>(frame), digest});
  }
  if (in->left != 0) return REPLAY_E_TRAILING;
  return REPLAY_OK;
}

}  // namespace

int ReplayDecode(const unsigned char* data, size_t size, Replay* r) {
  if (size > REPLAY_FILE_MAX) return REPLAY_E_OPEN;
  Source in = {data, size};
  // Decoded apart and moved over only on success, which leaves the caller's replay untouched by a
  // bad file.
  Replay out;
  const int err = Decode(&in, &out);
  if (err == REPLAY_OK) *r = std::move(out);
  return err;
}

int ReplayRead(const char* path, Replay* r) {
  size_t size = 0;
  int fd = OpenGameFile(path, REPLAY_FILE_MAX, &size);
  if (fd < 0) return REPLAY_E_OPEN;
  std::vector<unsigned char> data(size);
  size_t got = 0;
  while (got < size) {
    // read may return less than asked, so the loop goes on until all is there. An end of file or
    // an error stops it, and the bytes got so far go to the decoder, which judges them by their
    // real length.
    ssize_t n = read(fd, data.data() + got, size - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  return ReplayDecode(data.data(), got, r);
}

int ReplayLoad(Replay* r, const char* path) {
  return ReplayRead(path, r) == REPLAY_OK ? 0 : -1;
}
