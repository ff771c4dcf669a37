// A fresh program within a test: the headless backend and the game's
// process-wide state as a new process finds them. Every test starts so already;
// a test that runs the program or a World more than once calls it in between.
#pragma once

void startFresh();
