// One game at a time in a save directory, stale temporary files cleared, and
// failed saves reported.
#include "save/savedir.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/notice.h"
#include "save/gameflag.h"

static int s_lock_fd = -1;
static int s_save_blocked;

int IsSaveTempName(const char* name) {
  // The temporary name of "config" with the six letters or digits mkstemp
  // puts in place of XXXXXX. The plain "config.XXXXXX" of older versions
  // looks too much like a player's own backup to be removed by its name.
  static const char kStem[] = SAVE_TEMP_PREFIX "config.";
  if (strncmp(name, kStem, sizeof(kStem) - 1) != 0) return 0;
  const char* tail = name + sizeof(kStem) - 1;
  for (int i = 0; i < 6; ++i) {
    char c = tail[i];
    bool alnum = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (!alnum) return 0;
  }
  return tail[6] == '\0';
}

// Removes the temporary files a killed save left behind; only regular files
// of that exact name pattern, never what a link points to.
static void remove_stale_temps(int dir_fd) {
  int scan_fd = dup(dir_fd);
  if (scan_fd < 0) return;
  DIR* dir = fdopendir(scan_fd);
  if (!dir) {
    close(scan_fd);
    return;
  }
  while (struct dirent* e = readdir(dir)) {
    struct stat st;
    if (!IsSaveTempName(e->d_name)) continue;
    if (fstatat(dir_fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      unlinkat(dir_fd, e->d_name, 0);
  }
  closedir(dir);
}

// Says once why this game keeps nothing, and keeps it from saving.
static int block_saving(const char* why) {
  s_save_blocked = 1;
  fprintf(stderr, "tessaroon: %s; this game will not save its settings to save/config\n", why);
  char notice[320];  // cut to what a notice holds
  snprintf(notice, sizeof notice, "%s: this game will not save its settings", why);
  ShowNotice(notice);
  return -1;
}

int LockSaveDir() {
  if (s_lock_fd >= 0) return 0;
  s_save_blocked = 0;
  mkdir("save", 0777);
  int fd = open("save", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  char why[256];
  if (fd < 0) {
    // Without the folder's lock two games could overwrite each other's save.
    snprintf(why, sizeof(why), "could not open the folder save/ to lock it: %s", strerror(errno));
    return block_saving(why);
  }
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    close(fd);
    if (err == EWOULDBLOCK) return block_saving("another game is running in this folder");
    snprintf(why, sizeof(why), "could not lock the folder save/: %s", strerror(err));
    return block_saving(why);
  }
  s_lock_fd = fd;
  remove_stale_temps(fd);
  return 0;
}

void UnlockSaveDir() {
  if (s_lock_fd >= 0) close(s_lock_fd);
  s_lock_fd = -1;
  s_save_blocked = 0;
}

int SaveAllowed() {
  return !s_save_blocked;
}

int main_save_config() {
  if (s_save_blocked) return -1;
  // A first run from a fresh directory gets its "save" directory here, so
  // its scores are kept.
  mkdir("save", 0777);
  static const char kPath[] = "save/config";
  if (SaveGameFlag(kPath) == 0) return 0;
  int err = errno;
  fprintf(stderr, "tessaroon: could not save the settings to %s: %s\n", kPath, strerror(err));
  char notice[NOTICE_TEXT_MAX + 1];
  snprintf(notice, sizeof notice, "Could not save the settings to %s: %s", kPath, strerror(err));
  ShowNotice(notice);
  return -1;
}
