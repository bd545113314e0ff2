// Opening the files the game reads without blocking and within limits.
#include "platform/gamefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

int OpenGameFile(const char* path, size_t limit, size_t* size) {
  if (!path) return -1;
  // What the path names is looked at before it is opened: opening a device
  // can have effects of its own, and a FIFO is never to be opened at all.
  struct stat seen;
  if (stat(path, &seen) != 0 || !S_ISREG(seen.st_mode) || seen.st_size < 0 ||
      static_cast<unsigned long long>(seen.st_size) > limit)
    return -1;
  // The path may have changed in between: O_NONBLOCK keeps a FIFO put in
  // its place from waiting for a writer, and what was opened must be the
  // very file looked at.
  int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_dev != seen.st_dev ||
      st.st_ino != seen.st_ino || st.st_size < 0 ||
      static_cast<unsigned long long>(st.st_size) > limit) {
    close(fd);
    return -1;
  }
  // Reads of a regular file never wait anyway; the stdio streams built on
  // the descriptor expect it in its ordinary mode.
  fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (size) *size = static_cast<size_t>(st.st_size);
  return fd;
}

long ReadGameFile(const char* path, void* buf, size_t cap, size_t limit) {
  int fd = OpenGameFile(path, limit, nullptr);
  if (fd < 0) return -1;
  size_t got = 0;
  while (got < cap) {
    ssize_t n = read(fd, static_cast<char*>(buf) + got, cap - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return -1;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  return static_cast<long>(got);
}

long ReadGameFileAt(int fd, void* buf, size_t n, long long at) {
  size_t got = 0;
  while (got < n) {
    ssize_t r = pread(fd, static_cast<char*>(buf) + got, n - got, static_cast<off_t>(at + got));
    if (r < 0 && errno == EINTR) continue;
    if (r < 0) return -1;
    if (r == 0) break;
    got += static_cast<size_t>(r);
  }
  return static_cast<long>(got);
}

SDL_RWops* RWFromGameFile(const char* path, size_t limit) {
  return RWFromGameFd(OpenGameFile(path, limit, nullptr));
}

SDL_RWops* RWFromGameFd(int fd) {
  if (fd < 0) return nullptr;
  FILE* fp = fdopen(fd, "rb");
  if (!fp) {
    close(fd);
    return nullptr;
  }
  SDL_RWops* rw = SDL_RWFromFP(fp, 1);
  if (!rw) fclose(fp);
  return rw;
}
