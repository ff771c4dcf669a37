/*
 * Builds the menu bar in one pass: a popup record opens a menu and an item record joins the last
 * one opened, so the order of records decides where an item lands. A caption is checked against
 * the ones already accepted beside it before it is stored. Those checks compare mnemonicKey
 * results, which depend on shownCaption and mnemonicAt counting characters alike. The first
 * problem ends the parse, leaving in the menu what was read before it.
 */
#include "platform/formats/menu_template.h"

#include <algorithm>

#include "platform/formats/template_records.h"

namespace formats {

namespace {

bool fail(std::string& error, const TemplateRecord& record, const char* what) {
    error = "line " + std::to_string(record.line) + ": " + what;
    return false;
}

// The mnemonic in lower case, as the keyboard gives it; 0 without one.
char mnemonicKey(const std::string& caption) {
    const int at = mnemonicAt(caption);
    if (at < 0) return 0;
    // The position counts shown characters, so it must index the shown text: "A&&&B" is shown as
    // "A&B" with the mnemonic at 2, the B.
    const char letter = shownCaption(caption)[static_cast<std::size_t>(at)];
    return letter >= 'A' && letter <= 'Z' ? static_cast<char>(letter - 'A' + 'a') : letter;
}

// Expects a key already lowered by mnemonicKey, so capitals are not tested. The 0 of a caption
// without a mnemonic fails too.
bool isMnemonic(char letter) {
    return (letter >= 'a' && letter <= 'z') || (letter >= '0' && letter <= '9');
}

// One marker, before a letter or digit that no caption before it in `others` has.
const char* mnemonicProblem(const std::string& caption, const std::vector<std::string>& others) {
    int markers = 0;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        // Both halves of "&&" are passed over together, so "&&&S" counts one marker.
        if (i + 1 < caption.size() && caption[i + 1] == '&') {
            ++i;
            continue;
        }
        // An "&" at the very end is counted here, but mnemonicAt finds no letter after it, so the
        // key is 0 and the next check refuses the caption.
        ++markers;
    }
    if (markers != 1) return "a caption needs one mnemonic (\"&\" before a letter)";
    const char key = mnemonicKey(caption);
    if (!isMnemonic(key)) return "a mnemonic must be a letter or digit of A-Z or 0-9";
    // Case does not matter: "&Spel" and "&starta" both give 's' and clash.
    for (const std::string& other : others) {
        if (mnemonicKey(other) == key) return "the mnemonic is given twice in one menu";
    }
    return nullptr;
}

// Looks through every popup, as a command number must be unique in the whole menu.
bool commandTaken(const MenuTemplate& menu, int command) {
    return std::any_of(menu.popups.begin(), menu.popups.end(), [command](const MenuPopup& popup) {
        return std::any_of(popup.items.begin(), popup.items.end(),
                           [command](const MenuItem& item) { return item.command == command; });
    });
}

}  // namespace

bool parseMenuTemplate(const std::uint8_t* data, std::size_t size, MenuTemplate& menu, std::string& error) {
    menu = {};
    std::vector<TemplateRecord> records;
    if (!splitTemplate(data, size, records, error)) return false;
    for (const TemplateRecord& record : records) {
        const std::string& keyword = record.words[0];
        if (keyword == "popup") {
            if (record.words.size() != 1 || !record.hasText)
                return fail(error, record, "expected: popup \"caption\"");
            // A popup is known to be empty only when the next one starts; the last is checked
            // after the loop.
            if (!menu.popups.empty() && menu.popups.back().items.empty()) {
                return fail(error, record, "the popup before has no items");
            }
            // Titles are compared with titles alone, and items with items of their own popup, so a
            // title and an item may share a letter.
            std::vector<std::string> titles;
            for (const MenuPopup& popup : menu.popups) titles.push_back(popup.caption);
            if (const char* problem = mnemonicProblem(record.text, titles))
                return fail(error, record, problem);
            menu.popups.push_back({record.text, {}});
        } else if (keyword == "item") {
            int command = 0;
            if (record.words.size() != 2 || !record.hasText ||
                !readNumber(record.words[1], 1, 65535, command)) {
                return fail(error, record, "expected: item <command 1-65535> \"caption\"");
            }
            // Must come before the calls of back() below, which need at least one popup.
            if (menu.popups.empty()) return fail(error, record, "an item before the first popup");
            if (commandTaken(menu, command)) return fail(error, record, "the command is given twice");
            std::vector<std::string> neighbours;
            for (const MenuItem& item : menu.popups.back().items) neighbours.push_back(item.caption);
            if (const char* problem = mnemonicProblem(record.text, neighbours)) {
                return fail(error, record, problem);
            }
            menu.popups.back().items.push_back({command, record.text});
        } else {
            return fail(error, record, "unknown keyword");
        }
    }
    if (menu.popups.empty()) {
        error = "the menu has no popups";
        return false;
    }
    if (menu.popups.back().items.empty()) {
        error = "the last popup has no items";
        return false;
    }
    return true;
}

// An "&" is dropped and the character after it kept, whatever it is; one at the very end has
// nothing to mark and is shown.
std::string shownCaption(const std::string& caption) {
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return shown;
}

// at advances once for each shown character, while "&&" moves i by two.
int mnemonicAt(const std::string& caption) {
    int at = 0;
    for (std::size_t i = 0; i < caption.size(); ++i, ++at) {
        if (caption[i] != '&' || i + 1 >= caption.size()) continue;
        if (caption[++i] != '&') return at;
    }
    return -1;
}

}  // namespace formats
