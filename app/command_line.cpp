/*
 * Sorts the argument list into one of three answers, writing any text that belongs to it on the
 * way; the caller only has to turn the answer into an exit status.
 */
#include "app/command_line.h"

#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

constexpr const char* Usage =
    "Usage: frosto [--help | --version]\n"
    "A maze game: steer the penguin Frosto with the arrow keys, F1 starts a new game.\n"
    "F11 or Alt+Enter switches to full screen and back; the window can be resized.\n"
    "The environment variables FROSTO_SERVICE_HOST, FROSTO_SPONSOR_HOST,\n"
    "FROSTO_SCRAMBLE_KEY and FROSTO_SCALE are told in the manual page, frosto(6).\n";

}  // namespace

CommandLineAnswer answerCommandLine(int argc, const char* const* argv) {
    if (argc <= 1 || argv == nullptr) return CommandLineAnswer::Play;
    // An entry may be null although argc counts it, and neither strcmp nor the string built below
    // accepts null.
    const char* first = argv[1] == nullptr ? "" : argv[1];
    // The count must match exactly: \"--help\" followed by a second argument is refused.
    if (argc == 2 && std::strcmp(first, "--help") == 0) {
        platform::standardOutput(Usage);
        return CommandLineAnswer::Answered;
    }
    if (argc == 2 && std::strcmp(first, "--version") == 0) {
        platform::standardOutput("frosto " FROSTO_VERSION "\n");
        return CommandLineAnswer::Answered;
    }
    const std::string line =
        std::string("frosto takes no argument \"") + first + "\"; frosto --help tells what it takes";
    platform::startupError(line.c_str());
    return CommandLineAnswer::Refused;
}
