// The Windows program's texts: Windows-1252 from the game, UTF-16 for the
// system's wide-character functions, whatever the system's own code page is.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/wide_text.h"

namespace {

TEST(WideTextTest, SwedishLettersAndTheEuroSignCrossBothWays) {
    const struct {
        std::string windows1252;
        std::wstring wide;
    } cases[] = {
        {"T\xe4vling", L"T\u00e4vling"},
        {"L\xf6senord", L"L\u00f6senord"},
        {"Registrera din po\xe4ng (1234)", L"Registrera din po\u00e4ng (1234)"},
        {"\xc5\xc4\xd6", L"\u00c5\u00c4\u00d6"},
        {"\x80 5", L"\u20ac 5"},
        {"", L""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.windows1252);
        EXPECT_EQ(win32::wideFromWindows1252(c.windows1252), c.wide);
        EXPECT_EQ(win32::windows1252FromWide(c.wide), c.windows1252);
    }
}

// Typed into a field: a letter the code page lacks is "?", never a look-alike.
TEST(WideTextTest, ACharacterWindows1252CannotHoldBecomesAQuestionMark) {
    EXPECT_EQ(win32::windows1252FromWide(L"\u0141ukasz"), "?ukasz");
    EXPECT_EQ(win32::windows1252FromWide(L"\u4e2d@x.se"), "?@x.se");
    EXPECT_EQ(win32::windows1252FromWide(L"a\U0001F427b"), "a?b");  // one "?" for a surrogate pair
}

}  // namespace
