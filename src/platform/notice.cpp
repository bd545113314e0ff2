// The notice queue and its overlay.
#include "platform/notice.h"

#include <cstring>

#include "platform/font.h"
#include "platform/surface.h"

namespace {

char s_text[NOTICE_QUEUE][NOTICE_TEXT_MAX + 1];
int s_count;  // notices queued, the first one showing
int s_show;   // frames the first one still shows

// The character the font draws for c: letters in upper case, an underscore
// as a dash, a comma as a full stop, anything else the font lacks as a gap.
char FontChar(char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c == '_') return '-';
  if (c == ',') return '.';
  for (const char* g = g_FontGlyphs; *g; ++g)
    if (*g == c) return c;
  return ' ';
}

}  // namespace

void ShowNotice(const char* text) {
  if (!text) return;
  if (s_count == NOTICE_QUEUE) s_count -= 1;
  char* out = s_text[s_count];
  int n = 0;
  for (; text[n] && n < NOTICE_TEXT_MAX; ++n) out[n] = FontChar(text[n]);
  out[n] = '\0';
  if (s_count == 0) s_show = NOTICE_SHOW_FRAMES;
  s_count += 1;
}

const char* NoticeShowing() {
  return s_count > 0 ? s_text[0] : nullptr;
}

void move_notice() {
  if (s_count == 0 || --s_show > 0) return;
  std::memmove(s_text[0], s_text[1], sizeof s_text[0] * (NOTICE_QUEUE - 1));
  s_count -= 1;
  s_show = s_count > 0 ? NOTICE_SHOW_FRAMES : 0;
}

void ClearNotices() {
  s_count = 0;
  s_show = 0;
}

// Lines of at most NOTICE_LINE_MAX characters, broken after the last space
// or slash that fits, centred above the bottom edge; drawn without the play
// scene's shake so they stay put.
void DrawNoticeOverlay() {
  const char* text = NoticeShowing();
  if (!text) return;
  enum { LINES_MAX = NOTICE_TEXT_MAX / 8, LINE_HEIGHT = 18, BOTTOM_Y = 336 };
  const char* start[LINES_MAX];
  int len[LINES_MAX];
  int lines = 0;
  for (const char* p = text; *p && lines < LINES_MAX;) {
    while (*p == ' ') ++p;
    int n = static_cast<int>(std::strlen(p));
    if (n > NOTICE_LINE_MAX) {
      int cut = NOTICE_LINE_MAX;
      while (cut > NOTICE_LINE_MAX / 2 && p[cut - 1] != ' ' && p[cut - 1] != '/') --cut;
      n = cut > NOTICE_LINE_MAX / 2 ? cut : NOTICE_LINE_MAX;
    }
    if (n == 0) break;
    start[lines] = p;
    len[lines] = n;
    ++lines;
    p += n;
  }
  int ox = disp_offset_x;
  int oy = disp_offset_y;
  BltOffset(0, 0);
  for (int i = 0; i < lines; ++i) {
    char line[NOTICE_LINE_MAX + 1];
    int n = len[i];
    while (n > 0 && start[i][n - 1] == ' ') --n;
    std::memcpy(line, start[i], static_cast<size_t>(n));
    line[n] = '\0';
    DarwFont(line, 320, BOTTOM_Y - LINE_HEIGHT * (lines - 1 - i), 1);
  }
  BltOffset(ox, oy);
}
