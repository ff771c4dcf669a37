// The headless backend stands in for the desktop in every scenario test, so
// the few promises those tests build on are checked here.
#include <gtest/gtest.h>

#include "picture_test_support.h"
#include "platform/headless/headless.h"

namespace {

using platform::Key;

// A RIFF WAVE of `samples` 8-bit mono samples at 8000 Hz.
Bytes wave(std::uint32_t samples) {
    Bytes bytes = {'R', 'I', 'F', 'F'};
    // The RIFF size counts the bytes after itself: 4 for WAVE, 24 for the fmt chunk and 8 for the
    // data header make 36, plus one byte for each sample.
    putLittle32(bytes, 36 + samples);
    bytes.insert(bytes.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    putLittle32(bytes, 16);
    putLittle16(bytes, 1);
    putLittle16(bytes, 1);
    putLittle32(bytes, 8000);
    // Bytes per second equals the sample rate because a mono 8-bit sample takes one byte.
    putLittle32(bytes, 8000);
    putLittle16(bytes, 1);
    putLittle16(bytes, 8);
    bytes.insert(bytes.end(), {'d', 'a', 't', 'a'});
    putLittle32(bytes, samples);
    // 128 is the midpoint of unsigned 8-bit samples, so the wave is silent.
    bytes.insert(bytes.end(), samples, 128);
    return bytes;
}

TEST(HeadlessTest, ASoundPlayedToItsEndTakesItsLengthOnTheClock) {
    headless::reset();
    // 10880 samples at 8000 a second last 1360 ms, the step expected of the clock below.
    headless::addResource(platform::ResourceType::Wave, platform::ResourceName::number(7), wave(10880));
    headless::setClock(500);
    platform::playSound(7, platform::SoundMode::Async);
    EXPECT_EQ(headless::clock(), 500u);
    platform::playSound(7, platform::SoundMode::ToEnd);
    EXPECT_EQ(headless::clock(), 500u + 1360);
    ASSERT_EQ(headless::sounds().size(), 2u);
    // A sound is logged with the time it started, so the one that moved the clock to 1860 still
    // reads 500.
    EXPECT_EQ(headless::sounds()[1].at, 500u);
}

TEST(HeadlessTest, AKeyPressedBetweenQueriesCountsOnceAndAHeldKeyAlways) {
    headless::reset();
    headless::pressKey(Key::F1);
    // The first query uses the press up, so the second finds nothing; a key set as held stays down
    // however often it is asked about.
    EXPECT_TRUE(platform::keyState(Key::F1));
    EXPECT_FALSE(platform::keyState(Key::F1));
    headless::setKeyHeld(Key::Left, true);
    EXPECT_TRUE(platform::keyState(Key::Left));
    EXPECT_TRUE(platform::keyState(Key::Left));
    EXPECT_FALSE(platform::keyState(Key::Right));
}

TEST(HeadlessTest, ADialogWithoutAScriptOrLeftOpenByItReturnsInsteadOfHanging) {
    struct Counting : platform::DialogProcedure {
        void handle(platform::DialogHost& host, const platform::DialogEvent& event) override {
            events.push_back(event.kind);
            // Only command 1 ends the dialog. A script that presses 2 therefore leaves it open,
            // and runDialog has to come back with -1 by itself.
            if (event.kind == platform::DialogEvent::Kind::Command && event.command == 1) host.end(1);
        }
        std::vector<platform::DialogEvent::Kind> events;
    };
    headless::reset();
    headless::addResource(platform::ResourceType::Dialog, platform::ResourceName::number(900), {'x'});
    Counting procedure;
    EXPECT_EQ(platform::runDialog(900, procedure), -1);
    headless::scriptDialog([](headless::ScriptedDialog& dialog) { dialog.press(2); });
    EXPECT_EQ(platform::runDialog(900, procedure), -1);
    headless::scriptDialog([](headless::ScriptedDialog& dialog) { dialog.press(1); });
    EXPECT_EQ(platform::runDialog(900, procedure), 1);
    EXPECT_EQ(platform::runDialog(901, procedure), -1);  // no such template
    // The list has grown over all the runs above, so its front is the very first event the
    // procedure was given.
    EXPECT_EQ(procedure.events.front(), platform::DialogEvent::Kind::Open);
}

TEST(HeadlessTest, KeepsTheSeamsPromisesForNullAndEmptyTexts) {
    headless::reset();
    platform::debugText(nullptr);
    platform::debugText("");
    platform::debugText("ended\n");
    platform::debugText("not ended");
    // Four calls leave two lines: null and empty text add none, and a closing newline is not kept
    // as part of the line.
    EXPECT_EQ(headless::debugLines(), (std::vector<std::string>{"ended", "not ended"}));

    platform::openWebPage(nullptr);
    platform::openWebPage("");
    EXPECT_TRUE(headless::openedPages().empty());

    std::string value = "untouched";
    EXPECT_FALSE(platform::environmentVariable(nullptr, value));
    // A failed lookup must leave the caller's string as it was.
    EXPECT_EQ(value, "untouched");
    std::vector<std::uint8_t> bytes;
    EXPECT_FALSE(platform::readFile(nullptr, bytes, 10));
    EXPECT_EQ(platform::loadLibrary(nullptr), nullptr);

    char path[4] = "old";
    EXPECT_EQ(platform::executablePath(path, sizeof path), 0u);  // never a path cut short
}

TEST(HeadlessTest, ANullTextInADialogIsTheEmptyText) {
    struct Titling : platform::DialogProcedure {
        void handle(platform::DialogHost& host, const platform::DialogEvent& event) override {
            if (event.kind != platform::DialogEvent::Kind::Open) return;
            // A text is set first so that the null has something to clear; otherwise an ignored
            // null would look the same as an empty text.
            host.setItemText(5, "typed");
            host.setItemText(5, nullptr);
            host.setTitle(nullptr);
        }
    };
    headless::reset();
    headless::addResource(platform::ResourceType::Dialog, platform::ResourceName::number(900), {'x'});
    // This start value differs from the expected one, so the test also fails if the script never
    // runs.
    std::string shown = "not run";
    headless::scriptDialog([&](headless::ScriptedDialog& dialog) {
        // The script reads the dialog after the Open event has been handled, so it sees what the
        // procedure set there.
        shown = dialog.title() + "|" + dialog.text(5);
        dialog.press(2);
    });
    Titling procedure;
    platform::runDialog(900, procedure);
    // With the title and the text both empty, only the separator is left.
    EXPECT_EQ(shown, "|");
}

}  // namespace
