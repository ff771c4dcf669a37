// Frosto: the command line, the settings from the environment, then the game.
#include <string>

#include "app/command_line.h"
#include "app/game_state.h"
#include "app/program.h"
#include "online/settings.h"
#include "platform/platform.h"

// Help, version and refused arguments end the program before any game state is touched.
int main(int argc, char** argv) {
    switch (answerCommandLine(argc, argv)) {
        case CommandLineAnswer::Answered:
            return 0;
        case CommandLineAnswer::Refused:
            return CannotStart;
        case CommandLineAnswer::Play:
            break;
    }
    // Must come before loadSettings: it restores the default settings and would otherwise wipe out
    // the ones just loaded.
    resetGameState();
    std::string error;
    if (!loadSettings(error)) {
        platform::startupError(error.c_str());
        return CannotStart;
    }
    return runProgram();
}
