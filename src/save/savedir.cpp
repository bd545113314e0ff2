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

#include "save/gameflag.h"

static int s_lock_fd = -1;
static int s_save_blocked;

int IsSaveTempName(const char* name) {
  // "config." and the six letters or digits mkstemp puts in place of XXXXXX.
  static const char kStem[] = "config.";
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

int LockSaveDir() {
  if (s_lock_fd >= 0) return 0;
  s_save_blocked = 0;
  mkdir("save", 0777);
  int fd = open("save", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // No directory to lock: the save at exit fails and says why.
  if (fd < 0) return 0;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    int err = errno;
    close(fd);
    if (err != EWOULDBLOCK) return 0;  // a file system without locks
    s_save_blocked = 1;
    fprintf(stderr,
            "tessaroon: another game is running in this folder; this one will not save its "
            "settings\n");
    return -1;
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
  return -1;
}
