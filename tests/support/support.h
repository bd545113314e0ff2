// Helpers shared by the tests.
#pragma once

#include <string>

// A fresh empty directory under the system temporary directory.
std::string MakeTempDir(const char* tag);
// The whole content of a file; empty when it does not open.
std::string ReadWholeFile(const std::string& path);
// Removes a directory tree (best effort).
void RemoveTree(const std::string& path);
// Removes whatever is at a path (file, link or tree), even when its mode bits
// keep the owner out.
void RemovePath(const std::string& path);
// Replaces whatever is at a path with a file of these bytes. A link is
// replaced, never written through.
void PutFile(const std::string& path, const std::string& bytes);
// Replaces whatever is at a path with an empty directory.
void PutDir(const std::string& path);

// A fresh working directory for one test, laid out as the game expects it:
// "save/" unless asked not to, and the generated pictures and sounds when
// they exist, linked as the two directories "image" and "sound" or, so that
// a test can spoil one file, one file at a time in real directories. SDL's
// video and audio drivers default to "dummy". The old working directory comes
// back and the directory goes, whatever mode bits a test left, on destruction.
struct Sandbox {
  enum Assets { NO_ASSETS, ASSET_DIRS, ASSET_FILES };
  explicit Sandbox(bool with_save_dir = true, Assets assets = ASSET_DIRS);
  ~Sandbox();
  Sandbox(const Sandbox&) = delete;
  Sandbox& operator=(const Sandbox&) = delete;

  std::string dir;
  std::string old_cwd;
  bool has_assets = false;  // every asset asked for is there
};
// The generated asset at this relative path ("image/cg/boot01_0.bmp").
std::string AssetPath(const std::string& rel);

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
