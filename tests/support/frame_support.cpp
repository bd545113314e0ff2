#include "support/frame_support.h"

#include <stdint.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/support.h"

namespace fs = std::filesystem;

FrameSandbox::FrameSandbox(bool with_save_dir, bool with_assets) {
  // Headless drivers unless the environment already names others.
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  dir = MakeTempDir("frame");
  old_cwd = fs::current_path().string();
  std::error_code ec;
  if (with_save_dir) fs::create_directory(dir + "/save", ec);
  if (with_assets) {
    std::string run = TESSAROON_RUN_DIR;
    if (fs::exists(run + "/image/cg/boot01_0.bmp") && fs::exists(run + "/sound/se/hit.wav")) {
      fs::create_directory_symlink(run + "/image", dir + "/image", ec);
      fs::create_directory_symlink(run + "/sound", dir + "/sound", ec);
      has_assets = !ec;
    }
  }
  fs::current_path(dir);
}

FrameSandbox::~FrameSandbox() {
  std::error_code ec;
  fs::current_path(old_cwd, ec);
  RemoveTree(dir);
}

void WriteFileBytes(const std::string& path, const std::string& bytes) {
  FILE* fp = std::fopen(path.c_str(), "wb");
  if (!fp) return;
  std::fwrite(bytes.data(), 1, bytes.size(), fp);
  std::fclose(fp);
}

std::string ReadFileBytes(const std::string& path) { return ReadWholeFile(path); }

static void put_le(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back((char)((v >> (8 * i)) & 0xFF));
}

void WriteTestWav(const std::string& path, int milliseconds) {
  const uint32_t rate = 44100;
  const uint32_t frames = rate * (uint32_t)milliseconds / 1000;
  const uint32_t data_bytes = frames * 4;
  std::string s = "RIFF";
  put_le(s, 36 + data_bytes, 4);
  s += "WAVEfmt ";
  put_le(s, 16, 4);
  put_le(s, 1, 2);  // PCM
  put_le(s, 2, 2);  // stereo
  put_le(s, rate, 4);
  put_le(s, rate * 4, 4);
  put_le(s, 4, 2);
  put_le(s, 16, 2);
  s += "data";
  put_le(s, data_bytes, 4);
  for (uint32_t i = 0; i < frames; ++i) {
    int16_t v = ((i / 50) % 2) ? 8000 : -8000;
    put_le(s, (uint16_t)v, 2);
    put_le(s, (uint16_t)v, 2);
  }
  WriteFileBytes(path, s);
}
