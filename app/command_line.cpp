/*
 * Sorts the arguments into playing, answering or refusing before a game exists. Help and version
 * text goes to standard output, while every refusal is one line handed to platform::startupError.
 * A replay file is read, unpacked and checked here, then left in watchedReplay, which the
 * GameController constructor looks at, so the answer has to come before the controller is built.
 */
#include "app/command_line.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/game_controller.h"
#include "platform/platform.h"
#include "world/replay.h"

namespace {

constexpr const char* Usage =
    "Usage: frosto [--help | --version | --replay FILE]\n"
    "A maze game: steer the penguin Frosto with the arrow keys, F1 starts a new game.\n"
    "F11 or Alt+Enter switches to full screen and back; the window can be resized.\n"
    "--replay FILE plays a replay downloaded from the competition's boards.\n"
    "The environment variables FROSTO_SERVICE_HOST, FROSTO_SPONSOR_HOST,\n"
    "FROSTO_SCRAMBLE_KEY and FROSTO_SCALE are told in the manual page, frosto(6).\n";

// Reads the replay to watch into watchedReplay; false, told on standard error, if it cannot be watched.
bool loadWatchedReplay(const char* path) {
    std::vector<std::uint8_t> file;
    Replay replay;
    std::string error;
    const std::string named = std::string("frosto --replay \"") + path + "\": ";
    // Each step relies on the one before: only bytes that were read are unpacked, and only an
    // unpacked replay has a rulesVersion to compare.
    if (!platform::readFile(path, file, MaxReplayFileBytes)) {
        error = "cannot read the file (missing, unreadable or larger than " +
                std::to_string(MaxReplayFileBytes / 1024) + " KiB)";
    } else if (!unpackReplay(file.data(), file.size(), replay, error)) {
        error = "not a replay: " + error;
    } else if (replay.rulesVersion != RulesVersion) {
        // The versions must be equal, so a replay from older rules is refused just like one from
        // newer rules.
        error = "played under rules version " + std::to_string(replay.rulesVersion) + "; this frosto plays " +
                std::to_string(RulesVersion);
    } else {
        // Reached only after all three checks, so a refused file leaves watchedReplay as it was.
        watchedReplay = std::move(replay);
        return true;
    }
    platform::startupError((named + error).c_str());
    return false;
}

}  // namespace

CommandLineAnswer answerCommandLine(int argc, const char* const* argv) {
    if (argc <= 1 || argv == nullptr) return CommandLineAnswer::Play;
    // strcmp needs a real string, so a null entry is replaced before the comparisons.
    const char* first = argv[1] == nullptr ? "" : argv[1];
    if (argc == 2 && std::strcmp(first, "--help") == 0) {
        platform::standardOutput(Usage);
        return CommandLineAnswer::Answered;
    }
    if (argc == 2 && std::strcmp(first, "--version") == 0) {
        platform::standardOutput("frosto " FROSTO_VERSION "\n");
        return CommandLineAnswer::Answered;
    }
    std::string line;
    // --help or --version with anything after it also lands here: "frosto --help x" is refused,
    // naming --help.
    if (std::strcmp(first, "--replay") != 0) {
        line = std::string("frosto takes no argument \"") + first + "\"";
    } else if (argc == 2 || argv[2] == nullptr) {
        line = "frosto --replay: a file is missing";
    } else if (argc == 3) {
        return loadWatchedReplay(argv[2]) ? CommandLineAnswer::Play : CommandLineAnswer::Refused;
    } else {
        // What comes after the one file is what is wrong.
        line = std::string("frosto takes no argument \"") + (argv[3] == nullptr ? "" : argv[3]) +
               "\" after --replay FILE";
    }
    // Ends the three usage errors above; a replay that fails to load has already returned with its
    // own message.
    line += "; frosto --help tells what it takes";
    platform::startupError(line.c_str());
    return CommandLineAnswer::Refused;
}
