#include "support/support.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>

std::string MakeTempDir(const char* tag) {
  std::string templ = (std::filesystem::temp_directory_path() / (std::string("tessaroon-") + tag + "-XXXXXX")).string();
  char* made = mkdtemp(templ.data());
  return made ? std::string(made) : std::string();
}

void RemoveTree(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove_all(path, ec);
}

ScopedCwd::ScopedCwd(const std::string& dir) : old_(std::filesystem::current_path().string()) {
  std::filesystem::current_path(dir);
}

ScopedCwd::~ScopedCwd() {
  std::error_code ec;
  std::filesystem::current_path(old_, ec);
}
