// The draw list: a fixed array of commands, drawn band by band of target
// rows when the frame's drawing ends, when it is full, or when a picture is
// about to change (the slot functions and SlotChanged flush it first).
#include "platform/drawlist.h"

namespace {

enum { LIST_MAX = 2048, BANDS_MAX = 32, BAND_ROWS = 60, COLUMNS_ROOM = 2 * DRAW_COLUMNS_MAX };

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

// Draws a command on its own, all its rows.
void RunWhole(const DrawCmd& c, SDL_Surface* t) {
  RunCmd(c, t, DrawTop(c), DrawBottom(c));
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
    SDL_Surface* t = l.target;
    for (int b = 0; b < l.bands; ++b) {
      const int y0 = b * l.band_rows, y1 = y0 + l.band_rows;
      const unsigned short* list = l.band[b];
      if (!s_skip_pixels)
        for (int k = 0, e = l.in_band[b]; k < e; ++k) RunCmd(l.cmd[list[k]], t, y0, y1);
      l.in_band[b] = 0;
    }
    l.n = 0;
  }
}

void DrawNow(const DrawCmd& c, SDL_Surface* t) {
  if (!t) return;
  FlushDraw();
  if (!s_skip_pixels) RunWhole(c, t);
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
