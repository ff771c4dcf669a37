// The WAVE resources the game plays.
#pragma once

constexpr int DeathSound = 142;   // played to its end when the penguin is caught
constexpr int EatSound = 143;     // a power pill or a butterfly eaten
constexpr int StartJingle = 145;  // the first tick of a new game
