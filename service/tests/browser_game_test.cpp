// The game in a real browser: Debian's Chromium, headless, on the page the service
// serves at /spela/, with the program built by emscripten. What a player sees on
// the canvas is compared with what the headless backend draws.
#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <thread>

#include "app/game_controller.h"
#include "app/program.h"
#include "platform/headless/headless.h"
#include "platform/wave_length.h"
#include "protocol/fnv1a.h"
#include "protocol/form_text.h"
#include "service/tests/pages_fixture.h"
#include "tests/fresh_start.h"
#include "tests/support/marionette.h"
#include "tests/support/png_file.h"
#include "tests/support/web_driver.h"
#include "world/replay.h"
#include "world/world.h"

namespace service {

namespace {

using namespace servicetest;
using namespace std::chrono_literals;

// WebDriver's codes of the keys the game reads.
const std::string F1Key = "\xEE\x80\xB1";
const std::string LeftKey = "\xEE\x80\x92";
const std::string RightKey = "\xEE\x80\x94";
const std::string AltKey = "\xEE\x80\x8A";
const std::string EnterKey = "\xEE\x80\x87";
const std::string EscapeKey = "\xEE\x80\x8C";
const std::string DownKey = "\xEE\x80\x95";
const std::string F10Key = "\xEE\x80\xBA";

// FNV-1a over the canvas's pixels in a rectangle of frame pixels (the whole picture
// by default): equal hashes, equal pictures.
constexpr const char* PictureHash = R"(
    const canvas = document.getElementById("picture");
    const scale = canvas.width / 421;
    const [x, y, w, h] = arguments.length ? arguments : [0, 0, 421, 271];
    const pixels = canvas.getContext("2d").getImageData(x * scale, y * scale, w * scale, h * scale).data;
    let hash = 2166136261;
    for (const byte of pixels) hash = Math.imul(hash ^ byte, 16777619) >>> 0;
    return hash;)";

// The picture the program opens on, as the headless backend presents it.
headless::PresentedFrame headlessOpening() {
    headless::PresentedFrame opening;
    headless::atFrame(3, [&] {
        opening = headless::lastFrame();
        headless::postCloseRequest();
    });
    runProgram();
    return opening;
}

// What the page asks of the browser's sound, watched from before its own script
// runs: each audio context it makes, and the length of each sound it starts.
constexpr const char* SoundWatch = R"(
    window.heard = { contexts: [], sounds: [] };
    const Made = window.AudioContext;
    window.AudioContext = class extends Made {
        constructor(...options) { super(...options); heard.contexts.push(this); }
    };
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (...when) {
        heard.sounds.push(this.buffer.duration);
        return start.apply(this, when);
    };)";

// The Gamepad API as the page sees it, held by the test: no pad until one is
// plugged in, which the browser tells with "gamepadconnected".
constexpr const char* TestGamepads = R"(
    window.pads = [];
    navigator.getGamepads = () => window.pads;
    window.plugInPad = () => {
        const buttons = Array.from({ length: 17 }, () => ({ pressed: false, value: 0 }));
        pads.push({ id: "test pad", index: 0, connected: true, mapping: "standard", buttons: buttons, axes: [0, 0, 0, 0] });
        window.dispatchEvent(new Event("gamepadconnected"));
    };
    window.setPadButton = (index, down) => (pads[0].buttons[index] = { pressed: down, value: down ? 1 : 0 });)";

// Every task of the page that held its thread for more than 50 ms, from its start:
// when it began (performance.now()) and how long it took; but not the browser's
// own making of a new tab, which the page marks (a web page it opens).
constexpr const char* LongTaskWatch = R"(
    window.longTasks = [];
    const opensATab = (task) => performance.getEntriesByName("frosto-opens-a-tab")
        .some((mark) => mark.startTime >= task.startTime && mark.startTime <= task.startTime + task.duration);
    new PerformanceObserver((list) => {
        for (const task of list.getEntries())
            if (!opensATab(task)) longTasks.push([Math.round(task.startTime), Math.round(task.duration)]);
    }).observe({ type: "longtask", buffered: true });)";

// The length in seconds of the first sound a new game plays, as the headless backend plays it.
double firstSoundOfANewGame() {
    int id = 0;
    headless::atFrame(3, [] { headless::pressKey(platform::Key::F1); });
    headless::atFrame(30, [&] {
        if (!headless::sounds().empty()) id = headless::sounds().front().id;
        headless::postCloseRequest();
    });
    runProgram();
    startFresh();
    platform::ResourceBytes wave;
    if (id == 0 || platform::findResource(platform::ResourceType::Wave, platform::ResourceName::number(id),
                                          wave) != platform::ResourceLookup::Found)
        return 0;
    return platform::waveLengthMs(wave) / 1000.0;
}

// The penguin's first steps to the left, recorded as the program records a game.
Replay firstSteps() {
    World world;
    world.useSeed(2024);
    headless::setKeyHeld(platform::Key::Left, true);
    for (int tick = 0; tick < 150; ++tick) world.tick();
    headless::releaseAllKeys();
    return world.replay;
}

// The picture a watched replay stays on once it has played, as the headless backend presents it.
headless::PresentedFrame watchedToTheEnd(const Replay& replay) {
    startFresh();
    watchedReplay = replay;
    headless::PresentedFrame last;
    headless::atFrame(replay.tickCount / 2 + 20, [&] {
        last = headless::lastFrame();
        headless::postCloseRequest();
    });
    runProgram();
    startFresh();
    return last;
}

// That the screenshot `png` shows `frame` at `scale`, every pixel, where `place`
// (left, top, width, height in CSS pixels, one device pixel each) says.
void expectOnScreen(const std::string& png, const nlohmann::json& place,
                    const headless::PresentedFrame& frame, int scale) {
    support::RgbPicture shot;
    ASSERT_TRUE(support::readPng(png, shot));
    const double left = place[0];
    const double top = place[1];
    ASSERT_EQ(left, static_cast<int>(left)) << "the picture is not on a whole pixel";
    ASSERT_EQ(top, static_cast<int>(top)) << "the picture is not on a whole pixel";
    ASSERT_GE(shot.width, left + frame.width * scale);
    ASSERT_GE(shot.height, top + frame.height * scale);
    int wrong = 0;
    for (int y = 0; y < frame.height * scale; ++y) {
        for (int x = 0; x < frame.width * scale; ++x) {
            const platform::Rgb& want = frame.colours[frame.indices[(y / scale) * frame.width + x / scale]];
            const std::uint8_t* seen = shot.at(static_cast<int>(left) + x, static_cast<int>(top) + y);
            if (seen[0] != want.red || seen[1] != want.green || seen[2] != want.blue) ++wrong;
        }
    }
    EXPECT_EQ(wrong, 0) << "screen pixels unlike the headless opening picture";
}

// What PictureHash gives for a canvas showing `frame` at `scale`.
std::uint32_t pictureHash(const headless::PresentedFrame& frame, int scale) {
    Fnv1a hash;
    for (int y = 0; y < frame.height * scale; ++y) {
        for (int x = 0; x < frame.width * scale; ++x) {
            const platform::Rgb& colour = frame.colours[frame.indices[(y / scale) * frame.width + x / scale]];
            const std::uint8_t rgba[] = {colour.red, colour.green, colour.blue, 255};
            hash.add(rgba, sizeof rgba);
        }
    }
    return hash.hash();
}

class BrowserGameTest : public PagesFixture {
protected:
    BrowserGameTest() : BrowserGameTest({"--window-size=1400,1000", "--force-device-scale-factor=1"}) {}
    explicit BrowserGameTest(const std::vector<std::string>& arguments,
                             const nlohmann::json& options = nlohmann::json::object())
        : browser(arguments, options) {}

    void SetUp() override {
        startService({{"FROSTO_SERVICE_GAME_FILES", FROSTO_WEB_SITE}});
        ASSERT_TRUE(browser.ready());
    }

    // Opens the game and waits for its picture; `query` sets its settings.
    void openGame(const std::string& query = "") {
        browser.open(page("/spela/" + query));
        ASSERT_TRUE(browser.waitFor("return document.body.dataset.firstPicture !== undefined;", 20))
            << browser.text();
    }

    nlohmann::json hash(const nlohmann::json& rectangle = nlohmann::json::array()) {
        return browser.run(PictureHash, rectangle);
    }

    void press(const std::string& key, int heldMs) {
        browser.perform({{{"type", "key"},
                          {"id", "keyboard"},
                          {"actions",
                           {{{"type", "keyDown"}, {"value", key}},
                            {{"type", "pause"}, {"duration", heldMs}},
                            {{"type", "keyUp"}, {"value", key}}}}}});
    }

    void chooseMenu(int command) {
        browser.run(R"(
            const item = document.querySelector(`#menubar button[data-command="${arguments[0]}"]`);
            item.parentElement.previousElementSibling.click();
            item.click();)",
                    {command});
    }

    // Each key pressed and let go in turn; a key of several ("\xEE\x80\x8As") held together.
    void keys(const std::vector<std::string>& presses) {
        nlohmann::json actions = nlohmann::json::array();
        for (const std::string& chord : presses) {
            std::vector<std::string> held;
            for (std::size_t at = 0; at < chord.size();) {
                const std::size_t length = static_cast<unsigned char>(chord[at]) >= 0xE0 ? 3 : 1;
                held.push_back(chord.substr(at, length));
                at += length;
            }
            for (const std::string& key : held) actions.push_back({{"type", "keyDown"}, {"value", key}});
            for (auto key = held.rbegin(); key != held.rend(); ++key)
                actions.push_back({{"type", "keyUp"}, {"value", *key}});
        }
        browser.perform({{{"type", "key"}, {"id", "keyboard"}, {"actions", actions}}});
    }

    bool dialogOpen() { return browser.run("return document.querySelector('.dialog') !== null;") == true; }
    std::string openMenuTitle() {
        const auto title = browser.run(
            "const t = document.querySelector('#menubar .title.open'); "
            "return t === null ? '' : t.textContent;");
        return title.get<std::string>();
    }

    // The score digits and the penguin's place at the start, in frame pixels.
    const nlohmann::json scoreArea = {380, 90, 40, 24};
    const nlohmann::json startArea = {160, 168, 30, 24};

    support::WebDriver browser;
};

TEST_F(BrowserGameTest, TheOpeningPictureIsTheHeadlessOneAtEveryScaleWithNoPixelBlurred) {
    const headless::PresentedFrame opening = headlessOpening();
    ASSERT_EQ(opening.width, 421);
    // 1400 x 1000 takes the picture three times below the menu bar.
    for (const std::string query : {"?FROSTO_SCALE=1", "?FROSTO_SCALE=2", ""}) {
        SCOPED_TRACE(query);
        const int scale = query.empty() ? 3 : query.back() - '0';
        openGame(query);
        const auto place = browser.run(R"(
            const box = document.getElementById("picture").getBoundingClientRect();
            return [box.left, box.top, box.width, box.height];)");
        ASSERT_EQ(place[2], 421 * scale);
        ASSERT_EQ(place[3], 271 * scale);
        expectOnScreen(browser.screenshotPng(), place, opening, scale);
    }
}

TEST_F(BrowserGameTest, TheMenusAndTheRulesWorkByTheKeyboardWithTheirLettersUnderlined) {
    openGame();
    const auto underlined = browser.run(
        "return Array.from(document.querySelectorAll('#menubar u'), "
        "u => u.parentElement.textContent + ':' + u.textContent).join(',');");
    EXPECT_EQ(underlined.get<std::string>(),
              "Spel:S,Starta nytt spel (F1):S,Spelregler:r,Avsluta:A,T\u00e4vling:T,"
              "T\u00e4vlingsregler:T,Om Vimmla:O,Koppla upp:K,Registrera high-score:R,Utmana dina "
              "v\u00e4nner:U,Surfa till Vimmlasajten:S,Bes\u00f6k Bildaxs hemsida:B");
    // F10, down to the second item of "Spel", Enter: the rules; Enter closes them.
    keys({F10Key});
    EXPECT_EQ(openMenuTitle(), "Spel");
    keys({DownKey, DownKey});
    EXPECT_EQ(browser.run("return document.activeElement.textContent;"), "Spelregler");
    keys({EnterKey});
    ASSERT_TRUE(browser.waitFor("return document.querySelector('.dialog') !== null;"));
    EXPECT_EQ(openMenuTitle(), "");
    keys({EnterKey});
    ASSERT_TRUE(browser.waitFor("return document.querySelector('.dialog') === null;"));
    // Alt+S opens "Spel", R is "Spelregler".
    keys({AltKey + "s"});
    EXPECT_EQ(openMenuTitle(), "Spel");
    keys({"r"});
    ASSERT_TRUE(browser.waitFor("return document.querySelector('.dialog') !== null;"));
    keys({EnterKey});
    ASSERT_TRUE(browser.waitFor("return document.querySelector('.dialog') === null;"));
    // A lone Alt opens the first menu, the arrows go on to the next, Escape leaves.
    keys({AltKey});
    EXPECT_EQ(openMenuTitle(), "Spel");
    keys({RightKey});
    EXPECT_EQ(openMenuTitle(), "T\u00e4vling");
    keys({EscapeKey});
    EXPECT_EQ(openMenuTitle(), "");
    EXPECT_FALSE(dialogOpen());
}

TEST_F(BrowserGameTest, F1AndTheArrowsPlayTheRulesHoldTheGameAndAHiddenPageLosesNothing) {
    openGame();
    press(F1Key, 60);
    std::this_thread::sleep_for(500ms);
    const auto startScore = hash(scoreArea);
    const auto startPlace = hash(startArea);
    press(LeftKey, 2500);
    EXPECT_NE(hash(scoreArea), startScore) << "the score did not change";
    EXPECT_NE(hash(startArea), startPlace) << "the penguin did not move";

    chooseMenu(40002);  // Spel → Spelregler
    ASSERT_TRUE(browser.waitForText("OK"));
    EXPECT_TRUE(browser.run("return document.querySelector('.dialog') !== null;") == true);
    const auto held = hash();
    std::this_thread::sleep_for(1500ms);
    EXPECT_EQ(hash(), held) << "the game went on behind the rules";
    browser.run("document.querySelector('.dialog [data-id=\"1\"]').click();");
    ASSERT_TRUE(browser.waitFor("return document.querySelector('.dialog') === null;"));
    EXPECT_TRUE(browser.waitFor(std::string("const h = (function() {") + PictureHash +
                                "})(); return h !== " + held.dump() + ";"))
        << "the game did not go on after the rules";

    // Hidden, the game stands still: the lives and the picture are as they were.
    browser.minimize();
    ASSERT_TRUE(browser.waitFor("return document.hidden;"));
    // A frame already under way when the page went out of sight may still be shown
    // (late: a hidden page's timers are slowed to one a second).
    std::this_thread::sleep_for(1500ms);
    const auto hidden = hash();
    std::this_thread::sleep_for(5s);
    EXPECT_EQ(hash(), hidden) << "the game went on while the page was hidden";
    browser.restore();
    ASSERT_TRUE(browser.waitFor("return !document.hidden;"));
}

// The page never stands still meanwhile: from F1 on no task of the game holds it
// longer than 50 ms, neither while the game is played nor while a score is sent.
TEST_F(BrowserGameTest, AMemberRegistersTheBestScoreFromTheBrowserAndAWrongPasswordOpensGetpass) {
    ASSERT_TRUE(browser.runBeforeEveryPage(LongTaskWatch));
    openGame();
    browser.run("window.playFrom = performance.now();");
    press(F1Key, 60);
    press(LeftKey, 2500);
    // The butterflies end the game; the prompt to register the best score follows.
    ASSERT_TRUE(browser.waitFor("return document.querySelector('.dialog [data-id=\"2\"]') !== null;", 240))
        << "the game never ended";
    browser.click(".dialog [data-id=\"1\"]");  // Ja
    ASSERT_TRUE(browser.waitFor("return document.querySelector('.dialog [data-id=\"1004\"]') !== null;"));
    const std::string title = browser.run("return document.querySelector('.dialog .caption').textContent;");
    const std::size_t open = title.find('(');
    ASSERT_NE(open, std::string::npos) << title;
    const std::string score = title.substr(open + 1, title.find(')') - open - 1);
    EXPECT_NE(score, "0");

    browser.type(".dialog [data-id=\"1003\"]", "tipsare@example.se");
    browser.type(".dialog [data-id=\"1004\"]", "fel");
    browser.click(".dialog [data-id=\"1\"]");
    // The button tells at once what the dialog does, while the speed probe counts.
    EXPECT_TRUE(browser.waitFor(
        "return document.querySelector('.dialog [data-id=\"1\"]').textContent === 'Skickar...';", 1));
    const auto until = std::chrono::steady_clock::now() + 20s;
    while (browser.windows().size() < 2 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(100ms);
    const std::vector<std::string> tabs = browser.windows();
    ASSERT_EQ(tabs.size(), 2u) << "no page for the forgotten password";
    browser.switchTo(tabs[1]);
    EXPECT_TRUE(browser.waitForText("lösenord")) << browser.text();
    EXPECT_NE(browser.url().find("/getpass.asp?mail=tipsare%40example.se"), std::string::npos)
        << browser.url();
    browser.switchTo(tabs[0]);

    browser.run("document.querySelector('.dialog [data-id=\"1004\"]').value = '';");
    browser.type(".dialog [data-id=\"1004\"]", "gammalt");
    browser.click(".dialog [data-id=\"1\"]");
    ASSERT_TRUE(browser.waitFor("return document.querySelector('.dialog') === null;", 30))
        << "not registered";
    const auto longTasks = browser.run("return longTasks.filter(([start]) => start >= playFrom);");
    EXPECT_EQ(longTasks, nlohmann::json::array()) << "tasks of over 50 ms (start, length): " << longTasks;
    browser.open(page("/"));
    EXPECT_TRUE(browser.waitForText("Tip…e@Example.se\t" + score)) << browser.text();
    // On the seed the service dealt the game as it started, fetched by the page.
    const auto board = openStorage(database.address())->allTimeBests(10, false);
    ASSERT_FALSE(board.empty());
    EXPECT_FALSE(board[0].ownSeed);
}

TEST_F(BrowserGameTest, ASwipeSteersThePenguin) {
    openGame("?FROSTO_SCALE=2");
    press(F1Key, 60);
    std::this_thread::sleep_for(500ms);
    const auto startScore = hash(scoreArea);
    const auto startPlace = hash(startArea);
    const auto box = browser.run(R"(
        const box = document.getElementById("picture").getBoundingClientRect();
        return [Math.round(box.left + box.width / 2), Math.round(box.top + box.height / 2)];)");
    const int x = box[0];
    const int y = box[1];
    browser.perform({{{"type", "pointer"},
                      {"id", "finger"},
                      {"parameters", {{"pointerType", "touch"}}},
                      {"actions",
                       {{{"type", "pointerMove"}, {"x", x}, {"y", y}},
                        {{"type", "pointerDown"}, {"button", 0}},
                        {{"type", "pointerMove"}, {"x", x - 120}, {"y", y}, {"duration", 200}},
                        {{"type", "pause"}, {"duration", 2000}},
                        {{"type", "pointerUp"}, {"button", 0}}}}}});
    EXPECT_NE(hash(startArea), startPlace) << "the penguin did not move";
    EXPECT_NE(hash(scoreArea), startScore) << "the penguin ate nothing";
}

// A pad plugged in while the game runs: start starts a game, as F1 does; the
// d-pad, and in the next game the left stick, steer the penguin into the dots.
TEST_F(BrowserGameTest, AGamepadPluggedInWhileTheGameRunsStartsAGameAndSteersWithTheDpadAndTheStick) {
    ASSERT_TRUE(browser.runBeforeEveryPage(TestGamepads));
    openGame();
    std::this_thread::sleep_for(500ms);
    const auto finished = hash();
    browser.run("plugInPad();");
    // A short press of start, let go long before the game's next frame would ask.
    browser.run("setPadButton(9, true); setTimeout(() => setPadButton(9, false), 30);");
    EXPECT_TRUE(browser.waitFor(std::string("const h = (function() {") + PictureHash +
                                "})(); return h !== " + finished.dump() + ";"))
        << "start did not start a game";
    const struct {
        const char* way;
        const char* hold;
    } ways[] = {
        {"the d-pad", "setPadButton(14, arguments[0]);"},
        {"the left stick", "pads[0].axes[0] = arguments[0] ? -1 : 0;"},
    };
    for (const auto& [way, hold] : ways) {
        SCOPED_TRACE(way);
        browser.run("setPadButton(9, true); setTimeout(() => setPadButton(9, false), 100);");
        std::this_thread::sleep_for(600ms);
        const auto startScore = hash(scoreArea);
        const auto startPlace = hash(startArea);
        browser.run(hold, {true});
        std::this_thread::sleep_for(2500ms);
        browser.run(hold, {false});
        EXPECT_NE(hash(startArea), startPlace) << "the penguin did not move";
        EXPECT_NE(hash(scoreArea), startScore) << "the penguin ate nothing";
    }
}

TEST_F(BrowserGameTest, AltEnterAndTheButtonSwitchToFullScreenAndBack) {
    openGame();
    const nlohmann::json altEnter = {{{"type", "key"},
                                      {"id", "keyboard"},
                                      {"actions",
                                       {{{"type", "keyDown"}, {"value", AltKey}},
                                        {{"type", "keyDown"}, {"value", EnterKey}},
                                        {{"type", "keyUp"}, {"value", EnterKey}},
                                        {{"type", "keyUp"}, {"value", AltKey}}}}}};
    const std::string full = "return document.fullscreenElement === document.documentElement;";
    const std::string windowed = "return document.fullscreenElement === null;";
    browser.perform(altEnter);
    EXPECT_TRUE(browser.waitFor(full)) << "Alt+Enter did not fill the screen";
    browser.perform(altEnter);
    EXPECT_TRUE(browser.waitFor(windowed)) << "Alt+Enter did not leave full screen";
    const std::string button = "#menubar button.fullscreen";
    EXPECT_EQ(browser.run("return document.querySelector(arguments[0]).textContent;", {button}), "Helskärm");
    browser.click(button);
    EXPECT_TRUE(browser.waitFor(full)) << "\"Helskärm\" did not fill the screen";
    browser.click(button);
    EXPECT_TRUE(browser.waitFor(windowed)) << "\"Helskärm\" did not leave full screen";
}

TEST_F(BrowserGameTest, TheSoundsStartWithTheFirstKeyAndPlayTheGamesOwnWaves) {
    const double jingle = firstSoundOfANewGame();
    ASSERT_GT(jingle, 0.1) << "a new game plays no sound";
    ASSERT_TRUE(browser.runBeforeEveryPage(SoundWatch));
    openGame();
    std::this_thread::sleep_for(500ms);
    // Browsers keep a page silent until the player acts; the page sounds nothing before.
    EXPECT_TRUE(browser.run("return heard.contexts.every((made) => made.state !== 'running');") == true);
    EXPECT_EQ(browser.run("return heard.sounds.length;"), 0);
    press(F1Key, 60);
    EXPECT_TRUE(
        browser.waitFor("return heard.contexts.length === 1 && heard.contexts[0].state === 'running';"))
        << "no sound after the first key";
    ASSERT_TRUE(browser.waitFor("return heard.sounds.length > 0;")) << "the new game's sound was not played";
    const double played = browser.run("return heard.sounds[0];");
    EXPECT_NEAR(played, jingle, 0.02) << "not the sound the game plays";
    EXPECT_TRUE(browser.waitFor("return heard.contexts[0].currentTime > 0.5;"))
        << "the sound's clock stands still";
}

TEST_F(BrowserGameTest, AvslutaEndsOnAThankYouWithTheWayBackToTheGameAndTheBoards) {
    openGame();
    chooseMenu(40003);  // Spel → Avsluta
    ASSERT_TRUE(browser.waitForText("Tack för att du spelade Frosto!")) << browser.text();
    // Only the end screen is shown: neither the picture nor the menu bar.
    EXPECT_EQ(browser.text(), "Tack för att du spelade Frosto!\n\nSpela igen · Topplistorna");
    EXPECT_TRUE(browser.run("return !document.getElementById('picture').checkVisibility();") == true);
    const auto links = browser.run("return [...document.querySelectorAll('#ended a')].map((a) => a.href);");
    EXPECT_EQ(links, nlohmann::json({page("/spela/"), page("/")}));
    browser.click("#ended a");
    EXPECT_TRUE(browser.waitFor("return document.body.dataset.firstPicture !== undefined;", 20))
        << "\"Spela igen\" did not start the game again";
}

TEST_F(BrowserGameTest, AReplayLinkOfTheBoardsPlaysThatGameOnTheGamePage) {
    const Replay steps = firstSteps();
    const headless::PresentedFrame end = watchedToTheEnd(steps);
    ASSERT_EQ(end.width, 421);
    ASSERT_NE(pictureHash(end, 1), pictureHash(headlessOpening(), 1)) << "the replay moved nothing";
    {
        const auto storage = openStorage(database.address());
        const auto member = storage->findMember(emailKey("tipsare@example.se"));
        ASSERT_TRUE(member);
        ASSERT_TRUE(storage->recordScore({member->id, {35, 3000, 1, "CPU UNKNOWN", 1, 1}, std::time(nullptr)},
                                         {.verified = true,
                                          .file = encodeFormBytes(packReplay(steps)),
                                          .key = "steps",
                                          .level = 0,
                                          .ticket = ""}));
        // A game from the boards of a later game, whose rules this one does not know.
        Replay later = steps;
        later.rulesVersion = RulesVersion + 1;
        ASSERT_TRUE(storage->recordScore({member->id, {20, 3000, 1, "CPU UNKNOWN", 1, 1}, std::time(nullptr)},
                                         {.verified = true,
                                          .file = encodeFormBytes(packReplay(later)),
                                          .key = "later",
                                          .level = 0,
                                          .ticket = ""}));
    }
    browser.open(page("/"));
    ASSERT_TRUE(browser.waitForText("Tip…e@Example.se\t35")) << browser.text();
    browser.click("a[href^='/spela/?repris=']");
    ASSERT_TRUE(browser.waitFor("return document.body.dataset.firstPicture !== undefined;", 20))
        << browser.text();
    const int scale = browser.run("return document.getElementById('picture').width / 421;");
    EXPECT_TRUE(browser.waitFor(std::string("return (function() {") + PictureHash +
                                "})() === " + std::to_string(pictureHash(end, scale)) + ";"))
        << "the page did not play the replay to its last picture";

    // A replay the boards do not have is told, and no game starts.
    browser.open(page("/spela/?repris=99"));
    EXPECT_TRUE(browser.waitForText("Reprisen kunde inte hämtas: det finns ingen repris med det numret."))
        << browser.text();
    EXPECT_TRUE(browser.run("return document.body.dataset.firstPicture === undefined;") == true);

    // One the game cannot play is told in the game's words, the reason after them.
    browser.open(page("/spela/?repris=2"));
    EXPECT_TRUE(browser.waitForText("Reprisen kan inte spelas upp: ")) << browser.text();
    EXPECT_NE(browser.text().find("rules version " + std::to_string(RulesVersion + 1)), std::string::npos)
        << browser.text();
    EXPECT_TRUE(browser.run("return document.body.dataset.firstPicture === undefined;") == true);
}

// Chromium's "Slow 3G": 2 s to every answer, 50,000 bytes a second each way.
const nlohmann::json Slow3G = {
    {"offline", false}, {"latency", 2000}, {"downloadThroughput", 50000}, {"uploadThroughput", 50000}};

// What a slow line shows: the loading picture as soon as the page's first bytes
// are there, and its count of the program's bytes rising until the game comes.
TEST_F(BrowserGameTest, OnASlowLineTheLoadingPictureShowsAtOnceAndItsCountRises) {
    ASSERT_TRUE(browser.runBeforeEveryPage(R"(
        window.documentMade = performance.now();
        window.counts = [];
        const look = () => {
            const count = document.getElementById("loading-count");
            if (count && counts[counts.length - 1] !== count.textContent)
                counts.push(count.textContent);
            if (document.body === null || document.body.dataset.firstPicture === undefined) setTimeout(look, 50);
        };
        look();)"));
    browser.devTools("Network.enable");
    browser.devTools("Network.emulateNetworkConditions", Slow3G);
    openGame();
    const auto painted = browser.run(R"(
        const first = performance.getEntriesByType("paint").find((entry) => entry.name === "first-contentful-paint");
        return first ? first.startTime - documentMade : -1;)");
    EXPECT_GE(painted, 0);
    EXPECT_LT(painted, 1000) << "the loading picture came late";
    const auto counts = browser.run("return counts;");
    std::set<std::string> rising;
    for (const auto& count : counts) {
        const std::string text = count;
        if (!text.starts_with("0 ") && text.find(" av ") != std::string::npos) rising.insert(text);
    }
    EXPECT_GE(rising.size(), 3u) << "the count did not rise: " << counts;
    EXPECT_TRUE(browser.run("return document.getElementById('loading') === null;") == true)
        << "the loading picture stayed over the game";
}

// Each way the game cannot start is told in Swedish, with what the player can
// do, and no word of the browser's own.
TEST_F(BrowserGameTest, EveryFailureToLoadIsToldInSwedish) {
    const struct {
        const char* what;
        std::function<void()> arrange;
        std::string query;
        std::string told;
    } failures[] = {
        {"a setting the game cannot take", [] {}, "?FROSTO_SCALE=9",
         "Spelet kan inte starta: inställningen FROSTO_SCALE i adressen ska vara ett heltal från 1 till 8, eller "
         "auto. Rätta adressen och ladda om sidan."},
        {"the program blocked",
         [&] {
             browser.devTools("Network.setBlockedURLs", {{"urls", {"*.wasm"}}});
         },
         "",
         "Spelet kunde inte hämtas: sidan fick ingen kontakt med servern. Kontrollera anslutningen och ladda om "
         "sidan."},
        {"WebAssembly missing",
         [&] {
             browser.devTools("Network.setBlockedURLs", {{"urls", nlohmann::json::array()}});
             browser.runBeforeEveryPage("delete window.WebAssembly;");
         },
         "", "Den här webbläsaren kan inte köra spelet, eftersom den saknar WebAssembly."},
        {"JavaScript off",
         [&] {
             browser.devTools("Emulation.setScriptExecutionDisabled", {{"value", true}});
         },
         "", "Frosto spelas direkt i webbläsaren och behöver JavaScript. Slå på JavaScript"},
    };
    browser.devTools("Network.enable");
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.what);
        failure.arrange();
        browser.open(page("/spela/" + failure.query));
        EXPECT_TRUE(browser.waitForText(failure.told)) << browser.text();
        // The page says only that: no loading picture, no menu, and none of the browser's words.
        std::string shown = browser.text();
        EXPECT_EQ(shown.find("hämtas …"), std::string::npos) << shown;
        for (const char* english : {"Failed", "fetch", "rror", "HTTP", "Abort", "undefined", "instantiate"})
            EXPECT_EQ(shown.find(english), std::string::npos) << english << " in: " << shown;
    }
}

// After one visit the game needs no network until a score is sent: the page
// opens and plays with the service gone, and registering says it cannot be
// reached. Once the service is back with another build, the page runs that one,
// and no older build's files are kept.
TEST_F(BrowserGameTest, AfterOneVisitTheGameOpensAndPlaysOfflineAndRunsANewBuildOncePublished) {
    openGame();
    ASSERT_TRUE(browser.waitFor("return navigator.serviceWorker.controller !== null;", 20))
        << "no service worker keeps the game";
    const int port = service->port();
    ASSERT_EQ(service->terminate(10s), 0);

    openGame();
    chooseMenu(40006);  // Koppla upp → Registrera high-score
    ASSERT_TRUE(browser.waitFor("return document.querySelector('.dialog [data-id=\"1004\"]') !== null;"));
    browser.type(".dialog [data-id=\"1003\"]", "tipsare@example.se");
    browser.type(".dialog [data-id=\"1004\"]", "gammalt");
    browser.click(".dialog [data-id=\"1\"]");
    EXPECT_TRUE(browser.waitForText("tävlingen svarar inte")) << browser.text();
    browser.click(".dialog [data-id=\"2\"]");  // Avbryt
    ASSERT_TRUE(browser.waitFor("return document.querySelector('.dialog') === null;"));
    press(F1Key, 60);
    std::this_thread::sleep_for(500ms);
    const auto startScore = hash(scoreArea);
    press(LeftKey, 2500);
    EXPECT_NE(hash(scoreArea), startScore) << "the game did not play offline";

    // Another build: its program's script under the name of its new contents.
    support::TempFolder published;
    std::string oldScript;
    for (const auto& entry : std::filesystem::directory_iterator(FROSTO_WEB_SITE)) {
        const std::string name = entry.path().filename().string();
        if (name.ends_with(".gz")) continue;
        std::filesystem::copy_file(entry.path(), published.path() / name);
        if (name.ends_with(".js") && std::filesystem::file_size(entry.path()) > 10000) oldScript = name;
    }
    ASSERT_FALSE(oldScript.empty());
    const std::string newScript = "frosto-0123456789abcdef.js";
    std::filesystem::rename(published.path() / oldScript, published.path() / newScript);
    std::ofstream(published.path() / newScript, std::ios::app) << "\nwindow.frostoBuild = \"ny\";\n";
    // The page names it, and the worker keeps it in a release of its own, as the build makes them.
    for (const char* named : {"index.html", "service_worker.js"}) {
        std::string text = support::readWhole(published.path() / named);
        text.replace(text.find(oldScript), oldScript.size(), newScript);
        const std::size_t release = text.find("const Release = \"frosto-");
        if (release != std::string::npos) text.insert(release + 24, "next-");
        std::ofstream(published.path() / named, std::ios::trunc) << text;
    }
    service = std::make_unique<ServiceProcess>(
        std::map<std::string, std::string>{{"FROSTO_SERVICE_LISTEN", "127.0.0.1:" + std::to_string(port)},
                                           {"FROSTO_SERVICE_DATABASE", database.address()},
                                           {"FROSTO_SMTP_URL", mail.url()},
                                           {"FROSTO_SERVICE_GAME_FILES", published.path().string()}});
    ASSERT_EQ(service->port(), port) << service->log();
    openGame();
    EXPECT_TRUE(browser.run("return window.frostoBuild === 'ny';") == true) << "the old program ran";
    // The worker of the new build drops the old build's files once it has the new ones.
    const std::string keptFiles = R"(
        if (window.kept === undefined) {
            window.kept = null;
            caches.keys().then(async (names) => {
                const urls = [];
                for (const name of names)
                    for (const request of await (await caches.open(name)).keys()) urls.push(request.url);
                window.kept = urls;
            });
        }
        const urls = window.kept;
        if (urls !== null) window.kept = undefined;)";
    EXPECT_TRUE(browser.waitFor(keptFiles + "return urls !== null && urls.some((url) => url.endsWith('" +
                                    newScript + "')) && !urls.some((url) => url.endsWith('" + oldScript +
                                    "'));",
                                20))
        << "the old build is still kept";
}

// The same page in Firefox ESR, through its own remote protocol: its first
// picture on the screen is the headless one, every pixel, its keys play, and the
// rules show their scroll bar, so that a reader sees there is more below.
class FirefoxGameTest : public PagesFixture {
protected:
    void SetUp() override {
        startService({{"FROSTO_SERVICE_GAME_FILES", FROSTO_WEB_SITE}});
        ASSERT_TRUE(firefox.ready());
    }

    bool waitFor(const std::string& body, std::chrono::seconds seconds = 20s) {
        const auto until = std::chrono::steady_clock::now() + seconds;
        while (std::chrono::steady_clock::now() < until) {
            if (firefox.run(body) == true) return true;
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }

    nlohmann::json hash(const nlohmann::json& rectangle) {
        return firefox.run(std::string("return (function () {") + PictureHash + "}).apply(null, " +
                           rectangle.dump() + ");");
    }

    support::Marionette firefox;
};

TEST_F(FirefoxGameTest, FirefoxShowsTheHeadlessPictureTakesTheKeysAndShowsTheRulesScrollBar) {
    const headless::PresentedFrame opening = headlessOpening();
    firefox.open(page("/spela/"));
    ASSERT_TRUE(waitFor("return document.body.dataset.firstPicture !== undefined;"))
        << firefox.run("return document.body.innerText;");
    const auto place = firefox.run(R"(
        const box = document.getElementById("picture").getBoundingClientRect();
        return [box.left, box.top, box.width, box.height, devicePixelRatio];)");
    ASSERT_EQ(place[4], 1) << place;
    const int scale = static_cast<int>(place[2].get<double>()) / 421;
    ASSERT_GE(scale, 1) << place;
    ASSERT_EQ(place[3], 271 * scale) << place;
    // The first picture may still be on its way to the screen.
    std::this_thread::sleep_for(500ms);
    expectOnScreen(firefox.screenshotPng(), place, opening, scale);

    const nlohmann::json scoreArea = {380, 90, 40, 24};
    const auto key = [](const std::string& value, int heldMs) {
        return nlohmann::json::array({{{"type", "key"},
                                       {"id", "keyboard"},
                                       {"actions",
                                        {{{"type", "keyDown"}, {"value", value}},
                                         {{"type", "pause"}, {"duration", heldMs}},
                                         {{"type", "keyUp"}, {"value", value}}}}}});
    };
    firefox.perform(key(F1Key, 60));
    std::this_thread::sleep_for(500ms);
    const auto startScore = hash(scoreArea);
    firefox.perform(key(LeftKey, 2500));
    EXPECT_NE(hash(scoreArea), startScore) << "the keys did not play";

    firefox.run(R"(
        const item = document.querySelector('#menubar button[data-command="40002"]');
        item.parentElement.previousElementSibling.click();
        item.click();)");
    ASSERT_TRUE(waitFor("return document.querySelector('.dialog textarea') !== null;"));
    const auto field = firefox.run(R"(
        const field = document.querySelector(".dialog textarea");
        return [field.offsetWidth - field.clientWidth, field.scrollHeight - field.clientHeight];)");
    EXPECT_GT(field[0], 10) << "no scroll bar beside the rules: " << field;
    EXPECT_GT(field[1], 0) << "the rules fit without scrolling: " << field;
}

// A phone's screen in CSS pixels, three device pixels to each, touched by fingers;
// the scale its picture should take with the pad beside or below it.
struct Phone {
    const char* held;
    int width;
    int height;
    int scale;
};

void PrintTo(const Phone& phone, std::ostream* out) {
    *out << phone.held << " " << phone.width << " x " << phone.height;
}

class PhoneGameTest : public BrowserGameTest, public testing::WithParamInterface<Phone> {
protected:
    PhoneGameTest()
        : BrowserGameTest({}, {{"mobileEmulation",
                                {{"deviceMetrics",
                                  {{"width", GetParam().width},
                                   {"height", GetParam().height},
                                   {"pixelRatio", 3},
                                   {"touch", true}}}}}}) {}
};

TEST_P(PhoneGameTest, ThePadSteersThePenguinAndThePageFitsTheScreen) {
    openGame();
    // The boxes of the picture, the pad and the menu bar's titles, in CSS pixels.
    const auto layout = browser.run(R"(
        const box = (element) => { const b = element.getBoundingClientRect(); return [b.left, b.top, b.right, b.bottom]; };
        return { width: innerWidth, height: innerHeight, scrollWidth: document.documentElement.scrollWidth,
                 scale: Math.round(document.getElementById("picture").getBoundingClientRect().width * devicePixelRatio / 421),
                 picture: box(document.getElementById("picture")), pad: box(document.getElementById("pad")),
                 titles: [...document.querySelectorAll("#menubar button.title")].map(box) };)");
    ASSERT_EQ(layout["width"], GetParam().width) << layout.dump();
    EXPECT_LE(layout["scrollWidth"], layout["width"]) << "the page scrolls sideways";
    EXPECT_EQ(layout["scale"], GetParam().scale) << layout.dump();
    const auto inside = [&](const nlohmann::json& box) {
        return box[0] >= 0 && box[1] >= 0 && box[2] <= layout["width"] && box[3] <= layout["height"] &&
               box[2] > box[0] && box[3] > box[1];
    };
    EXPECT_TRUE(inside(layout["picture"])) << layout.dump();
    EXPECT_TRUE(inside(layout["pad"])) << "the pad is not on the screen: " << layout.dump();
    ASSERT_EQ(layout["titles"].size(), 4u) << layout.dump();
    for (const auto& title : layout["titles"]) EXPECT_TRUE(inside(title)) << "a menu out of reach: " << title;
    const auto& picture = layout["picture"];
    const auto& pad = layout["pad"];
    EXPECT_TRUE(pad[0] >= picture[2] || pad[2] <= picture[0] || pad[1] >= picture[3] || pad[3] <= picture[1])
        << "the pad covers the picture: " << layout.dump();
    EXPECT_GE(pad[2].get<double>() - pad[0].get<double>(), 112) << "a pad too small for a thumb";

    chooseMenu(40001);  // Spel → Starta nytt spel
    std::this_thread::sleep_for(500ms);
    const auto startScore = hash(scoreArea);
    const auto startPlace = hash(startArea);
    // A thumb on the pad's left arm, held.
    const int x = static_cast<int>(pad[0].get<double>() + (pad[2].get<double>() - pad[0].get<double>()) / 6);
    const int y = static_cast<int>((pad[1].get<double>() + pad[3].get<double>()) / 2);
    browser.perform({{{"type", "pointer"},
                      {"id", "thumb"},
                      {"parameters", {{"pointerType", "touch"}}},
                      {"actions",
                       {{{"type", "pointerMove"}, {"x", x}, {"y", y}},
                        {{"type", "pointerDown"}, {"button", 0}},
                        {{"type", "pause"}, {"duration", 2500}},
                        {{"type", "pointerUp"}, {"button", 0}}}}}});
    EXPECT_NE(hash(startArea), startPlace) << "the penguin did not move";
    EXPECT_NE(hash(scoreArea), startScore) << "the penguin ate nothing";

    // The rules, wider than the phone at the opening scale, fit it.
    chooseMenu(40002);  // Spel → Spelregler
    ASSERT_TRUE(browser.waitFor("return document.querySelector('.dialog') !== null;"));
    const auto rules = browser.run(R"(
        const b = document.querySelector(".dialog").getBoundingClientRect();
        return [b.left, b.top, b.right, b.bottom];)");
    EXPECT_TRUE(inside(rules)) << "the rules do not fit the screen: " << rules;

    // The end screen is all there is then: no pad beside it.
    browser.click(".dialog [data-id=\"1\"]");
    chooseMenu(40003);  // Spel → Avsluta
    ASSERT_TRUE(browser.waitForText("Tack för att du spelade Frosto!")) << browser.text();
    EXPECT_TRUE(browser.run("return !document.getElementById('pad').checkVisibility();") == true)
        << "the pad stays on the end screen";
}

INSTANTIATE_TEST_SUITE_P(Held, PhoneGameTest,
                         testing::Values(Phone{"upright", 390, 844, 2}, Phone{"sideways", 844, 390, 4},
                                         Phone{"tablet", 768, 1024, 5}),
                         [](const testing::TestParamInfo<Phone>& phone) { return phone.param.held; });

}  // namespace

}  // namespace service
