// Every page in a real browser on a phone, a desktop and a 4K screen: nothing wider
// than the screen, every picture there, a label for every field, no serious finding
// of the accessibility checker; a screenshot of each in the test's folder of
// pictures, for a person to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "service/tests/pages_fixture.h"
#include "tests/support/web_driver.h"

namespace service {

namespace {

using namespace servicetest;

constexpr const char* Pages[] = {"/",
                                 "/registrera/",
                                 "/getpass.asp?mail=spelare@example.se",
                                 "/nyttlosenord/?token=0",
                                 "/version.asp?gameid=8",
                                 "/useradm/challenge/",
                                 "/dll/",
                                 "/bekrafta/?token=0",
                                 "/regler/",
                                 "/integritet/",
                                 "/medlem/"};

// What the page says of itself, as one line of text for the test's messages.
constexpr char Inspection[] = R"(
const unlabelled = [...document.querySelectorAll('input:not([type=hidden]), select, textarea')]
    .filter(field => field.labels.length === 0).map(field => field.name);
const missing = [...document.images].filter(image => !image.complete || image.naturalWidth === 0)
    .map(image => image.src);
return JSON.stringify({
    lang: document.documentElement.lang,
    title: document.title,
    overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
    unlabelled, missing});
)";

// The serious and critical findings of axe-core's checks of WCAG 2 A and AA, one line each.
constexpr char Audit[] = R"(
const done = arguments[arguments.length - 1];
axe.run(document, {runOnly: {type: 'tag', values: ['wcag2a', 'wcag2aa']}}).then(results => done(
    results.violations.filter(v => v.impact === 'serious' || v.impact === 'critical')
        .map(v => v.id + ': ' + v.nodes.map(n => n.target.join(' ')).join(', '))),
    problem => done(['axe-core failed: ' + problem]));
)";

class PageLookTest : public PagesFixture {
protected:
    void SetUp() override {
        startService({{"FROSTO_CONTACT_MAIL", "tavling@frosto.example"}});
        // A score on the boards, so that the front page shows them as tables.
        ASSERT_EQ(scoreReply("tipsare@example.se", "gammalt"), "0");
        // And the widest line a board has: a long address, a verified score with its level and its replay.
        const auto storage = openStorage(database.address());
        const auto member =
            storage->addMember("fredrika.lindqvist@exempel-foretaget.se",
                               "fredrika.lindqvist@exempel-foretaget.se", hasher.hash("x"), std::nullopt, 0);
        ASSERT_TRUE(member);
        RecordedScore wide;
        wide.memberId = *member;
        wide.report.score = 104850;
        wide.report.elapsedMs = 3600000;
        wide.recordedAt = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now())
                              .time_since_epoch()
                              .count();
        ASSERT_TRUE(storage->recordScore(
            wide, {.verified = true, .file = "x", .key = "bred", .level = 27, .ticket = ""}));
        ASSERT_TRUE(browser.ready());
        std::filesystem::create_directories(FROSTO_PAGE_SCREENSHOTS);
        axeCore = readWhole(FROSTO_AXE_CORE);
        ASSERT_FALSE(axeCore.empty()) << FROSTO_AXE_CORE << " is missing: run scripts/install-axe-core.sh";
    }

    std::string axeCore;
    support::WebDriver browser;
};

TEST_F(PageLookTest, EveryPageFitsAPhoneAndADesktopAndNamesEveryField) {
    const struct {
        const char* name;
        int width;
        int height;
    } screens[] = {{"telefon", 390, 844}, {"skrivbord", 1920, 1080}, {"4k", 3840, 2160}};
    for (const auto& screen : screens) {
        browser.setWindowSize(screen.width, screen.height);
        for (const char* path : Pages) {
            browser.open(page(path));
            const auto seen = nlohmann::json::parse(browser.run(Inspection).get<std::string>());
            const std::string where = std::string(screen.name) + " " + path + ": " + seen.dump();
            EXPECT_EQ(seen["lang"], "sv") << where;
            EXPECT_TRUE(seen["title"].get<std::string>().ends_with(" – Vimmla")) << where;
            EXPECT_LE(seen["overflow"].get<int>(), 0) << where;
            EXPECT_TRUE(seen["unlabelled"].empty()) << where;
            EXPECT_TRUE(seen["missing"].empty()) << where;
            browser.run(axeCore + "\nreturn 0;");
            const auto findings = browser.runAsync(Audit);
            EXPECT_TRUE(findings.is_array() && findings.empty()) << where << "\n" << findings.dump(1);
            std::string file = path;
            for (char& c : file) {
                if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
            }
            EXPECT_TRUE(browser.screenshot(std::filesystem::path(FROSTO_PAGE_SCREENSHOTS) /
                                           (std::string(screen.name) + file + ".png")));
        }
    }
}

}  // namespace

}  // namespace service
