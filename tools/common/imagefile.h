// Writing pictures: 24-bit and 8-bit palettized BMP for the game, PNG for the desktop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit RGB picture, rows top to bottom.
struct Rgb8Image {
  int w = 0;
  int h = 0;
  std::vector<uint8_t> rgb;  // 3 bytes per pixel
};

// The same with a straight (not premultiplied) alpha byte after each pixel's colour.
struct Rgba8Image {
  int w = 0;
  int h = 0;
  std::vector<uint8_t> rgba;  // 4 bytes per pixel
};

void Rgb8Init(Rgb8Image& img, int w, int h, uint8_t r, uint8_t g, uint8_t b);

// Each returns 0 on success, -1 when the file cannot be written.
int WriteBmp24(const std::string& path, const Rgb8Image& img);
int WriteBmp8(const std::string& path, int w, int h, const std::vector<uint8_t>& index,
              const uint8_t palette[256][3]);
int WritePng(const std::string& path, const Rgb8Image& img);
int WritePngRgba(const std::string& path, const Rgba8Image& img);

// Makes the directory and its parents (like mkdir -p); 0 on success.
int MakeDirs(const std::string& path);
