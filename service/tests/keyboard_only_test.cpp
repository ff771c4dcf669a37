// Every form of the pages filled in and sent with the keyboard alone, in Chromium
// and in Firefox ESR: Tab reaches each field in turn, the focus is always seen
// (the ring of at least 3 px the style sheet draws), and Enter sends the form.
#include <gtest/gtest.h>

#include <functional>

#include "service/tests/pages_fixture.h"
#include "tests/support/marionette.h"
#include "tests/support/wait_until.h"
#include "tests/support/web_driver.h"

namespace service {

namespace {

using namespace servicetest;

// What the test asks of a browser.
struct Browser {
    std::function<void(const std::string&)> open;
    std::function<nlohmann::json(const std::string&)> run;
    std::function<void(const nlohmann::json&)> perform;
};

// A form as a keyboard user fills it in: the fields (or the button) in the order Tab reaches
// them, what is typed into each, and what the page that Enter leads to says.
struct FormByKeys {
    const char* name;
    const char* path;
    std::vector<std::pair<const char*, const char*>> fields;
    const char* shows;
};

const std::vector<FormByKeys> Forms = {
    {"glömt lösenord", "/getpass.asp", {{"mail", "tipsare@example.se"}}, "Om adressen hör till en medlem"},
    {"bli medlem",
     "/registrera/",
     {{"joinemail", "ny@example.se"}, {"newpassword", "pingvin12"}, {"newpassword2", "pingvin12"}},
     "Vi har skickat ett brev"},
    {"logga in",
     "/medlem/",
     {{"email", "tipsare@example.se"}, {"password", "gammalt"}},
     "Du är inloggad som"},
    {"utmana inloggad", "/useradm/challenge/", {{"van1", "van@example.se"}}, "Utmaningen är skickad"},
    {"logga ut", "/medlem/", {{"logga-ut", ""}}, "Du är utloggad."},
};

constexpr const char* Tab = "\uE004";
constexpr const char* Enter = "\uE007";

// The focused element, and whether its focus ring is seen.
constexpr char Focused[] = R"(
const element = document.activeElement;
const style = getComputedStyle(element);
return JSON.stringify({id: element.id, tag: element.tagName,
    ring: style.outlineStyle !== 'none' && parseFloat(style.outlineWidth) >= 3});
)";

nlohmann::json keys(const std::vector<std::string>& pressed) {
    nlohmann::json actions = nlohmann::json::array();
    for (const std::string& key : pressed) {
        actions.push_back({{"type", "keyDown"}, {"value", key}});
        actions.push_back({{"type", "keyUp"}, {"value", key}});
    }
    return nlohmann::json::array({{{"type", "key"}, {"id", "tangentbord"}, {"actions", actions}}});
}

std::vector<std::string> characters(const std::string& text) {
    std::vector<std::string> each;
    for (const char c : text) each.emplace_back(1, c);
    return each;
}

class KeyboardOnlyTest : public PagesFixture {
protected:
    void SetUp() override { startService({{"FROSTO_SERVICE_RATE", "1000"}}); }

    // Tabs from the top of the page to `id`, seeing the focus ring at every stop; false if
    // Tab never gets there.
    bool tabTo(const Browser& browser, const std::string& id, const std::string& where) {
        for (int stop = 0; stop < 40; ++stop) {
            browser.perform(keys({Tab}));
            const auto focused = nlohmann::json::parse(browser.run(Focused).get<std::string>());
            if (focused["tag"] == "BODY") continue;
            EXPECT_TRUE(focused["ring"].get<bool>()) << where << ": no focus ring on " << focused.dump();
            if (focused["id"] == id) return true;
        }
        return false;
    }

    void fillInByKeys(const Browser& browser, const char* name) {
        for (const auto& form : Forms) {
            const std::string where = std::string(name) + ", " + form.name;
            browser.open(page(form.path));
            for (std::size_t i = 0; i < form.fields.size(); ++i) {
                const auto& [id, text] = form.fields[i];
                ASSERT_TRUE(tabTo(browser, id, where)) << where << ": Tab never reaches #" << id;
                std::vector<std::string> pressed = characters(text);
                if (i + 1 == form.fields.size()) pressed.push_back(Enter);
                browser.perform(keys(pressed));
            }
            const std::string expected = form.shows;
            EXPECT_TRUE(support::waitUntil(
                [&] {
                    const auto shown = browser.run("return document.body ? document.body.innerText : '';");
                    return shown.is_string() && shown.get<std::string>().find(expected) != std::string::npos;
                },
                10s))
                << where << ": " << browser.run("return document.body.innerText;").dump();
        }
    }
};

TEST_F(KeyboardOnlyTest, EveryFormIsFilledInAndSentWithTabAndEnterInChromium) {
    support::WebDriver chromium;
    ASSERT_TRUE(chromium.ready());
    fillInByKeys({[&](const std::string& url) { chromium.open(url); },
                  [&](const std::string& script) { return chromium.run(script); },
                  [&](const nlohmann::json& actions) { chromium.perform(actions); }},
                 "Chromium");
}

TEST_F(KeyboardOnlyTest, EveryFormIsFilledInAndSentWithTabAndEnterInFirefox) {
    support::Marionette firefox;
    ASSERT_TRUE(firefox.ready());
    fillInByKeys({[&](const std::string& url) { firefox.open(url); },
                  [&](const std::string& script) { return firefox.run(script); },
                  [&](const nlohmann::json& actions) { firefox.perform(actions); }},
                 "Firefox");
}

}  // namespace

}  // namespace service
