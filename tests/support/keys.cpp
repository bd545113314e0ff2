#include "support/keys.h"

void HoldTestKeys(unsigned keys, RawInput* in) {
  static const struct {
    unsigned bit;
    int key;
  } kKeys[] = {{TK_UP, SDLK_UP}, {TK_DOWN, SDLK_DOWN}, {TK_LEFT, SDLK_LEFT}, {TK_RIGHT, SDLK_RIGHT},
               {TK_Z, SDLK_z},   {TK_X, SDLK_x},       {TK_C, SDLK_c},       {TK_V, SDLK_v}};
  for (const auto& k : kKeys) in->key[k.key] = (keys & k.bit) ? 1 : 0;
}
