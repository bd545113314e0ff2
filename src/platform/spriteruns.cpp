// The sprites' prepared runs: one set per sprite of the table, made from its
// sheet when the sheet is loaded (or first drawn after it changed) and
// forgotten in one place, DropSpriteRuns, whenever the sheet changes.
#include "platform/spriteruns.h"

#include <vector>

#include "platform/charcode.h"

namespace {

struct Prepared {
  bool tried = false;  // made, or found not to be made, from the slot as it is
  bool usable = false;
  SpriteRuns runs = {0, 0, nullptr, nullptr};
  std::vector<SpriteRunRow> rows;
  std::vector<Uint32> px;
};

Prepared s_prepared[CHARCODE_NUM];

// Makes the runs of one sprite from its sheet, when it is of the kind they
// serve: 32-bit pixels with a colour key, the rectangle inside the sheet.
void Prepare(int code, const SDL_Surface* s) {
  Prepared& p = s_prepared[code];
  p.tried = true;
  p.usable = false;
  const CharCode& c = g_CharCodeData[code];
  if (!s || s->format->BytesPerPixel != 4 || !(s->flags & SDL_SRCCOLORKEY) || SDL_MUSTLOCK(s))
    return;
  if (c.width <= 0 || c.height <= 0 || c.src_x < 0 || c.src_y < 0 || c.src_x + c.width > s->w ||
      c.src_y + c.height > s->h)
    return;
  const Uint32 key = s->format->colorkey;
  p.rows.assign(static_cast<size_t>(c.height), SpriteRunRow{0, 0, 0, 0});
  p.px.clear();
  for (int j = 0; j < c.height; ++j) {
    const Uint32* row = PixelRow32(s, c.src_x, c.src_y + j);
    int lo = c.width, hi = 0;
    for (int i = 0; i < c.width; ++i)
      if (!KeyedOut(row[i], key)) {
        if (i < lo) lo = i;
        hi = i + 1;
      }
    if (lo >= hi) lo = hi = 0;
    const int at = static_cast<int>(p.px.size());
    int solid = 1;
    for (int i = lo; i < hi; ++i) {
      const bool out = KeyedOut(row[i], key);
      solid = solid && !out;
      p.px.push_back(out ? kRunSkip : KeyedPixel(row[i]));
    }
    p.rows[static_cast<size_t>(j)] = {lo, hi, at, solid};
  }
  p.runs = {c.width, c.height, p.rows.data(), p.px.data()};
  p.usable = true;
}

}  // namespace

const SpriteRuns* SpriteRunsOf(int code, const SDL_Surface* sheet) {
  if (PlainDraw() || code <= 0 || code >= CHARCODE_NUM || !sheet) return nullptr;
  Prepared& p = s_prepared[code];
  if (!p.tried) Prepare(code, sheet);
  return p.usable ? &p.runs : nullptr;
}

void BuildSpriteRuns(int slot, const SDL_Surface* sheet) {
  BuildSpriteRunsFrom(slot, sheet, 1, -1);
}

int BuildSpriteRunsFrom(int slot, const SDL_Surface* sheet, int code, long pixels) {
  for (; code < CHARCODE_NUM; ++code) {
    const CharCode& c = g_CharCodeData[code];
    if (c.sheet != slot || s_prepared[code].tried) continue;
    if (pixels == 0) return code;
    Prepare(code, sheet);
    const long area = static_cast<long>(c.width) * c.height;
    if (pixels > 0) pixels = pixels > area ? pixels - area : 0;
  }
  return CHARCODE_NUM;
}

void HoldSpriteRuns(int code) {
  if (code > 0 && code < CHARCODE_NUM && !s_prepared[code].tried) s_prepared[code].tried = true;
}

void PrepareSpriteRuns(int code, const SDL_Surface* sheet) {
  if (code > 0 && code < CHARCODE_NUM && !s_prepared[code].tried) Prepare(code, sheet);
}

void DropSpriteRuns(int slot) {
  for (int code = 1; code < CHARCODE_NUM; ++code) {
    if (g_CharCodeData[code].sheet != slot) continue;
    Prepared& p = s_prepared[code];
    p.tried = p.usable = false;
    std::vector<SpriteRunRow>().swap(p.rows);
    std::vector<Uint32>().swap(p.px);
  }
}
