/*
 * Runs the seam checker over two trees and compares its findings, as text, with an exact list. A
 * fixture tree that breaks the rules must give the findings written out here, and the program's
 * own tree must give none. Both tests turn findings into lines through the same helper, so a
 * failure prints readable messages. FROSTO_SOURCE_DIR has to be a string literal set by the build,
 * because the fixture path is glued onto it at compile time.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tools/seam_check/seam_rules.h"

namespace {

// Keeps the order and any duplicates, so comparing the result also checks the order in which
// findings are reported. No findings give an empty vector, which is what the second test expects.
std::vector<std::string> described(const std::vector<seam::Finding>& findings) {
    std::vector<std::string> lines;
    for (const auto& finding : findings) lines.push_back(seam::describe(finding));
    return lines;
}

// Whole vectors are compared: a finding that is missing, extra, reworded or out of place fails the
// test.
TEST(SeamCheck, NamesEveryReachPastTheSeamAndEveryIncludeAcrossTheRules) {
    const auto findings = seam::checkTree(FROSTO_SOURCE_DIR "/tests/fixtures/seam_tree");
    const std::vector<std::string> expected = {
        "graphics/image.cpp:1: includes <chrono>, past the seam: the clocks are platform::milliseconds and "
        "platform::calendarSeconds",
        "graphics/image.cpp:5: includes \"tools/asset_generator/palette.h\", which is no header of the core",
        "online/score_submission.cpp:2: includes \"app/settings.h\" upward: online/ may include only "
        "platform/platform.h, graphics/, world/, online/",
        "platform/headless/window.cpp:2: includes <gtest/gtest.h>: the test harness lives in tests/support/, "
        "not in the platform",
        "platform/headless/window.cpp:6: includes \"tests/support/score_server.h\": the test harness lives "
        "in "
        "tests/support/, not in the platform",
        "platform/http/curl_module.cpp:3: includes \"platform/headless/headless.h\": the platform's shared "
        "parts include no backend",
        "platform/platform.h:3: includes <windows.h>: platform/platform.h declares the seam in the C++ "
        "standard library alone",
        "platform/win32/window.cpp:3: includes \"platform/desktop/game_window.h\": a backend includes only "
        "its own folder and the platform's shared parts",
        "platform/win32/window.cpp:7: includes \"world/world.h\": the platform does not include the game "
        "core",
        "protocol/score_protocol.h:2: includes <sodium.h>: protocol/ lies beneath every layer and includes only "
        "the C++ standard library",
        "protocol/score_protocol.h:6: includes \"world/world.h\": protocol/ lies beneath every layer and "
        "includes only itself",
        "service/basics/calendar.cpp:3: includes \"service/scores/competition.h\": service/basics/ lies "
        "beneath every room of the service",
        "service/http/http_server.cpp:5: includes \"service/storage/storage.h\": the HTTP layer knows no page, "
        "no storage and no setting: it includes only service/http/, service/basics/ and protocol/",
        "service/registration.cpp:2: includes \"app/settings.h\": the service shares with the game only "
        "protocol/, world/ and graphics/",
        "service/registration.cpp:3: includes \"online/score_record.h\": the service shares with the game "
        "only "
        "protocol/, world/ and graphics/",
        "service/registration.cpp:4: includes \"platform/headless/headless.h\": the service shares with the "
        "game "
        "only protocol/, world/ and graphics/",
        "service/scores/score_desk.cpp:2: includes \"service/operating/request_router.h\": the assembly, the "
        "router and the operator's commands are for service/main.cpp alone",
        "service/scores/score_desk.cpp:4: includes \"service/site/web_pages.h\": only the router and the "
        "assembly know the pages",
        "service/site/leaderboard_page.cpp:3: includes \"service/storage/sql_pool.h\": the SQL stays inside "
        "service/storage/: the other rooms use its subjects",
        "service/storage/member_store.cpp:2: includes \"service/mail/mailer.h\": the storage serves no "
        "request: it includes only service/storage/, service/basics/ and the members' rules",
        "tools/resource_script.cpp:4: includes \"platform/desktop/menu_template.h\": a tool includes no "
        "backend; what it shares with one lives in platform/formats/",
        "world/world_tick.cpp:2: includes <FL/Fl.H>, which is not the C++ standard library: the core "
        "reaches the system only through platform/platform.h",
        "world/world_tick.cpp:5: includes \"platform/headless/headless.h\": the core reaches the system only "
        "through platform/platform.h",
        "world/world_tick.cpp:12: uses sleep_for, past the seam: waiting is platform::sleepMilliseconds",
    };
    EXPECT_EQ(described(findings), expected);
}

// The fixture tree lies beneath this root, so the test passes only while a check started here
// reports nothing from tests/fixtures/seam_tree, although the same files give findings when
// checked as a root of their own.
TEST(SeamCheck, TheTreeKeepsTheRules) {
    EXPECT_EQ(described(seam::checkTree(FROSTO_SOURCE_DIR)), std::vector<std::string>{});
}

}  // namespace
