// What the game and the competition service agree on: where the score form goes,
// the pages the game opens, the game's id, the fields' names and limits, and the reply's status numbers.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr char ScoreFormPath[] = "/r0002.asp";

// The service's pages that the game opens in the player's browser.
constexpr char FrontPagePath[] = "/";
constexpr char MembershipPath[] = "/registrera/";
constexpr char LibraryHelpPath[] = "/dll/";
constexpr char ChallengePath[] = "/useradm/challenge/";
// "?mail=" and the address the player typed follow.
constexpr char ForgottenPasswordPath[] = "/getpass.asp";
constexpr char ForgottenPasswordField[] = "mail";
// "?gameid=" and the current game id follow.
constexpr char VersionPath[] = "/version.asp";
constexpr char VersionField[] = "gameid";

// The number that identifies this game to the service.
constexpr std::int32_t GameId = 8;

// The form's fields in the order the game sends them: e-mail, game id, password,
// score, playing time, speed probe, processor, fingerprint, byte count, score and
// e-mail, byte count plus score. All but the game id are scrambled.
constexpr std::size_t ScoreFormFieldCount = 11;
constexpr const char* ScoreFormFieldNames[ScoreFormFieldCount] = {"f1", "f2", "f3", "f4", "f5", "f6",
                                                                  "f7", "f8", "f9", "fa", "fb"};

// After fb, not scrambled: the replay of the game that made the score, its file
// in the form text of protocol/form_text.h. Always sent: the bound holds the
// longest game the service plays (MaxReplayTicks, three hours) even with its keys
// changed on every tick, about 242,000 characters; three hours of busy keys (a
// change every 1 to 8 ticks) take about 104,000, a 10-minute game a few thousand.
constexpr char ReplayFieldName[] = "fc";
constexpr std::size_t MaxReplayFieldLength = 256 * 1024;
// The longest form body the service reads: the fields, under a kilobyte, and the replay.
constexpr std::size_t MaxFormBodyOnTheWire = 4096 + MaxReplayFieldLength;

constexpr std::size_t MaxEmailLength = 64;
constexpr std::size_t MaxPasswordLength = 16;

// The first number of the service's reply. The game closes its login dialog on
// Recorded and NotRecorded, and opens a page of the service on the next two; any
// other number leaves the dialog open for another try.
constexpr std::int32_t StatusRecorded = 0;
constexpr std::int32_t StatusNotRecorded = 1;  // understood, but kept off the leaderboards
constexpr std::int32_t StatusUnknownMember = 2;
constexpr std::int32_t StatusWrongPassword = 3;
constexpr std::int32_t StatusTryLater = 4;       // the service is busy or the client sends too fast
constexpr std::int32_t StatusNotUnderstood = 5;  // not a score form, or a different scramble key
// The game's own, which the service never answers with (but for -1, which a
// reply may say too): its HTTP module could not be loaded; the module failed
// and gave no error number; the reply was not the service's answer (an HTTP
// status outside 200-299, or a text that does not begin with a number: a web
// page from a proxy, a captive portal or a wrong host). None of them is 0, so a
// failed attempt never reads as registered.
constexpr std::int32_t StatusHttpLibraryMissing = -1;
constexpr std::int32_t StatusUnexplainedFailure = -2;
constexpr std::int32_t StatusForeignReply = -3;
