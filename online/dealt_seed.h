// The seed the service deals to a new game: asked for as the game starts, and
// taken, if it comes in time, by the game already running.
#pragma once

class World;

// Asks the service for a seed in the background; the game never waits for it.
void askForDealtSeed();

// Gives `world` the dealt seed when its reply has come and holds a ticket.
// True while it is worth looking again: nothing has come, and the world can
// still take a seed.
bool offerDealtSeed(World& world);
