// Writes the opening picture of the game as the headless backend records it, so
// the end-to-end tests can compare the screen with what the game drew.
// Usage: frosto_opening_frame OUTPUT.png
#include <cstdio>

#include "app/program.h"
#include "platform/headless/headless.h"
#include "tests/support/png_file.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    bool written = false;
    headless::atFrame(3, [&] {
        written = support::writePng(headless::lastFrame(), argv[1]);
        headless::postCloseRequest();
    });
    return runProgram() == 0 && written ? 0 : 1;
}
