// Helpers for tests of the program frame, the settings and the sound player.
#pragma once

#include <string>

// A fresh working directory for one test: holds "save/" (unless asked not
// to) and, when the generated pictures and sounds exist, links "image" and
// "sound" to them. SDL's video and audio drivers default to "dummy". The old
// working directory comes back on destruction.
struct FrameSandbox {
  explicit FrameSandbox(bool with_save_dir = true, bool with_assets = true);
  ~FrameSandbox();
  FrameSandbox(const FrameSandbox&) = delete;
  FrameSandbox& operator=(const FrameSandbox&) = delete;

  std::string dir;
  std::string old_cwd;
  bool has_assets = false;
};

// Writes a file with the given bytes.
void WriteFileBytes(const std::string& path, const std::string& bytes);
// Reads a whole file; empty when it does not open.
std::string ReadFileBytes(const std::string& path);

// Writes a 44100 Hz, 16-bit stereo WAV file holding a square tone.
void WriteTestWav(const std::string& path, int milliseconds);
