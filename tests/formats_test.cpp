// The template readers and the text conversion every backend shares: the
// Windows-1252 / UTF-8 conversion and the menu and dialog tables.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/formats/dialog_template.h"
#include "platform/formats/menu_template.h"
#include "platform/formats/text_encoding.h"

namespace {

using namespace formats;

// The parsers take a pointer and a length, so a zero byte inside the text reaches them too. A char
// such as \xc5 becomes the byte 0xc5 whether char is signed or not.
std::vector<std::uint8_t> bytesOf(const std::string& text) {
    return {text.begin(), text.end()};
}

// The path starts from the source directory, so the tests read the real templates whatever
// directory they run in. A file that cannot be opened gives an empty vector, and the failure then
// shows where the caller parses it.
std::vector<std::uint8_t> templateFile(const std::string& relative) {
    std::ifstream in(std::string(FROSTO_SOURCE_DIR) + "/resources/templates/" + relative, std::ios::binary);
    // The empty braces make the end-of-stream iterator, so this reads to the end of the file.
    return {std::istreambuf_iterator<char>(in), {}};
}

TEST(TextEncoding, EveryWindows1252ByteMakesTheRoundTrip) {
    std::string all;
    // The counter is an int because an unsigned char would wrap from 255 to 0 and the loop would
    // not end. Zero is left out.
    for (int byte = 1; byte < 256; ++byte) all += static_cast<char>(byte);
    // This fails if two bytes share a character, or if one of the five bytes the code page leaves
    // undefined is dropped or replaced.
    EXPECT_EQ(windows1252FromUtf8(utf8FromWindows1252(all)), all);
}

TEST(TextEncoding, CharactersAsFltkShowsThem) {
    struct Case {
        const char* windows1252;
        const char* utf8;
    };
    // From 0xa0 up a byte has the value of its code point: 0xf6 is U+00F6, two bytes in UTF-8.
    // Between 0x80 and 0x9f it usually does not: 0x80 is the euro sign, U+20AC, which takes three
    // bytes.
    const Case cases[] = {
        {"F\xf6rs\xf6k igen", "F\xc3\xb6rs\xc3\xb6k igen"},
        {"T\xc4VLING \xe5\xe4\xf6 \xc5\xc4\xd6 \xe9",
         "T\xc3\x84VLING \xc3\xa5\xc3\xa4\xc3\xb6 \xc3\x85\xc3\x84\xc3\x96 \xc3\xa9"},
        {"\x80 \x93x\x94 \x96", "\xe2\x82\xac \xe2\x80\x9cx\xe2\x80\x9d \xe2\x80\x93"},
        {"\x81", "\xc2\x81"},  // undefined in the code page: carried as the C1 control
    };
    // Each pair is checked both ways, so a mistake made alike in both directions, which the round
    // trip above would miss, shows here.
    for (const Case& c : cases) {
        EXPECT_EQ(utf8FromWindows1252(c.windows1252), c.utf8);
        EXPECT_EQ(windows1252FromUtf8(c.utf8), c.windows1252);
    }
}

TEST(TextEncoding, WhatWindows1252CannotHoldBecomesAQuestionMark) {
    struct Case {
        const char* utf8;
        const char* windows1252;
    };
    // A well-formed character outside the code page gives one question mark however long it is:
    // the four bytes of the penguin become a single "?". The overlong form and the surrogate give
    // one for each byte, two and three. Some literals are split because a hex escape takes in
    // every hex digit after it: "\xb3d" would be read as one escape.
    const Case cases[] = {
        {"\xc5\x82\xc3\xb3"
         "d\xc5\xba",
         "?\xf3"
         "d?"},  // Polish letters beyond the code page
        {"a\xf0\x9f\x90\xa7"
         "b",
         "a?b"},                  // a penguin from beyond the basic plane
        {"a\xc3", "a?"},          // cut short
        {"\xc0\xaf", "??"},       // overlong
        {"\xed\xa0\x80", "???"},  // a surrogate
        {"\xff", "?"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(windows1252FromUtf8(c.utf8), c.windows1252) << c.utf8;
        // The same inputs must be reported as not fitting, the malformed ones as well as the
        // characters without a place in the code page.
        EXPECT_FALSE(fitsWindows1252(c.utf8)) << c.utf8;
    }
    // The other side of the check: characters beyond ASCII do fit when the code page has them, the
    // euro sign included.
    EXPECT_TRUE(fitsWindows1252("Ny anv\xc3\xa4ndare \xe2\x82\xac"));
}

// Captions come out of the parser as Windows-1252 with their "&" markers still in place; taking
// the markers out is left to shownCaption.
TEST(MenuTemplate, TheGamesMenuBar) {
    const auto bytes = templateFile("MENU/128.txt");
    MenuTemplate menu;
    std::string error;
    ASSERT_TRUE(parseMenuTemplate(bytes.data(), bytes.size(), menu, error)) << error;
    struct Expected {
        const char* popup;
        std::vector<std::pair<int, std::string>> items;
    };
    // Order counts, since popups and items are compared by position: 40009 stands before 40008 in
    // the last popup.
    const std::vector<Expected> expected = {
        {"&Spel", {{40001, "&Starta nytt spel (F1)"}, {40002, "Spel&regler"}, {40003, "&Avsluta (Alt-F4)"}}},
        {"&T\xe4vling", {{40004, "&T\xe4vlingsregler"}, {40005, "&Om Vimmla"}}},
        {"&Koppla upp",
         {{40006, "&Registrera high-score"},
          {40007, "&Utmana dina v\xe4nner"},
          {40009, "&Surfa till Vimmlasajten"},
          {40008, "&Bes\xf6k Bildaxs hemsida"}}},
    };
    // The sizes are asserted before the loops, because a shorter result would be indexed past its
    // end.
    ASSERT_EQ(menu.popups.size(), expected.size());
    for (std::size_t p = 0; p < expected.size(); ++p) {
        EXPECT_EQ(menu.popups[p].caption, expected[p].popup);
        ASSERT_EQ(menu.popups[p].items.size(), expected[p].items.size());
        for (std::size_t i = 0; i < expected[p].items.size(); ++i) {
            EXPECT_EQ(menu.popups[p].items[i].command, expected[p].items[i].first);
            EXPECT_EQ(menu.popups[p].items[i].caption, expected[p].items[i].second);
        }
    }
}

TEST(MenuTemplate, ACaptionIsShownWithoutItsMarkerAndItsMnemonicUnderlined) {
    struct Case {
        const char* caption;
        const char* shown;
        int at;
    };
    // The position counts in the caption as shown, not as written. In "A&&B &C" the C is at index
    // 6, but the doubled "&" shrinks to one and the marker goes, which leaves it at 4. A doubled
    // "&" marks no letter, and -1 means there is none to underline.
    const Case cases[] = {{"&Spel", "Spel", 0},
                          {"Spel&regler", "Spelregler", 4},
                          {"A&&B &C", "A&B C", 4},
                          {"Plain", "Plain", -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(shownCaption(c.caption), c.shown) << c.caption;
        EXPECT_EQ(mnemonicAt(c.caption), c.at) << c.caption;
    }
}

TEST(MenuTemplate, MalformedTablesAreRefusedWithTheirLine) {
    struct Case {
        // A std::string and not a C string, because one of the tables has a zero byte inside.
        std::string table;
        std::string error;
    };
    const Case cases[] = {
        {"", "the menu has no popups"},
        {"item 1 \"&A\"\n", "line 1: an item before the first popup"},
        {"popup \"&A\"\npopup \"&B\"\nitem 1 \"&C\"\n", "line 2: the popup before has no items"},
        {"popup \"&A\"\nitem 1 \"&B\"\npopup \"&C\"\n", "the last popup has no items"},
        {"popup \"&A\"\nitem 0 \"&B\"\n", "line 2: expected: item <command 1-65535> \"caption\""},
        {"popup \"&A\"\nitem 65536 \"&B\"\n", "line 2: expected: item <command 1-65535> \"caption\""},
        {"popup \"&A\"\nitem 12a \"&B\"\n", "line 2: expected: item <command 1-65535> \"caption\""},
        {"popup \"&A\"\nitem 7 \"&B\"\nitem 7 \"&C\"\n", "line 3: the command is given twice"},
        {"popup \"&A\"\nitem 7\n", "line 2: expected: item <command 1-65535> \"caption\""},
        {"# comment\n\nmenu \"&A\"\n", "line 3: unknown keyword"},
        {"popup \"A\n", "line 1: text without its closing quote"},
        {"popup \"&A\" \"&B\"\n", "line 1: more than one text"},
        {"popup \"\xc5\x82\"\n", "line 1: text is not UTF-8 that Windows-1252 can hold"},
        {"popup \"" + std::string(300, 'x') + "\"\n", "line 1: line too long"},
        {std::string("popup \"A\0\"\n", 11), "line 1: zero byte"},
    };
    for (const Case& c : cases) {
        const auto bytes = bytesOf(c.table);
        MenuTemplate menu;
        std::string error;
        EXPECT_FALSE(parseMenuTemplate(bytes.data(), bytes.size(), menu, error)) << c.table;
        EXPECT_EQ(error, c.error) << c.table;
    }
}

TEST(MenuTemplate, LimitsOnSizeAndRecords) {
    // One popup and 64 items make 65 records. Each is well formed and has a command of its own, so
    // it is their number that is refused.
    std::string many = "popup \"A\"\n";
    for (int i = 1; i <= 64; ++i) many += "item " + std::to_string(i) + " \"B\"\n";
    std::string huge(20000, '#');
    for (const std::string& table : {many, huge}) {
        const auto bytes = bytesOf(table);
        MenuTemplate menu;
        std::string error;
        EXPECT_FALSE(parseMenuTemplate(bytes.data(), bytes.size(), menu, error));
        // Only the presence of a message is required here, not its wording.
        EXPECT_FALSE(error.empty());
    }
}

// EXPECT_TRUE and not ASSERT_TRUE, since the fatal macros return without a value and cannot stand
// in a function that returns one. After a failed parse the test therefore goes on with the dialog
// as the parser left it.
DialogTemplate parsedDialog(int id) {
    const auto bytes = templateFile("DIALOG/" + std::to_string(id) + ".txt");
    DialogTemplate dialog;
    std::string error;
    EXPECT_TRUE(parseDialogTemplate(bytes.data(), bytes.size(), dialog, error)) << id << ": " << error;
    return dialog;
}

// The tables below fill this by position, so the order of the fields must stay as it is. Positions
// and sizes are in dialog units.
struct ExpectedControl {
    ControlKind kind;
    int id;
    int x, y, width, height;
    // The flags are compared as a whole, so a style too many fails just as a missing one does.
    unsigned styles;
    const char* text;
};

void expectControls(const DialogTemplate& dialog, const std::vector<ExpectedControl>& expected) {
    // A wrong count leaves this helper only, before anything is indexed; the test that called it
    // carries on.
    ASSERT_EQ(dialog.controls.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Names the control in a failure by its expected text; for the edit fields that text is
        // empty, and the id has to tell them apart.
        SCOPED_TRACE(expected[i].text);
        const DialogControl& control = dialog.controls[i];
        EXPECT_EQ(control.kind, expected[i].kind);
        EXPECT_EQ(control.id, expected[i].id);
        EXPECT_EQ(control.x, expected[i].x);
        EXPECT_EQ(control.y, expected[i].y);
        EXPECT_EQ(control.width, expected[i].width);
        EXPECT_EQ(control.height, expected[i].height);
        EXPECT_EQ(control.styles, expected[i].styles);
        EXPECT_EQ(control.text, expected[i].text);
    }
}

TEST(DialogTemplate, TheInformationDialog) {
    const DialogTemplate dialog = parsedDialog(129);
    EXPECT_EQ(dialog.width, 277);
    EXPECT_EQ(dialog.height, 153);
    EXPECT_TRUE(dialog.caption);
    EXPECT_FALSE(dialog.closeBox);
    EXPECT_EQ(dialog.title, "Information");
    EXPECT_EQ(dialog.fontPoints, 8);
    EXPECT_EQ(dialog.fontFace, "MS Sans Serif");
    expectControls(dialog, {
                               {ControlKind::Edit, 1000, 7, 7, 263, 124,
                                MultiLine | ReadOnly | VerticalScroll | Paper | Sunken | TabStop, ""},
                               {ControlKind::Button, 1, 112, 132, 50, 14, DefaultButton | TabStop, "OK"},
                           });
}

TEST(DialogTemplate, TheLoginDialog) {
    const DialogTemplate dialog = parsedDialog(131);
    EXPECT_EQ(dialog.width, 232);
    EXPECT_EQ(dialog.height, 123);
    EXPECT_FALSE(dialog.closeBox);
    EXPECT_EQ(dialog.title, "Anm\xe4l din high-score");
    // The parts line up: the buttons start at 7, 82 and 157, each 68 wide with 7 between them, and
    // the last ends at 225, as do the groups (7 + 218). Each edit lies inside the group before it.
    // Groups and the message line take no tab stop.
    expectControls(
        dialog, {
                    {ControlKind::Group, NoControlId, 7, 11, 218, 29, 0, "Anv\xe4ndarnamn (e-mailadress)"},
                    {ControlKind::Edit, 1003, 11, 21, 210, 12, Border | AutoHorizontalScroll | TabStop, ""},
                    {ControlKind::Group, NoControlId, 7, 45, 218, 31, 0, "L\xf6senord"},
                    {ControlKind::Edit, 1004, 11, 56, 210, 12,
                     Border | AutoHorizontalScroll | Password | TabStop, ""},
                    // Why a score was not recorded, with room for the line to wrap.
                    {ControlKind::Text, 1005, 7, 80, 218, 17, 0, ""},
                    // Wide enough for "F\xf6rs\xf6k igen" and "Ny anv\xe4ndare" with room around them.
                    {ControlKind::Button, 1, 7, 102, 68, 14, DefaultButton | TabStop, "OK"},
                    {ControlKind::Button, 2, 82, 102, 68, 14, TabStop, "Avbryt"},
                    {ControlKind::Button, 3, 157, 102, 68, 14, TabStop, "Ny anv\xe4ndare"},
                });
}

TEST(DialogTemplate, TheRegisterPrompt) {
    const DialogTemplate dialog = parsedDialog(135);
    EXPECT_EQ(dialog.width, 142);
    EXPECT_EQ(dialog.height, 53);
    // Unlike the information and login dialogs, this one has a close box.
    EXPECT_TRUE(dialog.closeBox);
    EXPECT_EQ(dialog.title, "");
    expectControls(dialog, {
                               {ControlKind::Edit, 1000, 7, 7, 122, 22, MultiLine | ReadOnly, ""},
                               {ControlKind::Button, 1, 7, 32, 50, 14, DefaultButton | TabStop, "Ja"},
                               {ControlKind::Button, 2, 85, 32, 50, 14, TabStop, "Nej"},
                           });
}

TEST(DialogTemplate, MalformedTablesAreRefusedWithTheirLine) {
    const std::string head = "dialog 100 50 caption \"T\"\n";
    struct Case {
        std::string table;
        std::string error;
    };
    // The edges are tested through sums: x 95 and width 10 end at 105, beyond 100, and y 45 and
    // height 10 end at 55, beyond 50. An id must be unique across kinds, so a button and an edit
    // may not both be 1. A "-" for the id is refused for a button, though a group takes it.
    const Case cases[] = {
        {"", "the first record must be the dialog"},
        {"button 1 0 0 10 10 \"OK\"\n", "the first record must be the dialog"},
        {"dialog 0 50 \"T\"\n", "line 1: expected: dialog <width> <height> [caption] [closebox] \"title\""},
        {"dialog 1001 50 \"T\"\n",
         "line 1: expected: dialog <width> <height> [caption] [closebox] \"title\""},
        {"dialog 100 50 resizable \"T\"\n", "line 1: unknown dialog style \"resizable\""},
        {head + head, "line 2: a second dialog record"},
        {head + "font 0 \"F\"\n", "line 2: expected: font <points> \"face\""},
        {head + "slider 1 0 0 10 10 \"\"\n", "line 2: unknown keyword \"slider\""},
        {head + "button 1 0 0 10 10\n", "line 2: expected: button <id> <x> <y> <width> <height> \"text\""},
        {head + "button - 0 0 10 10 \"OK\"\n", "line 2: the id must be a number from 0 to 65535"},
        {head + "edit 70000 0 0 10 10 \"\"\n", "line 2: the id must be a number from 0 to 65535"},
        {head + "button 1 0 0 0 10 \"OK\"\n", "line 2: position and size must be numbers of dialog units"},
        {head + "button 1 -3 0 10 10 \"OK\"\n", "line 2: position and size must be numbers of dialog units"},
        {head + "button 1 95 0 10 10 \"OK\"\n", "line 2: the control reaches outside the dialog"},
        {head + "button 1 0 45 10 10 \"OK\"\n", "line 2: the control reaches outside the dialog"},
        {head + "button 1 0 0 10 10 password \"OK\"\n", "line 2: a button takes no style \"password\""},
        {head + "group - 0 0 10 10 tabstop \"G\"\n", "line 2: a group takes no style \"tabstop\""},
        {head + "button 1 0 0 10 10 \"A\"\nedit 1 0 20 10 10 \"\"\n", "line 3: two controls with the id 1"},
        {head + "button 1 0 0 10 10 default \"A\"\nbutton 2 0 20 10 10 default \"B\"\n",
         "line 3: a second default button"},
    };
    for (const Case& c : cases) {
        const auto bytes = bytesOf(c.table);
        DialogTemplate dialog;
        std::string error;
        EXPECT_FALSE(parseDialogTemplate(bytes.data(), bytes.size(), dialog, error)) << c.table;
        EXPECT_EQ(error, c.error) << c.table;
    }
}

TEST(DialogTemplate, ControlsWithoutIdsAndTheLimitOnControls) {
    // 1000 is accepted as a width, where 1001 is refused above. Two controls without an id do not
    // count as sharing one.
    std::string table = "dialog 1000 1000 \"T\"\ntext - 0 0 10 10 \"a\"\ngroup - 0 20 10 10 \"b\"\n";
    auto bytes = bytesOf(table);
    DialogTemplate dialog;
    std::string error;
    ASSERT_TRUE(parseDialogTemplate(bytes.data(), bytes.size(), dialog, error)) << error;
    ASSERT_EQ(dialog.controls.size(), 2u);
    EXPECT_EQ(dialog.controls[0].id, NoControlId);
    EXPECT_EQ(dialog.controls[1].id, NoControlId);

    for (int i = 0; i < 33; ++i) table += "text " + std::to_string(i) + " 0 0 10 10 \"x\"\n";
    bytes = bytesOf(table);
    EXPECT_FALSE(parseDialogTemplate(bytes.data(), bytes.size(), dialog, error));
    EXPECT_EQ(error, "line 34: too many controls");  // the 33rd control
}

}  // namespace
