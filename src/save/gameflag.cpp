// Placeholder until this part is built.
#include "save/gameflag.h"

int gameflag[GAMEFLAG_NUM]{};
int g_DebugDisp{};
int g_DebugMuteki{};
int g_DebugKey{};
int GetSaveDate(int) { return {}; }
void SetSaveDate(int, int) {}
int AddSaveDate(int, int) { return {}; }
void ResetGameFlag() {}
int LoadGameFlag(const char*) { return {}; }
int SaveGameFlag(const char*) { return {}; }
int GetConfig(const char*, const char*) { return {}; }
void main_init_config() {}
