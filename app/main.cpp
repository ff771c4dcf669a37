// Frosto: the settings from the environment, then the game.
#include <cstdio>
#include <string>

#include "app/program.h"
#include "app/settings.h"

int main() {
    std::string error;
    if (!loadSettings(error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    return runProgram();
}
