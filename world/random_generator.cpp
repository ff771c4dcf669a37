/*
 * Multiplies and adds modulo 2^32 and returns bits 16 to 30 of the new state; equal seeds give
 * equal sequences.
 */
#include "world/random_generator.h"

namespace {
std::uint32_t randomState = 0;
}

void seedRandom(std::uint32_t seed) {
    randomState = seed;
}

std::int32_t nextRandom() {
    randomState = randomState * 214013u + 2531011u;
    return static_cast<std::int32_t>((randomState >> 16) & 0x7fffu);
}
