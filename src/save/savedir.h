// The "save" directory of a running game: one game at a time keeps its
// settings there, the leftovers of a save that was cut short are cleared,
// and a save that fails says why.
#pragma once

// Takes the save directory for this game (making it when missing) and
// removes the temporary files of saves that never finished. When the lock
// cannot be had (another game holds it, the folder cannot be opened or
// made, the file system refuses locks), says so in one line on stderr and
// returns -1: this game then runs without saving. 0 otherwise.
int LockSaveDir();
// Lets the directory go (the end of the process does it as well).
void UnlockSaveDir();
// 1 when this game keeps its settings at exit.
int SaveAllowed();
// Writes the settings to "save/config" unless another game holds the
// directory; a failure is one line on stderr with the path and the reason,
// and the old file stays as it was. Returns SaveGameFlag's result.
int main_save_config();
// Whether a name in the save directory is one of the temporary files a
// save writes before it replaces the settings file.
int IsSaveTempName(const char* name);
