// Opening the files the game reads (pictures, sounds, settings, debug
// switches) so that no file can stop or swamp the start-up: a FIFO, a device
// or a directory in a file's place is refused without being opened, and
// nothing larger than its reader's limit is read.
#pragma once

#include <SDL.h>

#include <cstddef>

// Opens a regular file of at most limit bytes for reading, without waiting
// on it. Returns the descriptor, or -1 (missing, not a regular file, too
// large); *size (when given) gets the file's size.
int OpenGameFile(const char* path, size_t limit, size_t* size);
// Reads at most cap bytes from the start of a regular file of at most limit
// bytes. Returns the count read, or -1 as OpenGameFile, or when the read fails.
long ReadGameFile(const char* path, void* buf, size_t cap, size_t limit);
// A stream over a regular file of at most limit bytes, closed with the stream;
// null as OpenGameFile.
SDL_RWops* RWFromGameFile(const char* path, size_t limit);
// The same over a descriptor OpenGameFile gave (read from its start, closed
// with the stream); null for -1.
SDL_RWops* RWFromGameFd(int fd);
// Reads n bytes at offset at of an open file, whatever the file position.
// Returns the count read (short at the file's end), or -1 when the read fails.
long ReadGameFileAt(int fd, void* buf, size_t n, long long at);
