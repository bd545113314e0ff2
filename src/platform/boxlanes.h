// Boxes tested several at a time in the processor's vector lanes, where it
// has them (AVX2 on x86-64): the strict-overlap rule of the collision pass,
// lane by lane.
#pragma once

#include <cstdint>

// The edges of a list of boxes, one array per edge. The arrays must be
// readable up to n rounded up to a multiple of eight; what lies past n is
// never taken as a box.
struct BoxColumns {
  const int32_t* left;
  const int32_t* right;
  const int32_t* top;
  const int32_t* bottom;
  int n;
};

// Whether BoxOverlapLanes can run on this processor.
bool HasBoxLanes();
// Sets bit m (word m / 64, bit m % 64) of hits for every box m of the list
// that the box (l, r, t, b) strictly overlaps, and clears the others:
// l < right[m], left[m] < r, t < bottom[m] and top[m] < b. hits has room for
// (n + 63) / 64 words. Only call it where HasBoxLanes() says so.
void BoxOverlapLanes(const BoxColumns& list, int32_t l, int32_t r, int32_t t, int32_t b,
                     uint64_t* hits);
