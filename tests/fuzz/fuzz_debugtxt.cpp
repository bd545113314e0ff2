// Fuzz target: the debug-switch reader over arbitrary "debug.txt" contents
// in memory.
#include <cstddef>
#include <cstdint>

#include "save/gameflag.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const char* const kKeys[] = {"DebugDisp", "DebugMuteki", "DebugKey", "=", ""};
  const char* text = reinterpret_cast<const char*>(data);
  for (const char* key : kKeys) {
    int v = GetConfigText(text, size, key);
    if (v < 0) __builtin_trap();  // the reader never yields a negative switch
  }
  return 0;
}
