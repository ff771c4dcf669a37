// The route the figures play: the greedy game of the test fixtures, which eats
// its way through two levels and is still alive two minutes in (6,040 ticks),
// so that "playing" measures a penguin that moves, eats and is chased, never one
// pressed against a wall or caught.
#pragma once

#include "world/replay.h"

// The route as the World records it, played on the headless backend; an empty
// replay when the fixture cannot be read.
Replay routeReplay();
