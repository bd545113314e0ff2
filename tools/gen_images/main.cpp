// The picture half of the asset generator: the two sprite sheets, the 8-bit
// palette, the desktop icon and a numbered contact sheet, all painted from code.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "art.h"
#include "common/font.h"
#include "common/imagefile.h"
#include "common/raster.h"
#include "palette.h"
#include "platform/charcode.h"

namespace {

// A 4 x 4 ordered-dither threshold: soft alpha becomes a pattern of holes.
float BayerThreshold(int x, int y) {
  static const int m[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  return ((float)m[y & 3][x & 3] + 0.5f) / 16.0f;
}

// 0..1 to a rounded byte.
uint8_t ToByte(float v) {
  float k = Clamp01(v) * 255.0f + 0.5f;
  return (uint8_t)(int)k;
}

// Writes a painted sprite into its sheet rectangle; see-through pixels become
// pure green, and a painted pure green is nudged so it stays visible.
void PutOnSheet(Rgb8Image& sheet, const CharCode& cc, const Canvas& c) {
  for (int y = 0; y < c.h; y++) {
    for (int x = 0; x < c.w; x++) {
      int sx = cc.src_x + x, sy = cc.src_y + y;
      if (sx < 0 || sy < 0 || sx >= sheet.w || sy >= sheet.h) continue;
      const Rgba& p = c.px[(size_t)y * (size_t)c.w + (size_t)x];
      uint8_t* d = &sheet.rgb[((size_t)sy * (size_t)sheet.w + (size_t)sx) * 3];
      // Faint glow tails vanish, the middle of the range becomes a lace.
      if (SmoothStep(0.12f, 0.88f, p.a) < BayerThreshold(sx, sy)) {
        d[0] = 0;
        d[1] = 255;
        d[2] = 0;
        continue;
      }
      d[0] = ToByte(p.r);
      d[1] = ToByte(p.g);
      d[2] = ToByte(p.b);
      if (d[0] == 0 && d[1] == 255 && d[2] == 0) d[1] = 254;
    }
  }
}

// Sheet size: every rectangle of that sheet fits, rounded up to 8 pixels.
void SheetSize(int sheet, int* w, int* h) {
  *w = 8;
  *h = 8;
  for (int i = 1; i < g_CCodeCount; i++) {
    const CharCode& cc = g_CharCodeData[i];
    if (cc.sheet != sheet) continue;
    if (cc.src_x + cc.width > *w) *w = cc.src_x + cc.width;
    if (cc.src_y + cc.height > *h) *h = cc.src_y + cc.height;
  }
  *w = (*w + 7) & ~7;
  *h = (*h + 7) & ~7;
}

// Larger records first, so a record nested inside another is painted last.
std::vector<int> PaintOrder() {
  std::vector<int> order;
  for (int i = 1; i < g_CCodeCount; i++) order.push_back(i);
  for (size_t i = 1; i < order.size(); i++) {
    for (size_t j = i; j > 0; j--) {
      const CharCode& a = g_CharCodeData[order[j - 1]];
      const CharCode& b = g_CharCodeData[order[j]];
      if (a.width * a.height >= b.width * b.height) break;
      int t = order[j - 1];
      order[j - 1] = order[j];
      order[j] = t;
    }
  }
  return order;
}

// The 8-bit display palette fitted to the sheets, shown as a 16 x 16 swatch card.
int WritePalette(const std::string& path, const Rgb8Image sheets[3]) {
  uint8_t pal[256][3];
  FitPalette(&sheets[1], 2, pal);
  const int cell = 8, side = 16 * cell;
  std::vector<uint8_t> idx((size_t)side * side);
  for (int y = 0; y < side; y++)
    for (int x = 0; x < side; x++)
      idx[(size_t)y * side + x] = (uint8_t)((y / cell) * 16 + x / cell);
  return WriteBmp8(path, side, side, idx, pal);
}

// Canvas to 8-bit RGB over a background colour.
void Flatten(const Canvas& c, Rgb8Image& out, Rgba bg) {
  Rgb8Init(out, c.w, c.h, 0, 0, 0);
  for (size_t i = 0; i < c.px.size(); i++) {
    const Rgba& p = c.px[i];
    out.rgb[i * 3] = ToByte(p.r * p.a + bg.r * (1 - p.a));
    out.rgb[i * 3 + 1] = ToByte(p.g * p.a + bg.g * (1 - p.a));
    out.rgb[i * 3 + 2] = ToByte(p.b * p.a + bg.b * (1 - p.a));
  }
}

// Canvas to 8-bit RGBA, the alpha kept: what lies outside the shapes stays
// see-through.
void ToRgba(const Canvas& c, Rgba8Image& out) {
  out.w = c.w;
  out.h = c.h;
  out.rgba.assign((size_t)c.w * (size_t)c.h * 4, 0);
  for (size_t i = 0; i < c.px.size(); i++) {
    const Rgba& p = c.px[i];
    out.rgba[i * 4] = ToByte(p.r);
    out.rgba[i * 4 + 1] = ToByte(p.g);
    out.rgba[i * 4 + 2] = ToByte(p.b);
    out.rgba[i * 4 + 3] = ToByte(p.a);
  }
}

// The desktop icon: the player's ship over a night sky in a rounded tile on a
// transparent background, 256 pixels square; the picture is kept in out.
int WriteIcon(const std::string& path, Rgba8Image& out) {
  Canvas sky;
  CanvasInit(sky, 256, 256, Rgba{0, 0, 0, 0});
  Canvas inner;
  CanvasInit(inner, 256, 256, Rgba{0, 0, 0, 0});
  DrawStarSky(inner, 77, Hex(0x070A26), Hex(0x3A1E5C), 60);
  DrawSkyline(inner, 256, 70, 5, Hex(0x0A0C1E), Hex(0xFFD27A), 0.25f);
  inner.scale = 4.6f;
  inner.ox = 128.0f - 19.0f * 4.6f;
  inner.oy = 120.0f - 23.0f * 4.6f;
  DrawPlayerShip(inner, 1);
  inner.scale = 1.0f;
  inner.ox = inner.oy = 0.0f;
  // Keep the tile shape: a rounded square with a bright rim.
  PaintShape(
      sky, 0, 0, 256, 256, [](float x, float y) { return SdBox(x, y, 128, 128, 124, 124, 40); },
      [&](float x, float y) {
        int ix = (int)x, iy = (int)y;
        if (ix > 255) ix = 255;
        if (iy > 255) iy = 255;
        Rgba p = inner.px[(size_t)iy * 256 + (size_t)ix];
        Rgba base = Hex(0x070A26);
        return Rgba{p.r * p.a + base.r * (1 - p.a), p.g * p.a + base.g * (1 - p.a),
                    p.b * p.a + base.b * (1 - p.a), 1.0f};
      });
  Canvas rim;
  CanvasInit(rim, 256, 256, Rgba{0, 0, 0, 0});
  Fill(
      rim, 0, 0, 256, 256,
      [](float x, float y) {
        float d = SdBox(x, y, 128, 128, 124, 124, 40);
        return d < 0 ? -d - 4.0f : d;
      },
      Hex(0x8FD8FF));
  Composite(sky, rim, 0, 0);
  ToRgba(sky, out);
  return WritePngRgba(path, out);
}

// The picture shrunk to size x size, each pixel the mean of the source area
// it covers (partly covered source pixels count by the part they give). The
// colours are weighted by their opacity, so the see-through border adds no
// dark fringe to the tile's edge.
Rgba8Image Shrink(const Rgba8Image& src, int size) {
  Rgba8Image out;
  out.w = out.h = size;
  out.rgba.assign((size_t)size * (size_t)size * 4, 0);
  const double k = (double)src.w / size;
  for (int y = 0; y < size; y++)
    for (int x = 0; x < size; x++) {
      double sum[3] = {0, 0, 0}, alpha = 0, area = 0;
      for (int sy = (int)(y * k); sy < src.h && sy < (y + 1) * k; sy++) {
        double hy = std::min(sy + 1.0, (y + 1) * k) - std::max((double)sy, y * k);
        for (int sx = (int)(x * k); sx < src.w && sx < (x + 1) * k; sx++) {
          double a = hy * (std::min(sx + 1.0, (x + 1) * k) - std::max((double)sx, x * k));
          const uint8_t* p = &src.rgba[((size_t)sy * (size_t)src.w + (size_t)sx) * 4];
          for (int c = 0; c < 3; c++) sum[c] += a * p[3] * p[c];
          alpha += a * p[3];
          area += a;
        }
      }
      uint8_t* d = &out.rgba[((size_t)y * (size_t)size + (size_t)x) * 4];
      if (alpha > 0)
        for (int c = 0; c < 3; c++) d[c] = (uint8_t)(sum[c] / alpha + 0.5);
      d[3] = (uint8_t)(alpha / area + 0.5);
    }
  return out;
}

// The icon at the desktop's usual sizes, icon/NxN/tessaroon.png, from the
// 256-pixel one.
int WriteIconSizes(const std::string& dir, const Rgba8Image& big) {
  static const int kSizes[] = {16, 32, 48, 64, 128, 256};
  int bad = 0;
  for (int size : kSizes) {
    std::string sub = dir + "/" + std::to_string(size) + "x" + std::to_string(size);
    if (MakeDirs(sub) != 0) return -1;
    bad |= WritePngRgba(sub + "/tessaroon.png", size == big.w ? big : Shrink(big, size));
  }
  return bad;
}

// Every sprite of the table, shrunk to fit a cell over a checkerboard, with its number.
int WriteContactSheet(const std::string& path, const Rgb8Image sheets[3]) {
  const int cols = 10, cw = 180, ch = 170, pic_w = 170, pic_h = 140;
  int rows = (g_CCodeCount - 1 + cols - 1) / cols;
  Canvas c;
  CanvasInit(c, cols * cw, rows * ch, Hex(0x202028));
  FontStyle st = FontStyleGame();
  for (int code = 1; code < g_CCodeCount; code++) {
    const CharCode& cc = g_CharCodeData[code];
    int cx = ((code - 1) % cols) * cw, cy = ((code - 1) / cols) * ch;
    char label[16];
    std::snprintf(label, sizeof label, "%d", code);
    DrawText(c, cx + 5, cy + 4, label, 2, 18, st);
    // Small sprites are enlarged (at most 3x) so they can be judged.
    float k = 3.0f;
    if (cc.width * k > pic_w) k = (float)pic_w / (float)cc.width;
    if (cc.height * k > pic_h) k = (float)pic_h / (float)cc.height;
    int dw = (int)(cc.width * k), dh = (int)(cc.height * k);
    if (dw < 1) dw = 1;
    if (dh < 1) dh = 1;
    int ox = cx + 5 + (pic_w - dw) / 2, oy = cy + 24 + (pic_h - dh) / 2;
    const Rgb8Image& sh = sheets[cc.sheet];
    for (int y = 0; y < dh; y++)
      for (int x = 0; x < dw; x++) {
        int sx = cc.src_x + (int)((float)x / k), sy = cc.src_y + (int)((float)y / k);
        if (sx >= sh.w || sy >= sh.h) continue;
        const uint8_t* p = &sh.rgb[((size_t)sy * (size_t)sh.w + (size_t)sx) * 3];
        Rgba col;
        if (p[0] == 0 && p[1] == 255 && p[2] == 0) {
          col = (((x / 6) + (y / 6)) & 1) ? Hex(0x55555F) : Hex(0x70707A);
        } else {
          col = Rgba{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, 1.0f};
        }
        Over(c, ox + x, oy + y, col, 1.0f);
      }
  }
  Rgb8Image out;
  Flatten(c, out, Hex(0x000000));
  return WritePng(path, out);
}

}  // namespace

// gen_images <run_dir>: writes image/cg/boot01_0.bmp, boot01_1.bmp, image/color.bmp,
// icon/tessaroon.png, icon/NxN/tessaroon.png and contact_sheet.png under run_dir.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: gen_images <run_dir>\n");
    return 2;
  }
  std::string run = argv[1];
  if (MakeDirs(run + "/image/cg") != 0 || MakeDirs(run + "/icon") != 0) {
    std::fprintf(stderr, "gen_images: cannot create directories under %s\n", run.c_str());
    return 1;
  }
  Rgb8Image sheets[3];
  for (int s = 1; s <= 2; s++) {
    int w, h;
    SheetSize(s, &w, &h);
    Rgb8Init(sheets[s], w, h, 0, 255, 0);
  }
  // Records are painted independently on two threads, then laid on the sheets in
  // a fixed order, so the result never depends on the threads' timing.
  GlyphRows('A');
  std::vector<Canvas> painted((size_t)g_CCodeCount);
  auto work = [&painted](int first) {
    for (int code = 1 + first; code < g_CCodeCount; code += 2) {
      const CharCode& cc = g_CharCodeData[code];
      if (cc.sheet < 1 || cc.sheet > 2 || cc.width <= 0 || cc.height <= 0) continue;
      PaintStandalone(code, painted[(size_t)code]);
    }
  };
  std::thread helper(work, 1);
  work(0);
  helper.join();
  for (int code : PaintOrder()) {
    const CharCode& cc = g_CharCodeData[code];
    if (cc.sheet < 1 || cc.sheet > 2 || cc.width <= 0 || cc.height <= 0) continue;
    PutOnSheet(sheets[cc.sheet], cc, painted[(size_t)code]);
    painted[(size_t)code] = Canvas();
  }
  int bad = 0;
  bad |= WriteBmp24(run + "/image/cg/boot01_0.bmp", sheets[1]);
  bad |= WriteBmp24(run + "/image/cg/boot01_1.bmp", sheets[2]);
  bad |= WritePalette(run + "/image/color.bmp", sheets);
  Rgba8Image icon;
  bad |= WriteIcon(run + "/icon/tessaroon.png", icon);
  bad |= WriteIconSizes(run + "/icon", icon);
  bad |= WriteContactSheet(run + "/contact_sheet.png", sheets);
  if (bad) {
    std::fprintf(stderr, "gen_images: cannot write pictures under %s\n", run.c_str());
    return 1;
  }
  return 0;
}
