// The game's one source of chance, used only by the butterflies: a 32-bit linear
// congruential generator. The World seeds it from the millisecond clock.
#pragma once

#include <cstdint>

void seedRandom(std::uint32_t seed);
// A number from 0 to 32767.
std::int32_t nextRandom();
// True once a number has been drawn since the last seeding: from then on the
// seed has shaped the game.
bool randomDrawnSinceSeed();
