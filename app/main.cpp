// Frosto: the settings from the environment, then the game.
#include <string>

#include "app/game_state.h"
#include "app/program.h"
#include "online/settings.h"
#include "platform/platform.h"

int main() {
    resetGameState();
    std::string error;
    if (!loadSettings(error)) {
        platform::startupError(error.c_str());
        return 2;
    }
    return runProgram();
}
