// Watching /dev/input for pads that come and go (see padwatch.h).
#include <sys/stat.h>

#include <cstring>

#include "frame/focus.h"
#include "frame/padwatch.h"
#include "platform/input.h"

namespace {

// What the folder looked like: its inode and the time its entries last
// changed; all zero while there is no such folder.
struct FolderMark {
  ino_t ino;
  time_t sec;
  long nsec;
};

const char* s_folder = "/dev/input";
int (*s_reopen)() = ReopenPad;
FolderMark s_mark;
bool s_marked;                       // s_mark holds a look at the folder
int s_frame = PAD_WATCH_FRAMES - 1;  // frames since the folder was last looked at
int s_settle = -1;                   // frames left until the pads are restarted, -1 for none
int s_pad_open = -1;  // whether a pad was open after the last restart, -1 before the first look

FolderMark LookAtFolder() {
  FolderMark m{};
  struct stat st;
  if (stat(s_folder, &st) == 0 && S_ISDIR(st.st_mode)) {
    m.ino = st.st_ino;
    m.sec = st.st_mtim.tv_sec;
    m.nsec = st.st_mtim.tv_nsec;
  }
  return m;
}

bool SameMark(const FolderMark& a, const FolderMark& b) {
  return a.ino == b.ino && a.sec == b.sec && a.nsec == b.nsec;
}

}  // namespace

void WatchPads() {
  if (s_settle > 0 && --s_settle == 0) {
    s_settle = -1;
    const int had_pad = s_pad_open;
    s_pad_open = s_reopen() ? 1 : 0;
    if (had_pad == 1 && s_pad_open == 0) SetFocusLoss(1);
  }
  if (++s_frame < PAD_WATCH_FRAMES) return;
  s_frame = 0;
  const FolderMark now = LookAtFolder();
  if (s_marked && !SameMark(now, s_mark) && s_settle < 0) s_settle = PAD_SETTLE_FRAMES;
  if (s_pad_open < 0) s_pad_open = joys != nullptr ? 1 : 0;
  s_mark = now;
  s_marked = true;
}

void SetPadWatch(const char* folder, int (*reopen)()) {
  s_folder = folder ? folder : "/dev/input";
  s_reopen = reopen ? reopen : ReopenPad;
  s_marked = false;
  s_frame = PAD_WATCH_FRAMES - 1;
  s_settle = -1;
  s_pad_open = -1;
}
