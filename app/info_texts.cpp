/*
 * Holds the dialog's pages as constants converted while compiling, so that the running program
 * only picks a pointer. Each UTF-8 literal passes through windows1252, which decodes one character
 * at a time, writes its single-byte form and clears a flag when it cannot. A static_assert on the
 * flags of all three pages then decides whether the build goes on, and infoText hands out the
 * finished bytes.
 */
#include "app/info_texts.h"

#include <cstddef>

namespace {

// The pages are written here in UTF-8 with '\n' line ends, for whoever edits
// them, and turned into the game's Windows-1252 with "\r\n" when compiled. A
// character outside Windows-1252 stops the build.
template <std::size_t N>
struct PageText {
    // N counts the literal's terminator, so at most 2 * (N - 1) bytes are written. The rest stays
    // zero and ends the text without a terminator being stored.
    char bytes[2 * N] = {};  // room for every '\n' to become "\r\n"
    bool valid = true;
};

// Windows-1252 bytes of the few characters above Latin-1 the pages may use.
struct Wide {
    char32_t code;
    unsigned char byte;
};
// Add a pair here before a page uses another character of this kind, such as the euro sign,
// {0x20AC, 0x80}; without it the build stops.
constexpr Wide WideCharacters[] = {{0x2013, 0x96}, {0x2019, 0x92}, {0x201D, 0x94}};

// Being consteval, this runs only in the compiler. N is deduced from the literal, so each page
// gets a PageText type of its own size, which is why the pages are declared auto.
template <std::size_t N>
consteval PageText<N> windows1252(const char8_t (&utf8)[N]) {
    PageText<N> page;
    std::size_t out = 0;
    // Stops before the terminator at N - 1. The bounds in the branches below likewise keep a
    // multi-byte character from reaching into it.
    for (std::size_t at = 0; at + 1 < N;) {
        const unsigned lead = utf8[at];
        char32_t code = 0;
        if (lead < 0x80) {
            code = lead, at += 1;
        } else if ((lead & 0xE0) == 0xC0 && at + 2 < N) {
            // The lead byte gives the upper five bits and the next byte the lower six: ä is C3 A4,
            // so 3 << 6 | 0x24 makes 0xE4.
            code = (lead & 0x1F) << 6 | (utf8[at + 1] & 0x3F), at += 2;
        } else if ((lead & 0xF0) == 0xE0 && at + 3 < N) {
            // Four bits, then six and six: the quote ” is E2 80 9D, which makes 0x2000 | 0 | 0x1D
            // = 0x201D and is then looked up in WideCharacters.
            code = (lead & 0x0F) << 12 | (utf8[at + 1] & 0x3F) << 6 | (utf8[at + 2] & 0x3F), at += 3;
        } else {
            // Reached by a stray continuation byte, a sequence cut short, or a four-byte
            // character. How far to skip is unknown, so the conversion ends here.
            page.valid = false;
            return page;
        }
        if (code == '\n') {
            page.bytes[out++] = '\r';
            page.bytes[out++] = '\n';
        } else if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            // In these ranges the code is its own Windows-1252 byte, as 0xE4 for ä. Codes 0x80 to
            // 0x9F are left out because Windows-1252 gives those bytes to other characters, the
            // ones WideCharacters maps.
            page.bytes[out++] = static_cast<char>(code);
        } else {
            // The search has no break, so the codes in the table must stay distinct; a code listed
            // twice would write two bytes.
            bool found = false;
            for (const Wide& wide : WideCharacters) {
                if (wide.code == code) {
                    page.bytes[out++] = static_cast<char>(wide.byte);
                    found = true;
                }
            }
            // Nothing is written for an unknown character and the scan goes on; the cleared flag
            // is what keeps the shortened page out of the program.
            if (!found) page.valid = false;
        }
    }
    return page;
}

// Adjacent literals join into one, so a line break in the source is none in the page. A paragraph
// ends only at \n, and a piece that runs on needs its own space before the closing quote.
constexpr auto GameRules = windows1252(
    u8"Frosto\n"
    u8"\n"
    u8"Frosto är en nyfiken pingvin som vill lära sig allt om informationsteknik. Han går kurser genom att "
    u8"äta upp de orange prickarna, som är utbildningspoäng. Hans ärkefiender, ”Fjärilarna”, gör allt de kan "
    u8"för att stoppa honom, men när Frosto äter ett kraftpiller får de lära sig vem som bestämmer.\n"
    u8"\n"
    u8"Varje prick ger fem poäng. En fjäril ger hundra poäng, men bara medan fjärilarna är rädda, och det "
    u8"ser du på att de blinkar.\n"
    u8"\n"
    u8"Ju fler kurser (nivåer) Frosto klarar av, desto fler fiender får han möta.\n"
    u8"\n"
    u8"Du styr Frosto med piltangenterna.\n"
    u8"\n"
    u8"Lycka till!\n");

constexpr auto CompetitionRules = windows1252(
    u8"TÄVLINGSREGLER\n"
    u8"\n"
    u8"För att vara med och tävla måste du först bli medlem i Vimmla. Det blir du genom att fylla i ett "
    u8"formulär på Vimmlas webbplats, dit du kommer med ”Surfa till Vimmlasajten” i menyn ”Koppla upp”.\n"
    u8"\n"
    u8"Som medlem kan du sedan koppla upp dig när du vill och registrera dina poäng.\n"
    u8"\n"
    u8"Enklast är att registrera poängen innan du stänger spelet. Spelet håller nämligen ditt bästa "
    u8"resultat i minnet så länge det är igång, så du behöver inte vara uppkopplad medan du spelar, bara när "
    u8"du registrerar en high-score.\n"
    u8"\n"
    u8"Det delas ut priser varje vecka, i två tävlingar. I dagstävlingen finns det priser varje dag i två "
    u8"veckor. I veckotävlingen vinner en spelare varje vecka lite finare priser, under sammanlagt fyra "
    u8"veckor. Mer om tävlingarna och priserna finns på Vimmlas webbplats.\n"
    u8"\n"
    u8"Dessutom finns en bonustävling för dig som tipsar dina vänner om Vimmla. För varje vän som blir "
    u8"medlem och uppger din e-mailadress som tipsare får du en poäng, och de som har flest poäng när hela "
    u8"tävlingsperioden är slut vinner bonuspriser. Bara den e-mailadress som du använder hos Vimmla räknas. "
    u8"Enklast värvar du dina vänner genom att skicka en utmaning från Vimmlas webbplats, med ”Utmana dina "
    u8"vänner” i menyn ”Koppla upp”.\n"
    u8"\n"
    u8"Vinnarna utses när tävlingsperioden är slut, efter den 10 januari 1999. För att vara med i tävlingen "
    u8"måste du vara bosatt i Sverige och lämna korrekta uppgifter när du registrerar en high-score. "
    u8"Eventuell skatt på en vinst betalas av vinnaren.\n"
    u8"\n"
    u8"Lycka till i tävlingen!\n");

constexpr auto AboutVimmla = windows1252(
    u8"OM Vimmla\n"
    u8"\n"
    u8"Vimmla förenar nytta med nöje. I stället för vanlig reklam tar Vimmla vara på företagens vilja att "
    u8"marknadsföra sig och ger dig ett roligt spel helt gratis.\n"
    u8"\n"
    u8"Vimmla är en levande kanal där det hela tiden kommer nya spel. Du kan prenumerera på de spel som "
    u8"kommer genom att bli medlem på Vimmlas webbplats. Medlemskapet är gratis och du kan säga upp det när "
    u8"du vill.\n"
    u8"\n"
    u8"Varje spel har sina egna tävlingar. Där vinner de som registrerar högst poäng, och de som värvar "
    u8"flest nya medlemmar vinner bonuspriser.\n"
    u8"\n"
    u8"Idé och spel: Vimmlas spelstudio.\n"
    u8"\n"
    u8"Lycka till med spelandet!\n");

// The conversion merely records a failure in valid. A page added above must be named here as well,
// or its bad characters would pass unnoticed.
static_assert(GameRules.valid && CompetitionRules.valid && AboutVimmla.valid,
              "an information page holds a character that Windows-1252 cannot carry");

}  // namespace

// The pointers lead to constants that last as long as the program, so the caller neither frees nor
// copies them. Null is left to the caller, and the information dialog shows an empty field for it.
const char* infoText(std::int32_t selector) {
    switch (selector) {
        case 0:
            return GameRules.bytes;
        case 1:
            return CompetitionRules.bytes;
        case 2:
            return AboutVimmla.bytes;
        default:
            return nullptr;
    }
}
