// The command line: the game takes no arguments, --help and --version answer
// and end the program, anything else is refused with a line that names it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"
#include "platform/headless/headless.h"
#include "tests/fresh_start.h"

namespace {

CommandLineAnswer answer(std::vector<const char*> arguments) {
    arguments.insert(arguments.begin(), "frosto");
    return answerCommandLine(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLine, NoArgumentsPlaysAndSaysNothing) {
    EXPECT_EQ(answer({}), CommandLineAnswer::Play);
    EXPECT_EQ(headless::standardOutput(), "");
    EXPECT_TRUE(headless::startupErrors().empty());
}

TEST(CommandLine, HelpAndVersionAnswerOnStandardOutput) {
    EXPECT_EQ(answer({"--help"}), CommandLineAnswer::Answered);
    const std::string usage = headless::standardOutput();
    EXPECT_EQ(usage.rfind("Usage: frosto", 0), 0u) << usage;
    EXPECT_NE(usage.find("F11"), std::string::npos) << usage;
    EXPECT_NE(usage.find("FROSTO_SCALE"), std::string::npos) << usage;

    startFresh();
    EXPECT_EQ(answer({"--version"}), CommandLineAnswer::Answered);
    EXPECT_EQ(headless::standardOutput(), "frosto " FROSTO_VERSION "\n");
    EXPECT_TRUE(headless::startupErrors().empty());
}

TEST(CommandLine, AnythingElseIsRefusedWithOneLineNamingIt) {
    const struct {
        std::vector<const char*> arguments;
        const char* named;
    } cases[] = {
        {{"--replay-everything"}, "--replay-everything"},
        {{"-h"}, "-h"},
        {{"--help", "--version"}, "--help"},
        {{""}, "\"\""},
    };
    for (const auto& refused : cases) {
        startFresh();
        SCOPED_TRACE(refused.named);
        EXPECT_EQ(answer(refused.arguments), CommandLineAnswer::Refused);
        ASSERT_EQ(headless::startupErrors().size(), 1u);
        EXPECT_NE(headless::startupErrors()[0].find(refused.named), std::string::npos);
        EXPECT_EQ(headless::standardOutput(), "");
    }
}

}  // namespace
