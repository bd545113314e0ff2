// Median cut, then k-means, over the sheets' colours.
#include "palette.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

struct Colour {
  int c[3];
  double weight;
};

enum { KEPT = 2, FITTED = 256 - KEPT, KMEANS_ROUNDS = 12 };

// Every visible colour of the sheets once, with its count, in a fixed order.
std::vector<Colour> Histogram(const Rgb8Image* sheets, int n) {
  std::vector<uint32_t> keys;
  for (int s = 0; s < n; ++s) {
    const Rgb8Image& im = sheets[s];
    for (size_t i = 0; i + 2 < im.rgb.size(); i += 3) {
      uint8_t r = im.rgb[i], g = im.rgb[i + 1], b = im.rgb[i + 2];
      if (r == 0 && g == 255 && b == 0) continue;  // see-through
      keys.push_back((uint32_t)r << 16 | (uint32_t)g << 8 | b);
    }
  }
  std::sort(keys.begin(), keys.end());
  std::vector<Colour> out;
  for (size_t i = 0; i < keys.size();) {
    size_t j = i;
    while (j < keys.size() && keys[j] == keys[i]) ++j;
    out.push_back({{(int)(keys[i] >> 16), (int)(keys[i] >> 8 & 0xFF), (int)(keys[i] & 0xFF)},
                   (double)(j - i)});
    i = j;
  }
  return out;
}

struct Box {
  size_t first, last;  // [first, last) of the colour list
  double error;        // weighted squared spread about the box's mean
};

double Spread(const std::vector<Colour>& cs, size_t first, size_t last) {
  double w = 0, m[3] = {0, 0, 0};
  for (size_t i = first; i < last; ++i) {
    w += cs[i].weight;
    for (int k = 0; k < 3; ++k) m[k] += cs[i].weight * cs[i].c[k];
  }
  if (w == 0) return 0;
  double e = 0;
  for (size_t i = first; i < last; ++i)
    for (int k = 0; k < 3; ++k) {
      double d = cs[i].c[k] - m[k] / w;
      e += cs[i].weight * d * d;
    }
  return e;
}

// Splits the box of largest spread at the weighted median of its longest side
// until there are as many boxes as colours to fit (or colours to put in them).
std::vector<Box> MedianCut(std::vector<Colour>& cs, size_t want) {
  std::vector<Box> boxes;
  if (cs.empty()) return boxes;
  boxes.push_back({0, cs.size(), Spread(cs, 0, cs.size())});
  while (boxes.size() < want) {
    size_t pick = 0;
    for (size_t b = 1; b < boxes.size(); ++b)
      if (boxes[b].error > boxes[pick].error) pick = b;
    Box box = boxes[pick];
    if (box.last - box.first < 2 || box.error <= 0) break;
    int lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
    for (size_t i = box.first; i < box.last; ++i)
      for (int k = 0; k < 3; ++k) {
        lo[k] = std::min(lo[k], cs[i].c[k]);
        hi[k] = std::max(hi[k], cs[i].c[k]);
      }
    int axis = 0;
    for (int k = 1; k < 3; ++k)
      if (hi[k] - lo[k] > hi[axis] - lo[axis]) axis = k;
    std::sort(cs.begin() + (std::ptrdiff_t)box.first, cs.begin() + (std::ptrdiff_t)box.last,
              [axis](const Colour& a, const Colour& b) {
                if (a.c[axis] != b.c[axis]) return a.c[axis] < b.c[axis];
                if (a.c[0] != b.c[0]) return a.c[0] < b.c[0];
                if (a.c[1] != b.c[1]) return a.c[1] < b.c[1];
                return a.c[2] < b.c[2];
              });
    double total = 0;
    for (size_t i = box.first; i < box.last; ++i) total += cs[i].weight;
    double run = 0;
    size_t cut = box.first + 1;
    for (size_t i = box.first; i < box.last - 1; ++i) {
      run += cs[i].weight;
      cut = i + 1;
      if (run * 2 >= total) break;
    }
    boxes[pick] = {box.first, cut, Spread(cs, box.first, cut)};
    boxes.push_back({cut, box.last, Spread(cs, cut, box.last)});
  }
  return boxes;
}

long Dist2(const int* a, const double* b) {
  long d = 0;
  for (int k = 0; k < 3; ++k) {
    long e = (long)a[k] - (long)(b[k] + 0.5);
    d += e * e;
  }
  return d;
}

}  // namespace

void FitPalette(const Rgb8Image* sheets, int sheet_count, uint8_t pal[256][3]) {
  std::vector<Colour> cs = Histogram(sheets, sheet_count);
  std::vector<Box> boxes = MedianCut(cs, FITTED);
  std::vector<std::vector<double>> centre;
  for (const Box& b : boxes) {
    double w = 0, m[3] = {0, 0, 0};
    for (size_t i = b.first; i < b.last; ++i) {
      w += cs[i].weight;
      for (int k = 0; k < 3; ++k) m[k] += cs[i].weight * cs[i].c[k];
    }
    centre.push_back({m[0] / w, m[1] / w, m[2] / w});
  }
  // Lloyd's rounds: every colour to its nearest centre, every centre to the
  // weighted mean of its colours.
  std::vector<size_t> near(cs.size(), 0);
  for (int round = 0; round < KMEANS_ROUNDS && !centre.empty(); ++round) {
    for (size_t i = 0; i < cs.size(); ++i) {
      long best = -1;
      for (size_t c = 0; c < centre.size(); ++c) {
        long d = Dist2(cs[i].c, centre[c].data());
        if (best < 0 || d < best) {
          best = d;
          near[i] = c;
        }
      }
    }
    std::vector<double> sum(centre.size() * 4, 0.0);
    for (size_t i = 0; i < cs.size(); ++i) {
      double* s = &sum[near[i] * 4];
      s[0] += cs[i].weight;
      for (int k = 0; k < 3; ++k) s[k + 1] += cs[i].weight * cs[i].c[k];
    }
    for (size_t c = 0; c < centre.size(); ++c) {
      const double* s = &sum[c * 4];
      if (s[0] > 0)
        for (int k = 0; k < 3; ++k) centre[c][k] = s[k + 1] / s[0];
    }
  }
  pal[0][0] = pal[0][1] = pal[0][2] = 0;
  pal[1][0] = 0;
  pal[1][1] = 255;
  pal[1][2] = 0;
  std::vector<uint32_t> fitted;
  for (const std::vector<double>& c : centre) {
    uint32_t rgb = 0;
    for (int k = 0; k < 3; ++k)
      rgb = rgb << 8 | (uint32_t)std::min(255.0, std::max(0.0, c[k] + 0.5));
    // Pure green stays the key alone: a fitted colour there moves one step.
    if (rgb == 0x00FF00u) rgb = 0x00FE00u;
    fitted.push_back(rgb);
  }
  // Darkest first, so the swatch card reads in order; unused entries are black.
  std::sort(fitted.begin(), fitted.end(), [](uint32_t a, uint32_t b) {
    int la = 2 * (int)(a >> 16) + 5 * (int)(a >> 8 & 0xFF) + (int)(a & 0xFF);
    int lb = 2 * (int)(b >> 16) + 5 * (int)(b >> 8 & 0xFF) + (int)(b & 0xFF);
    return la != lb ? la < lb : a < b;
  });
  for (int i = KEPT; i < 256; ++i) {
    uint32_t rgb = (size_t)(i - KEPT) < fitted.size() ? fitted[(size_t)(i - KEPT)] : 0u;
    pal[i][0] = (uint8_t)(rgb >> 16);
    pal[i][1] = (uint8_t)(rgb >> 8);
    pal[i][2] = (uint8_t)rgb;
  }
}
