// Direction and motion helpers: moving along a direction, aiming, homing
// turns, the cheap distance, and the play-field bounds.
#include "act/dirmove.h"

#include <cstdint>

#include "act/object.h"
#include "platform/maths.h"

int func_return_x = 0;
int func_return_y = 0;

// A 32-bit pattern read back as a signed value (two's complement).
static int ToInt32(uint32_t v) {
  return v <= 0x7fffffffu ? static_cast<int>(v) : -static_cast<int>(~v) - 1;
}

// Floor shift by 16 of a signed 32-bit value.
static int Asr16(int v) {
  if (v >= 0) return v >> 16;
  return -static_cast<int>(~static_cast<uint32_t>(v) >> 16) - 1;
}

// The fixed-point product every mover uses.
int MulShift16(int value, int fixed) {
  uint32_t p = static_cast<uint32_t>(value) * static_cast<uint32_t>(fixed);
  return Asr16(ToInt32(p));
}

// Wrapping sums, so extreme positions never trap.
int WrapAdd(int a, int b) {
  return ToInt32(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
int WrapSub(int a, int b) {
  return ToInt32(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// Moves (x, y) by speed along dir; the result lands in func_return_x/y.
void DirMove(int dir, int speed, int x, int y) {
  func_return_x = WrapAdd(x, MulShift16(speed, funcSin(dir)));
  func_return_y = WrapAdd(y, MulShift16(speed, funcCos(dir)));
}

void move_on_course(CharctarBuffer& r) {
  DirMove(r.dir, r.speed, r.x, r.y);
  r.x = func_return_x;
  r.y = func_return_y;
}

// Direction from (x, y) toward the player.
int FigDir(int x, int y) {
  return funcTan2(WrapSub(x, player[0].x), WrapSub(y, player[0].y));
}

// Direction from (x1, y1) toward (x2, y2).
int PointDir(int x1, int y1, int x2, int y2) {
  return funcTan2(WrapSub(x1, x2), WrapSub(y1, y2));
}

// Any direction from -1024 upward into 0..1023 (truncating remainder).
int DirWrap(int dir) {
  if (dir < 0) dir += 1024;
  return dir % 1024;
}

// Turns current toward target by at most step; half a turn away goes clockwise.
int EndDirAddDir(int target, int current, int step) {
  int d = WrapSub(target, current);
  if (d < 0) d = WrapAdd(d, 1024);
  int result;
  if (d == 0 || step >= d) {
    result = target;
  } else if (d <= 512) {
    result = WrapAdd(current, step);
  } else {
    result = WrapSub(current, step);
  }
  return DirWrap(result);
}

// The cheap distance: the smaller difference plus half the larger.
int Kinjiti(int x1, int y1, int x2, int y2) {
  int64_t dx = static_cast<int64_t>(x1) - x2;
  int64_t dy = static_cast<int64_t>(y1) - y2;
  if (dx < 0) dx = -dx;
  if (dy < 0) dy = -dy;
  int64_t r = dx > dy ? dy + dx / 2 : dx + dy / 2;
  return r > 0x7fffffff ? 0x7fffffff : static_cast<int>(r);
}

// 1 when (x, y) lies more than margin pixels outside the map.
int limit(int x, int y, int margin) {
  int64_t m = static_cast<int64_t>(margin) * 100;
  if (x + m < 0) return 1;
  if (x - m > getMapWidth()) return 1;
  if (y + m < 0) return 1;
  if (y - m > getMapHeight()) return 1;
  return 0;
}
