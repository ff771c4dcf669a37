// The three information pages: their form (Windows-1252, "\r\n" at every line
// end, heading, empty line, paragraphs apart) and the facts each must carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/info_texts.h"

namespace {

// Splits at each "\r\n" and keeps the line ends out of the result: "a\r\n\r\nb" gives "a", "" and
// "b". A line end that closes the text adds no empty line after it, and an empty text gives no
// lines. A lone '\r' or '\n' does not split; it stays inside its line, where the control character
// check finds it.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

struct Page {
    int selector;
    const char* heading;
    const char* lastLine;
    // Looked up byte for byte, so case, spaces and the encoded letters must match the page
    // exactly.
    std::vector<const char*> facts;  // Windows-1252
};

// A \x escape takes in every hex digit that follows it, so literals such as "r\xe4" "dda" are
// split: unsplit, the d, d and a would count as part of the escape.
const std::vector<Page> Pages = {
    {0,
     "Frosto",
     "Lycka till!",
     {"nyfiken pingvin", "informationsteknik", "orange prickarna", "utbildningspo\xe4ng", "kurser",
      "Fj\xe4rilarna", "kraftpiller", "vem som best\xe4mmer", "fem po\xe4ng", "hundra po\xe4ng",
      "r\xe4"
      "dda",
      "blinkar",
      "niv\xe5"
      "er",
      "fler fiender", "piltangenterna"}},
    {1,
     "T\xc4VLINGSREGLER",
     "Lycka till i t\xe4vlingen!",
     {"medlem i Vimmla",
      "formul\xe4r",
      "n\xe4r du vill",
      "innan du st\xe4nger spelet",
      "i minnet",
      "inte vara uppkopplad",
      "varje vecka",
      "tv\xe5 t\xe4vlingar",
      "dagst\xe4vlingen",
      "varje dag i tv\xe5 veckor",
      "veckot\xe4vlingen",
      "fyra veckor",
      "bonust\xe4vling",
      "tipsare",
      "en po\xe4ng",
      "flest po\xe4ng",
      "bonuspriser",
      "e-mailadress som du anv\xe4nder hos Vimmla",
      "utmaning",
      "10 januari 1999",
      "bosatt i Sverige",
      "korrekta uppgifter",
      "skatt",
      "vinnaren"}},
    {2,
     "OM Vimmla",
     "Lycka till med spelandet!",
     {"nytta med n\xf6je", "marknadsf\xf6ra sig", "gratis", "vanlig reklam", "levande kanal", "nya spel",
      "prenumerera", "medlem", "s\xe4ga upp", "egna t\xe4vlingar", "h\xf6gst po\xe4ng", "flest nya medlemmar",
      "bonuspriser"}},
};

TEST(InfoTexts, EachPageHasItsHeadingLastLineAndForm) {
    for (const Page& page : Pages) {
        SCOPED_TRACE(page.heading);
        const char* raw = infoText(page.selector);
        // Must stop the test here, because a std::string cannot be built from a null pointer.
        ASSERT_NE(raw, nullptr);
        const std::string text = raw;
        ASSERT_GE(text.size(), 2u);
        EXPECT_EQ(text.substr(text.size() - 2), "\r\n") << "the last line ends with a line end too";

        const auto lines = linesOf(text.substr(0, text.size() - 2));
        // The shortest page that can pass: heading, empty line, one paragraph, empty line, last
        // line. The check also guards lines[1] below.
        ASSERT_GE(lines.size(), 5u);
        EXPECT_EQ(lines.front(), page.heading);
        EXPECT_EQ(lines[1], "");
        EXPECT_EQ(lines.back(), page.lastLine);
        // Paragraphs one line each, one empty line between them.
        for (std::size_t i = 2; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].empty(), i % 2 == 1) << "line " << i + 1;
        }
        for (const std::string& line : lines) {
            for (const char c : line) {
                // Where char is signed, \xe4 is -28 and would pass for a control character below
                // 0x20; as an unsigned byte it is 228.
                const auto byte = static_cast<unsigned char>(c);
                EXPECT_FALSE(byte < 0x20 || byte == 0x7F) << "a control character in: " << line;
                // The five bytes Windows-1252 leaves undefined.
                EXPECT_FALSE(byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D);
            }
        }
    }
}

TEST(InfoTexts, EachPageCarriesItsFacts) {
    for (const Page& page : Pages) {
        const std::string text = infoText(page.selector);
        for (const char* fact : page.facts) {
            EXPECT_NE(text.find(fact), std::string::npos) << page.heading << " lacks \"" << fact << "\"";
        }
    }
}

TEST(InfoTexts, NoPageOutsideTheThree) {
    // The nearest selectors on either side of 0 to 2, and one far away.
    for (const int selector : {-1, 3, 1000}) EXPECT_EQ(infoText(selector), nullptr) << selector;
}

}  // namespace
