// The draw list: a fixed array of commands, drawn band by band of target
// rows when the frame's drawing ends, when it is full, or when a picture is
// about to change (the slot functions and SlotChanged flush it first).
#include "platform/drawlist.h"

namespace {

enum {
  LIST_MAX = 2048,
  BANDS_MAX = 32,
  BAND_ROWS = 60,
  BAND_ROWS_MAX = 4 * BAND_ROWS,  // fills look for what hides them in bands up to this tall
  COLUMNS_ROOM = 2 * DRAW_COLUMNS_MAX
};

struct DrawList {
  int depth = 0;                  // nested BeginBandedDraw calls
  SDL_Surface* target = nullptr;  // what the kept commands draw onto
  int band_rows = BAND_ROWS;
  int bands = 0;
  int n = 0;
  DrawCmd cmd[LIST_MAX];
  // The commands of band b, in their order: band[b][0 .. in_band[b]).
  int in_band[BANDS_MAX];
  unsigned short band[BANDS_MAX][LIST_MAX];
  int columns = 0;  // ColumnRows used by the kept commands
  ColumnRows column[COLUMNS_ROOM];
};

DrawList s_list;
// Nobody can see the picture (the window is minimised or hidden): the
// commands go through the list as ever but no pixel is drawn.
int s_skip_pixels;

// Counts every change of any picture the game draws on or from: each
// command drawn, and what NotePixelsChanged is told.
unsigned s_generation;

// The last list drawn, as long as it can stand for its picture: the
// target then holds exactly what drawing that list gives, and nothing has
// changed any picture since (the generation is still the one it left).
struct LastList {
  int n = 0;  // 0: no list stands for its target's picture
  SDL_Surface* target = nullptr;
  unsigned generation = 0;
  DrawCmd cmd[LIST_MAX];
};
LastList s_last;

bool SameCmd(const DrawCmd& a, const DrawCmd& b) {
  return a.kind == b.kind && a.flip == b.flip && a.src == b.src && a.runs == b.runs &&
         a.cols == b.cols && a.dx == b.dx && a.dy == b.dy && a.sx == b.sx && a.sy == b.sy &&
         a.w == b.w && a.h == b.h && a.i0 == b.i0 && a.i1 == b.i1 && a.j0 == b.j0 && a.j1 == b.j1 &&
         a.cell == b.cell && a.copies == b.copies && a.step == b.step && a.colour == b.colour &&
         a.fr == b.fr && a.fg == b.fg && a.fb == b.fb && a.fa == b.fa;
}

// Whether what a list draws depends on nothing but the list and the
// pictures it draws from: its first command fills a rectangle that holds
// every later one, so whatever the target held there before is covered,
// and each later command reads only pixels of pictures that change only
// as the generation counts (no columns, whose records are rewritten every
// list, no mosaic).
bool DependsOnListAlone(const DrawList& l) {
  const DrawCmd& cover = l.cmd[0];
  if (cover.kind != DRAW_FILL) return false;
  const int x0 = cover.dx + cover.i0, x1 = cover.dx + cover.i1;
  const int y0 = cover.dy + cover.j0, y1 = cover.dy + cover.j1;
  for (int k = 1; k < l.n; ++k) {
    const DrawCmd& c = l.cmd[k];
    if (c.kind == DRAW_COLUMNS || c.kind == DRAW_MOSAIC) return false;
    if (c.dx + c.i0 < x0 || c.dx + c.i1 > x1 || c.dy + c.j0 < y0 || c.dy + c.j1 > y1) return false;
  }
  return true;
}

// The list would draw again exactly the picture its target holds.
bool DrawnAlready(const DrawList& l) {
  if (s_last.n != l.n || s_last.target != l.target || s_last.generation != s_generation)
    return false;
  for (int k = 0; k < l.n; ++k)
    if (!SameCmd(s_last.cmd[k], l.cmd[k])) return false;
  return true;
}

void KeepAsLast(const DrawList& l) {
  s_last.n = 0;
  if (s_skip_pixels || !DependsOnListAlone(l)) return;
  for (int k = 0; k < l.n; ++k) s_last.cmd[k] = l.cmd[k];
  s_last.n = l.n;
  s_last.target = l.target;
  s_last.generation = s_generation;
}

// Draws a command on its own, all its rows.
void RunWhole(const DrawCmd& c, SDL_Surface* t) {
  RunCmd(c, t, DrawTop(c), DrawBottom(c));
}

// Whether c writes every pixel of [x0, x1) on target row y with pixels of
// its own, whatever lay there: a fill, a copy of a picture with neither
// colour key nor alpha, a sprite row without a pixel left out (its copies
// side by side without a gap). c spans [x0, x1) already.
bool HidesRow(const DrawCmd& c, const SDL_Surface* t, int y, int x0, int x1) {
  switch (c.kind) {
    case DRAW_FILL:
      return true;
    case DRAW_COPY:
      return SameXrgb32(c.src, t) && !(c.src->flags & SDL_SRCCOLORKEY);
    case DRAW_RUNS: {
      const SpriteRunRow& row = c.runs->rows[y - c.dy];
      if (!row.solid || row.lo >= row.hi) return false;
      const int copies = c.copies > 1 ? c.copies : 1;
      if (copies > 1 && (row.lo != 0 || row.hi < c.step)) return false;
      return c.dx + row.lo <= x0 && c.dx + (copies - 1) * c.step + row.hi >= x1;
    }
    default:
      return false;
  }
}

// Draws the fill at band position k, rows [y0, y1) of the band, but not on
// the rows that a later command of the band hides across the fill's whole
// width: their pixels would be written over anyway (a command reads no
// target pixel but those it writes, so nothing drawn in between sees them).
void RunFillUnhidden(const DrawList& l, const unsigned short* list, int k, int e, SDL_Surface* t,
                     int y0, int y1) {
  const DrawCmd& fill = l.cmd[list[k]];
  const int x0 = fill.dx + fill.i0, x1 = fill.dx + fill.i1;
  const int top = DrawTop(fill) > y0 ? DrawTop(fill) : y0;
  const int bottom = DrawBottom(fill) < y1 ? DrawBottom(fill) : y1;
  bool hidden[BAND_ROWS_MAX] = {};
  for (int m = k + 1; m < e; ++m) {
    const DrawCmd& c = l.cmd[list[m]];
    if (c.dx + c.i0 > x0 || c.dx + c.i1 < x1) continue;
    const int from = DrawTop(c) > top ? DrawTop(c) : top;
    const int to = DrawBottom(c) < bottom ? DrawBottom(c) : bottom;
    for (int y = from; y < to; ++y)
      if (!hidden[y - y0] && HidesRow(c, t, y, x0, x1)) hidden[y - y0] = true;
  }
  for (int y = top; y < bottom;) {
    if (hidden[y - y0]) {
      ++y;
      continue;
    }
    int end = y + 1;
    while (end < bottom && !hidden[end - y0]) ++end;
    RunCmd(fill, t, y, end);
    y = end;
  }
}

// Bands for a target of h rows: 60 rows each, or more on a very tall target.
void StartList(SDL_Surface* t) {
  s_list.target = t;
  int rows = BAND_ROWS;
  while (static_cast<long long>(rows) * BANDS_MAX < t->h) rows += BAND_ROWS;
  s_list.band_rows = rows;
  s_list.bands = (t->h + rows - 1) / rows;
  for (int b = 0; b < s_list.bands; ++b) s_list.in_band[b] = 0;
}

}  // namespace

void FlushDraw() {
  DrawList& l = s_list;
  if (l.n > 0) {
    // A picture that stands still (a pause, a menu nobody touches) is drawn
    // by the same list frame after frame: its pixels are there already.
    const bool draw = !s_skip_pixels && !DrawnAlready(l);
    if (draw) ++s_generation;
    SDL_Surface* t = l.target;
    for (int b = 0; b < l.bands; ++b) {
      const int y0 = b * l.band_rows, y1 = y0 + l.band_rows;
      const unsigned short* list = l.band[b];
      if (draw) {
        for (int k = 0, e = l.in_band[b]; k < e; ++k) {
          const DrawCmd& c = l.cmd[list[k]];
          if (c.kind == DRAW_FILL && l.band_rows <= BAND_ROWS_MAX)
            RunFillUnhidden(l, list, k, e, t, y0, y1);
          else
            RunCmd(c, t, y0, y1);
        }
      }
      l.in_band[b] = 0;
    }
    if (draw || s_skip_pixels) KeepAsLast(l);
    l.n = 0;
  }
}

void DrawNow(const DrawCmd& c, SDL_Surface* t) {
  if (!t) return;
  FlushDraw();
  ++s_generation;
  if (!s_skip_pixels) RunWhole(c, t);
}

void NotePixelsChanged() {
  ++s_generation;
}

int PixelsChangedSince(unsigned* seen) {
  const int changed = *seen != s_generation;
  *seen = s_generation;
  return changed;
}

void SkipDrawingPixels(int skip) {
  s_skip_pixels = skip;
}

void SubmitDraw(const DrawCmd& c, SDL_Surface* t) {
  if (!t) return;
  DrawList& l = s_list;
  if (l.depth == 0 || c.src == t) {
    DrawNow(c, t);
    return;
  }
  if (t != l.target || l.n == LIST_MAX) {
    FlushDraw();
    StartList(t);
  }
  const int top = DrawTop(c), bottom = DrawBottom(c);
  if (top >= bottom) return;
  const int index = l.n++;
  l.cmd[index] = c;
  const int first = top / l.band_rows, last = (bottom - 1) / l.band_rows;
  for (int b = first; b <= last && b < l.bands; ++b)
    l.band[b][l.in_band[b]++] = static_cast<unsigned short>(index);
}

ColumnRows* ReserveColumnRows(int n) {
  DrawList& l = s_list;
  if (l.n == 0) l.columns = 0;  // no kept command uses any
  if (l.columns + n > COLUMNS_ROOM) {
    FlushDraw();
    l.columns = 0;
  }
  ColumnRows* room = &l.column[l.columns];
  l.columns += n;
  return room;
}

void BeginBandedDraw() {
  ++s_list.depth;
}

void EndBandedDraw() {
  if (s_list.depth == 0 || --s_list.depth > 0) return;
  FlushDraw();
  s_list.target = nullptr;
}
