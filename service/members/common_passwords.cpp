// The passwords guessers try first, of the lengths a new password may have (8 to 16
// characters): runs of digits and keys, words every list of leaked passwords begins
// with, and the Swedish and the game's own that a guesser here would add. In the game's
// characters and in lower case (ö is \xF6); compared whatever the case.
#include <algorithm>
#include <string>
#include <string_view>

#include "service/members/member_rules.h"

namespace service {

namespace {

// Entries must be in lower case, since only the password asked about is converted: an entry with a
// capital would never match. Their order does not matter to the search. Spellings with and without
// the Swedish letters are listed separately, because lowerCase does not turn ö into o. A literal
// is split after a \x escape because the escape takes in every hex digit that follows: unsplit,
// the one for malmö123 would swallow the digits 123.
constexpr std::string_view CommonPasswords[] = {
    "00000000",
    "0987654321",
    "11111111",
    "11111111a",
    "11223344",
    "12121212",
    "123123123",
    "123321123",
    "12341234",
    "1234512345",
    "12345678",
    "123456789",
    "1234567890",
    "12345678910",
    "123654789",
    "123qweasd",
    "147258369",
    "159753159",
    "1q2w3e4r",
    "1q2w3e4r5t",
    "1q2w3e4r5t6y",
    "1qaz2wsx",
    "22222222",
    "55555555",
    "66666666",
    "741852963",
    "77777777",
    "87654321",
    "88888888",
    "987654321",
    "99999999",
    "a1234567",
    "a12345678",
    "aa123456",
    "aaaaaaaa",
    "abc12345",
    "abcd1234",
    "abcdefg1",
    "abcdefgh",
    "admin123",
    "administrator",
    "aikaik123",
    "arsenal1",
    "asdf1234",
    "asdfasdf",
    "asdfghjk",
    "asdfghjkl",
    "babygirl",
    "baseball",
    "basketball",
    "batman123",
    "blommor1",
    "butterfly",
    "changeme",
    "charlie1",
    "chelsea1",
    "chocolate",
    "computer",
    "corvette",
    "default1",
    "djurgarden",
    "djurg\xE5"
    "rden",
    "dragon123",
    "football",
    "football1",
    "fotboll1",
    "fotboll123",
    "frosto123",
    "frosto98",
    "frostofrosto",
    "fuckyou1",
    "goteborg",
    "goteborg1",
    "g\xF6"
    "teborg",
    "hammarby",
    "hejhej123",
    "hejhejhej",
    "hejsan123",
    "hejsanhejsan",
    "hemligt1",
    "hemligt123",
    "hunden123",
    "iloveyou",
    "iloveyou1",
    "iloveyou2",
    "internet",
    "jagalskardig",
    "jag\xE4"
    "lskardig",
    "jennifer",
    "jordan23",
    "kalleanka",
    "karlek123",
    "katten123",
    "k\xE4"
    "rlek123",
    "letmein1",
    "letmein123",
    "liverpool",
    "losenord",
    "losenord1",
    "losenord123",
    "lovelove",
    "loveyou1",
    "l\xF6"
    "senord",
    "l\xF6"
    "senord1",
    "l\xF6"
    "senord123",
    "malmo123",
    "malm\xF6"
    "123",
    "mamma123",
    "mammapappa",
    "manchester",
    "master123",
    "maverick",
    "mercedes",
    "michelle",
    "midnight",
    "midsommar",
    "monkey123",
    "motdepasse",
    "p@ssw0rd",
    "p@ssword",
    "pa55word",
    "pappa123",
    "passw0rd",
    "password",
    "password!",
    "password1",
    "password12",
    "password123",
    "passwort",
    "pingvin123",
    "pingvinen",
    "princess",
    "princess1",
    "qazwsxedc",
    "qwe123qwe",
    "qweasdzxc",
    "qwer1234",
    "qwerty12",
    "qwerty123",
    "qwerty1234",
    "qwertyui",
    "qwertyuiop",
    "qwertz123",
    "samantha",
    "secret123",
    "shadow123",
    "solsken1",
    "sommar123",
    "sommar2026",
    "sommar2027",
    "sommaren",
    "starwars",
    "stockholm",
    "stockholm1",
    "sunshine",
    "sunshine1",
    "superman",
    "sverige1",
    "sverige123",
    "test1234",
    "testtest",
    "trustno1",
    "vimmla123",
    "vinter123",
    "welcome1",
    "welcome123",
    "whatever",
    "zxcvbnm1",
    "zxcvbnm123",
};

// Works on single Latin-1 bytes whatever the locale. Capitals lie 0x20 below their small letters:
// 'A' 0x41 becomes 0x61, and Ö 0xD6 becomes 0xF6. × is left out because adding 0x20 would make it
// ÷, and the range ends before ß (0xDF), which would become ÿ.
char lowerCase(char c) {
    // Where char is signed, Ö would be a negative number and fail the comparison with 0xC0.
    const auto byte = static_cast<unsigned char>(c);
    // A-Z, and the Latin-1 capitals from À to Þ (but the sign ×).
    if ((byte >= 'A' && byte <= 'Z') || (byte >= 0xC0 && byte <= 0xDE && byte != 0xD7))
        return static_cast<char>(byte + 0x20);
    return c;
}

}  // namespace

// Expects the password in Latin-1. In UTF-8 an ö is two bytes, so "lösenord" would not match its
// entry. The whole password has to equal an entry: "Password123" is found, but "password1234" is
// not, and neither is an empty one.
bool isCommonPassword(std::string_view password) {
    std::string lower(password);
    // Each byte is replaced by one byte, so the copy can be converted in place and keeps its
    // length.
    std::transform(lower.begin(), lower.end(), lower.begin(), lowerCase);
    return std::find(std::begin(CommonPasswords), std::end(CommonPasswords), lower) !=
           std::end(CommonPasswords);
}

}  // namespace service
