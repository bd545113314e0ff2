// Helpers shared by the tests.
#pragma once

#include <string>

// A fresh empty directory under the system temporary directory.
std::string MakeTempDir(const char* tag);
// The whole content of a file; empty when it does not open.
std::string ReadWholeFile(const std::string& path);
// Removes a directory tree (best effort).
void RemoveTree(const std::string& path);

// Changes the working directory for the lifetime of the object.
class ScopedCwd {
 public:
  explicit ScopedCwd(const std::string& dir);
  ~ScopedCwd();
  ScopedCwd(const ScopedCwd&) = delete;
  ScopedCwd& operator=(const ScopedCwd&) = delete;

 private:
  std::string old_;
};
