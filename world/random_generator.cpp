/*
 * Steps one process-wide state per draw and returns its bits 16 to 30, so equal seeds give equal
 * sequences.
 */
#include "world/random_generator.h"

namespace {
std::uint32_t randomState = 0;
bool drawnSinceSeed = false;
}  // namespace

void seedRandom(std::uint32_t seed) {
    randomState = seed;
    drawnSinceSeed = false;
}

std::int32_t nextRandom() {
    drawnSinceSeed = true;
    randomState = randomState * 214013u + 2531011u;
    return static_cast<std::int32_t>((randomState >> 16) & 0x7fffu);
}

bool randomDrawnSinceSeed() {
    return drawnSinceSeed;
}
