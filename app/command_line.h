// The command line. The game itself takes no arguments; --help and --version
// tell about it and end the program, anything else is refused.
#pragma once

enum class CommandLineAnswer {
    Play,      // no arguments: the game starts
    Answered,  // the usage or the version went to standard output: exit status 0
    Refused,   // an argument the game does not know, told on standard error: exit status 2
};

CommandLineAnswer answerCommandLine(int argc, const char* const* argv);
