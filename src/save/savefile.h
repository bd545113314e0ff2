// Replacing a file of the player's as a whole: the new bytes go to a fresh
// temporary file beside it (named by SaveTempPattern, never one that is
// already there, so nothing planted under that name is written through), are
// flushed to disk, and only then take the old file's name. A crash or a full
// disk leaves the old file.
#pragma once

#include <cstddef>

// Writes the whole buffer, going on after short writes and interruptions.
// 0, or -1 with errno.
int WriteAll(int fd, const void* data, size_t size);
// Replaces path with what body writes to the descriptor it is given (body
// returns 0, or -1 with errno). 0, or -1 with errno; the temporary file is
// gone either way.
int WriteFileAtomic(const char* path, int (*body)(int fd, void* user), void* user);
