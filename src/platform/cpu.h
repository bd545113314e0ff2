// What the processor offers beyond the baseline the game is built for.
#pragma once

// Whether the processor has AVX2, which the paths built for it check first.
bool HasAvx2();
