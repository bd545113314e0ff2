// Placeholder until this part is built.
#include "platform/dconv.h"

const uint16_t SinTable[1026] = {};
const uint16_t AtanTable[1040] = {};
int MOTsin(uint16_t) { return {}; }
int MOTcos(uint16_t) { return {}; }
int MOTatanSub(int, int) { return {}; }
int MOTatan(int, int) { return {}; }
int funcSin(int) { return {}; }
int funcCos(int) { return {}; }
int funcTan2(int, int) { return {}; }
int funcRand(int) { return {}; }
int getKyori(int, int) { return {}; }
uint32_t funcRandGetState() { return {}; }
void funcRandSetState(uint32_t) {}
