// The screenshot tool: one scene's picture is a real 640 x 360 screen of the
// game, not an empty one, and two runs write the same bytes.
#include <gtest/gtest.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

std::vector<uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

uint32_t Be32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) << 24 | static_cast<uint32_t>(p[1]) << 16 |
         static_cast<uint32_t>(p[2]) << 8 | p[3];
}

// The pixels of an 8-bit RGB PNG written by our own writer (one IDAT, every
// row unfiltered); empty when the file is not of that form.
std::vector<uint8_t> DecodeRgbPng(const std::vector<uint8_t>& png, int* w, int* h) {
  static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (png.size() < 33 || !std::equal(kSig, kSig + 8, png.begin())) return {};
  *w = static_cast<int>(Be32(&png[16]));
  *h = static_cast<int>(Be32(&png[20]));
  if (png[24] != 8 || png[25] != 2 || *w <= 0 || *h <= 0 || *w > 4096 || *h > 4096) return {};
  std::vector<uint8_t> packed;
  for (size_t at = 8; at + 12 <= png.size();) {
    uint32_t len = Be32(&png[at]);
    if (at + 12 + len > png.size()) return {};
    if (std::string(png.begin() + at + 4, png.begin() + at + 8) == "IDAT")
      packed.insert(packed.end(), png.begin() + at + 8, png.begin() + at + 8 + len);
    at += 12 + len;
  }
  std::vector<uint8_t> raw(static_cast<size_t>(*h) * (static_cast<size_t>(*w) * 3 + 1));
  uLongf raw_len = raw.size();
  if (uncompress(raw.data(), &raw_len, packed.data(), packed.size()) != Z_OK ||
      raw_len != raw.size())
    return {};
  std::vector<uint8_t> rgb;
  for (int y = 0; y < *h; ++y) {
    const uint8_t* row = &raw[static_cast<size_t>(y) * (static_cast<size_t>(*w) * 3 + 1)];
    if (row[0] != 0) return {};
    rgb.insert(rgb.end(), row + 1, row + 1 + static_cast<size_t>(*w) * 3);
  }
  return rgb;
}

class ShotsSmoke : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("tessaroon-shots-test-" + std::to_string(getpid()));
    fs::remove_all(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // Runs the tool for one scene into dir_/sub; the exit status.
  int RunTool(const std::string& sub, const std::string& scene) {
    std::string cmd = std::string("\"") + TESSAROON_BINARY_DIR + "/tessaroon-shots\" \"" +
                      (dir_ / sub).string() + "\" --only " + scene + " >/dev/null";
    return std::system(cmd.c_str());
  }

  fs::path dir_;
};

TEST_F(ShotsSmoke, TitleIsTheGamesScreenAndRepeatsByteForByte) {
  ASSERT_EQ(RunTool("a", "title"), 0);
  ASSERT_EQ(RunTool("b", "title"), 0);
  std::vector<uint8_t> a = ReadFile(dir_ / "a" / "title.png");
  std::vector<uint8_t> b = ReadFile(dir_ / "b" / "title.png");
  int w = 0, h = 0;
  std::vector<uint8_t> rgb = DecodeRgbPng(a, &w, &h);
  ASSERT_FALSE(rgb.empty());
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 360);
  // A drawn title has its picture, logo and text: many colours, little black.
  std::set<uint32_t> colours;
  size_t black = 0;
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
    colours.insert(static_cast<uint32_t>(rgb[i]) << 16 | rgb[i + 1] << 8 | rgb[i + 2]);
    if (rgb[i] == 0 && rgb[i + 1] == 0 && rgb[i + 2] == 0) ++black;
  }
  EXPECT_GT(colours.size(), 200u);
  EXPECT_LT(black, rgb.size() / 3 / 2);
  EXPECT_EQ(a, b);
}

TEST_F(ShotsSmoke, UnknownSceneFails) {
  EXPECT_NE(RunTool("c", "no_such_scene"), 0);
  EXPECT_FALSE(fs::exists(dir_ / "c" / "no_such_scene.png"));
}

}  // namespace
