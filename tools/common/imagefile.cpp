// BMP and PNG writers. Every byte is fixed by the pixels, so output is reproducible.
#include "common/imagefile.h"

#include <sys/stat.h>
#include <zlib.h>

#include <cerrno>
#include <cstdio>

// Fills a new picture with one colour.
void Rgb8Init(Rgb8Image& img, int w, int h, uint8_t r, uint8_t g, uint8_t b) {
  img.w = w;
  img.h = h;
  img.rgb.resize((size_t)w * (size_t)h * 3);
  for (size_t i = 0; i < img.rgb.size(); i += 3) {
    img.rgb[i] = r;
    img.rgb[i + 1] = g;
    img.rgb[i + 2] = b;
  }
}

// Little-endian and big-endian field writers.
static void Put16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back((uint8_t)(x & 255));
  v.push_back((uint8_t)((x >> 8) & 255));
}

static void Put32(std::vector<uint8_t>& v, uint32_t x) {
  Put16(v, x & 0xFFFFu);
  Put16(v, x >> 16);
}

static void PutBe32(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back((uint8_t)(x >> 24));
  v.push_back((uint8_t)((x >> 16) & 255));
  v.push_back((uint8_t)((x >> 8) & 255));
  v.push_back((uint8_t)(x & 255));
}

// Writes a whole buffer to a file.
static int WriteAll(const std::string& path, const std::vector<uint8_t>& data) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return -1;
  size_t n = std::fwrite(data.data(), 1, data.size(), f);
  int closed = std::fclose(f);
  return (n == data.size() && closed == 0) ? 0 : -1;
}

// The 14-byte file header and the 40-byte BITMAPINFOHEADER.
static void BmpHeaders(std::vector<uint8_t>& v, int w, int h, int bpp, uint32_t colours,
                       uint32_t image_size) {
  uint32_t offset = 14 + 40 + colours * 4;
  v.push_back('B');
  v.push_back('M');
  Put32(v, offset + image_size);
  Put32(v, 0);
  Put32(v, offset);
  Put32(v, 40);
  Put32(v, (uint32_t)w);
  Put32(v, (uint32_t)h);  // positive: rows bottom-up
  Put16(v, 1);
  Put16(v, (uint32_t)bpp);
  Put32(v, 0);  // no compression
  Put32(v, image_size);
  Put32(v, 2835);
  Put32(v, 2835);
  Put32(v, colours);
  Put32(v, 0);
}

// 24-bit BMP, rows bottom-up, each padded to four bytes, pixels stored B, G, R.
int WriteBmp24(const std::string& path, const Rgb8Image& img) {
  uint32_t stride = ((uint32_t)img.w * 3 + 3) & ~3u;
  std::vector<uint8_t> v;
  v.reserve(54 + (size_t)stride * (size_t)img.h);
  BmpHeaders(v, img.w, img.h, 24, 0, stride * (uint32_t)img.h);
  for (int y = img.h - 1; y >= 0; y--) {
    const uint8_t* row = &img.rgb[(size_t)y * (size_t)img.w * 3];
    for (int x = 0; x < img.w; x++) {
      v.push_back(row[x * 3 + 2]);
      v.push_back(row[x * 3 + 1]);
      v.push_back(row[x * 3]);
    }
    for (uint32_t p = (uint32_t)img.w * 3; p < stride; p++) v.push_back(0);
  }
  return WriteAll(path, v);
}

// 8-bit BMP with a 256-entry palette.
int WriteBmp8(const std::string& path, int w, int h, const std::vector<uint8_t>& index,
              const uint8_t palette[256][3]) {
  uint32_t stride = ((uint32_t)w + 3) & ~3u;
  std::vector<uint8_t> v;
  BmpHeaders(v, w, h, 8, 256, stride * (uint32_t)h);
  for (int i = 0; i < 256; i++) {
    v.push_back(palette[i][2]);
    v.push_back(palette[i][1]);
    v.push_back(palette[i][0]);
    v.push_back(0);
  }
  for (int y = h - 1; y >= 0; y--) {
    for (int x = 0; x < w; x++) v.push_back(index[(size_t)y * (size_t)w + (size_t)x]);
    for (uint32_t p = (uint32_t)w; p < stride; p++) v.push_back(0);
  }
  return WriteAll(path, v);
}

// One PNG chunk: length, type, data, CRC over type and data.
static void PngChunk(std::vector<uint8_t>& v, const char* type, const std::vector<uint8_t>& data) {
  PutBe32(v, (uint32_t)data.size());
  size_t start = v.size();
  for (int i = 0; i < 4; i++) v.push_back((uint8_t)type[i]);
  v.insert(v.end(), data.begin(), data.end());
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, &v[start], (uInt)(v.size() - start));
  PutBe32(v, (uint32_t)crc);
}

// An 8-bit PNG of colour type 2 (RGB, 3 bytes a pixel) or 6 (RGBA, 4 bytes),
// every row with filter 0, deflated by zlib.
static int WritePngPixels(const std::string& path, int w, int h, int type,
                          const std::vector<uint8_t>& px) {
  const size_t row_bytes = (size_t)w * (type == 6 ? 4 : 3);
  std::vector<uint8_t> raw;
  raw.reserve((size_t)h * (row_bytes + 1));
  for (int y = 0; y < h; y++) {
    raw.push_back(0);
    const uint8_t* row = &px[(size_t)y * row_bytes];
    raw.insert(raw.end(), row, row + row_bytes);
  }
  uLongf packed_len = compressBound((uLong)raw.size());
  std::vector<uint8_t> packed(packed_len);
  if (compress2(packed.data(), &packed_len, raw.data(), (uLong)raw.size(), 6) != Z_OK) return -1;
  packed.resize(packed_len);

  std::vector<uint8_t> v = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<uint8_t> ihdr;
  PutBe32(ihdr, (uint32_t)w);
  PutBe32(ihdr, (uint32_t)h);
  ihdr.push_back(8);  // bit depth
  ihdr.push_back((uint8_t)type);
  ihdr.push_back(0);
  ihdr.push_back(0);
  ihdr.push_back(0);
  PngChunk(v, "IHDR", ihdr);
  PngChunk(v, "IDAT", packed);
  PngChunk(v, "IEND", {});
  return WriteAll(path, v);
}

int WritePng(const std::string& path, const Rgb8Image& img) {
  return WritePngPixels(path, img.w, img.h, 2, img.rgb);
}

int WritePngRgba(const std::string& path, const Rgba8Image& img) {
  return WritePngPixels(path, img.w, img.h, 6, img.rgba);
}

// mkdir -p.
int MakeDirs(const std::string& path) {
  std::string part;
  for (size_t i = 0; i <= path.size(); i++) {
    if (i == path.size() || path[i] == '/') {
      if (!part.empty() && part != "." && mkdir(part.c_str(), 0755) != 0 && errno != EEXIST) {
        return -1;
      }
    }
    if (i < path.size()) part.push_back(path[i]);
  }
  return 0;
}
