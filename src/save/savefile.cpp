// Whole-file replacement for the settings and the recorded games.
#include "save/savefile.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "save/gameflag.h"

int WriteAll(int fd, const void* data, size_t n) {
  const unsigned char* p = static_cast<const unsigned char*>(data);
  while (n > 0) {
    ssize_t w = write(fd, p, n);
    if (w < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    p += w;
    n -= (size_t)w;
  }
  return 0;
}

// Makes a rename in the folder of path durable.
static void sync_folder_of(const char* path) {
  char dir[PATH_MAX];
  snprintf(dir, sizeof(dir), "%s", path);
  char* slash = strrchr(dir, '/');
  if (slash) {
    *slash = '\0';
    if (dir[0] == '\0') strcpy(dir, "/");
  } else {
    strcpy(dir, ".");
  }
  int dfd = open(dir, O_RDONLY | O_DIRECTORY);
  if (dfd >= 0) {
    fsync(dfd);
    close(dfd);
  }
}

int WriteFileAtomic(const char* path, int (*body)(int fd, void* user), void* user) {
  char tmp[PATH_MAX];
  if (SaveTempPattern(path, tmp, sizeof(tmp)) != 0) {
    errno = ENAMETOOLONG;
    return -1;
  }
  // mkstemp creates the name with O_EXCL: a link planted there is refused.
  int fd = mkstemp(tmp);
  if (fd < 0) return -1;
  fchmod(fd, 0644);
  int ok = body(fd, user) == 0 && fsync(fd) == 0;
  int err = errno;
  if (close(fd) != 0 && ok) {
    ok = 0;
    err = errno;
  }
  if (ok && rename(tmp, path) != 0) {
    ok = 0;
    err = errno;
  }
  if (!ok) {
    // errno tells the caller why, not what the clean-up made of it.
    unlink(tmp);
    errno = err;
    return -1;
  }
  sync_folder_of(path);
  return 0;
}
