// Fuzz target: the debug-switch reader over arbitrary "debug.txt" contents.
#include <cstddef>
#include <cstdint>

#include "fuzz/fuzz_common.h"
#include "save/gameflag.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string path = WriteScratch("debug.txt", data, size);
  static const char* const kKeys[] = {"DebugDisp", "DebugMuteki", "DebugKey", "=", ""};
  for (const char* key : kKeys) {
    int v = GetConfig(path.c_str(), key);
    if (v < 0) __builtin_trap();  // the reader never yields a negative switch
  }
  return 0;
}
