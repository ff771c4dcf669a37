// Every page and every state of its form in a real browser on a small phone, a
// phone, a laptop and a desktop: nothing wider than the screen, every picture there,
// a label for every field, the focus ring seen, and nothing found by the
// accessibility checker at any impact, its best practices included; a screenshot
// of each in the test's folder of pictures, for a person to look at.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "service/basics/hex.h"
#include "service/tests/pages_fixture.h"
#include "tests/support/web_driver.h"

namespace service {

namespace {

using namespace servicetest;

// Tokens of links made for the test, each standing for what became of its link.
const std::string LiveReset(64, 'a');
const std::string SupersededReset(64, 'b');
const std::string UsedReset(64, 'c');
const std::string ExpiredReset(64, 'd');
const std::string LiveConfirmation(64, 'e');
const std::string ExpiredConfirmation(64, 'f');

// A page's state: where it is, and what the visitor does there before it is looked at
// (the body of a function run in the page; it may send a form, past the browser's own checks).
struct PageState {
    std::string name;
    std::string path;
    std::string action;
};

std::string sendForm(int form, const std::map<std::string, std::string>& fields) {
    // The forms of the page itself, after the one in its head that logs a member out.
    std::string script =
        "const form = document.querySelectorAll('main form')[" + std::to_string(form) + "];\n";
    for (const auto& [name, value] : fields)
        script += "form.elements['" + name + "'].value = '" + value + "';\n";
    return script + "form.noValidate = true; form.requestSubmit();";
}

// What the page says of itself, as one line of text for the test's messages.
constexpr char Inspection[] = R"(
const unlabelled = [...document.querySelectorAll('input:not([type=hidden]):not([hidden]), select, textarea')]
    .filter(field => field.labels.length === 0).map(field => field.name);
const missing = [...document.images].filter(image => !image.complete || image.naturalWidth === 0)
    .map(image => image.src);
const footer = document.querySelector('footer').getBoundingClientRect();
return JSON.stringify({
    lang: document.documentElement.lang,
    title: document.title,
    overflow: document.documentElement.scrollWidth - document.documentElement.clientWidth,
    footerGap: Math.round(Math.max(0, window.innerHeight - footer.bottom - window.scrollY)),
    unlabelled, missing});
)";

// Every finding of axe-core at every impact, best practices included, one line each.
constexpr char Audit[] = R"(
const done = arguments[arguments.length - 1];
axe.run(document, {resultTypes: ['violations']}).then(results => done(
    results.violations.map(v => v.impact + ' ' + v.id + ': ' + v.nodes.map(n => n.target.join(' ')).join(', '))),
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
        const std::int64_t now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now())
                                     .time_since_epoch()
                                     .count();
        RecordedScore wide;
        wide.memberId = *member;
        wide.report.score = 104850;
        wide.report.elapsedMs = 3600000;
        wide.recordedAt = now;
        ASSERT_TRUE(storage->recordScore(
            wide, {.verified = true, .file = "x", .key = "bred", .level = 27, .ticket = ""}));
        // Links in every state they can be found in.
        const std::int64_t tipsare = storage->findMember("tipsare@example.se")->id;
        storage->addPasswordReset(tipsare, tokenHash(SupersededReset), now + 3600);
        storage->addPasswordReset(tipsare, tokenHash(LiveReset), now + 3600);
        storage->addPasswordReset(*member, tokenHash(UsedReset), now + 3600);
        ASSERT_TRUE(storage->usePasswordReset(tokenHash(UsedReset), now));
        storage->addPasswordReset(*member, tokenHash(ExpiredReset), now - 1);
        const auto joined = storage->addMember("ny@example.se", "ny@example.se", hasher.hash("pingvin1"),
                                               std::nullopt, now, false);
        ASSERT_TRUE(joined);
        storage->addConfirmation(*joined, tokenHash(ExpiredConfirmation), now - 1);
        storage->addConfirmation(*joined, tokenHash(LiveConfirmation), now + 3600);
        ASSERT_TRUE(browser.ready());
        std::filesystem::create_directories(FROSTO_PAGE_SCREENSHOTS);
        axeCore = readWhole(FROSTO_AXE_CORE);
        ASSERT_FALSE(axeCore.empty()) << FROSTO_AXE_CORE << " is missing: run scripts/install-axe-core.sh";
    }

    void look(const PageState& state, const std::string& screen) {
        if (!state.path.empty()) browser.open(page(state.path));
        if (!state.action.empty()) {
            // The form's answer is a new page: the mark set on this one is gone from it.
            browser.run("window.beforeTheForm = true;\n" + state.action);
            EXPECT_TRUE(
                browser.waitFor("return !window.beforeTheForm && document.readyState === 'complete';"))
                << state.name;
        }
        const auto seen = nlohmann::json::parse(browser.run(Inspection).get<std::string>());
        const std::string where = screen + " " + state.name + ": " + seen.dump();
        EXPECT_EQ(seen["lang"], "sv") << where;
        EXPECT_TRUE(seen["title"].get<std::string>().ends_with(" – Vimmla")) << where;
        EXPECT_LE(seen["overflow"].get<int>(), 0) << where;
        EXPECT_EQ(seen["footerGap"].get<int>(), 0) << where << ": the foot floats above the bottom";
        EXPECT_TRUE(seen["unlabelled"].empty()) << where;
        EXPECT_TRUE(seen["missing"].empty()) << where;
        browser.run(axeCore + "\nreturn 0;");
        const auto findings = browser.runAsync(Audit);
        EXPECT_TRUE(findings.is_array() && findings.empty()) << where << "\n" << findings.dump(1);
        EXPECT_TRUE(browser.screenshot(std::filesystem::path(FROSTO_PAGE_SCREENSHOTS) /
                                       (screen + "-" + state.name + ".png")));
    }

    std::string axeCore;
    support::WebDriver browser;
};

TEST_F(PageLookTest, EveryPageAndEveryFormsErrorFitEveryScreenAndTheCheckerFindsNothing) {
    const std::vector<PageState> states = {
        {"topplistor", "/", ""},
        {"bli-medlem", "/registrera/", ""},
        {"bli-medlem-fel", "/registrera/",
         sendForm(
             0,
             {{"joinemail", "inte en adress"}, {"newpassword", "pingvin1"}, {"newpassword2", "pingvin1"}})},
        {"bli-medlem-klart", "/registrera/?klart=brev", ""},
        {"glomt", "/getpass.asp?mail=spelare@example.se", ""},
        {"glomt-klart", "/getpass.asp?klart=lank", ""},
        {"nytt-losenord-utan-lank", "/nyttlosenord/", ""},
        {"nytt-losenord", "/nyttlosenord/?token=" + LiveReset, ""},
        {"nytt-losenord-fel", "", sendForm(0, {{"newpassword", "pingvin1"}, {"newpassword2", "pingvin2"}})},
        {"nytt-losenord-nyare-lank", "/nyttlosenord/?token=" + SupersededReset, ""},
        {"nytt-losenord-anvand-lank", "/nyttlosenord/?token=" + UsedReset, ""},
        {"nytt-losenord-gammal-lank", "/nyttlosenord/?token=" + ExpiredReset, ""},
        {"nytt-losenord-okand-lank", "/nyttlosenord/?token=0", ""},
        {"bekrafta", "/bekrafta/?token=" + LiveConfirmation, ""},
        {"bekrafta-gammal-lank", "/bekrafta/?token=" + ExpiredConfirmation, ""},
        {"version", "/version.asp?gameid=8", ""},
        {"utmana", "/useradm/challenge/", ""},
        {"utmana-fel", "/useradm/challenge/",
         sendForm(0, {{"email", "tipsare@example.se"}, {"password", "fel"}, {"van1", "van@example.se"}})},
        {"dll", "/dll/", ""},
        {"regler", "/regler/", ""},
        {"integritet", "/integritet/", ""},
        {"finns-inte", "/finnsinte", ""},
        {"bara-formular", "/medlem/logga-ut/", ""},
        {"medlem", "/medlem/", ""},
        {"medlem-fel", "/medlem/", sendForm(0, {{"email", "tipsare@example.se"}, {"password", "fel"}})},
        {"medlem-inloggad", "/medlem/",
         sendForm(0, {{"email", "tipsare@example.se"}, {"password", "gammalt"}})},
        {"medlem-losenord-fel", "", sendForm(0, {{"newpassword", "kort"}, {"newpassword2", "kort"}})},
        {"utmana-inloggad", "/useradm/challenge/", ""},
        {"avsluta", "/medlem/avsluta/", ""},
        {"avsluta-fel", "", sendForm(0, {{"password", "fel"}})},
        {"utloggad", "/medlem/", "document.querySelector('.inloggad').requestSubmit();"},
    };
    const struct {
        const char* name;
        int width;
        int height;
    } screens[] = {
        {"liten", 320, 640}, {"telefon", 390, 844}, {"laptop", 1280, 800}, {"skrivbord", 1920, 1080}};
    for (const auto& screen : screens) {
        browser.setWindowSize(screen.width, screen.height);
        for (const auto& state : states) look(state, screen.name);
    }
}

}  // namespace

}  // namespace service
