// The box lanes on x86-64: eight boxes per AVX2 step; elsewhere there are none.
#include "platform/boxlanes.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>

#include "platform/cpu.h"

bool HasBoxLanes() {
  return HasAvx2();
}

// x < y in every lane, as y > x.
__attribute__((target("avx2"), always_inline)) static inline __m256i Less(__m256i x, __m256i y) {
  return _mm256_cmpgt_epi32(y, x);
}

__attribute__((target("avx2"))) static inline __m256i Load8(const int32_t* v, int m) {
  return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(v + m));
}

__attribute__((target("avx2"))) void BoxOverlapLanes(const BoxColumns& list, int32_t l, int32_t r,
                                                     int32_t t, int32_t b, uint64_t* hits) {
  const __m256i al = _mm256_set1_epi32(l), ar = _mm256_set1_epi32(r);
  const __m256i at = _mm256_set1_epi32(t), ab = _mm256_set1_epi32(b);
  const int words = (list.n + 63) / 64;
  for (int w = 0; w < words; ++w) hits[w] = 0;
  for (int m = 0; m < list.n; m += 8) {
    const __m256i over = _mm256_and_si256(
        _mm256_and_si256(Less(al, Load8(list.right, m)), Less(Load8(list.left, m), ar)),
        _mm256_and_si256(Less(at, Load8(list.bottom, m)), Less(Load8(list.top, m), ab)));
    const uint64_t bits = static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(over)));
    hits[m >> 6] |= bits << (m & 63);
  }
  // Lanes past the last box read whatever the arrays hold there.
  if (list.n & 63) hits[words - 1] &= (uint64_t{1} << (list.n & 63)) - 1;
}

#else

bool HasBoxLanes() {
  return false;
}

void BoxOverlapLanes(const BoxColumns&, int32_t, int32_t, int32_t, int32_t, uint64_t*) {}

#endif
