/*
 * Turns the bytes of a menu table into a tree of popups and their items. splitTemplate first cuts
 * the whole table into records; one pass over them then builds the menu, where a popup record
 * opens a new last popup and an item record goes into whichever popup is last. Parsing stops at
 * the first bad record and leaves the menu as far as it had got, so the contents count only when
 * the result is true.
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

// Looks through all popups, not just the last one, so a command number is unique in the whole
// menu.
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
        // splitTemplate refuses a text without a keyword and drops blank lines, so the first word
        // exists here.
        const std::string& keyword = record.words[0];
        if (keyword == "popup") {
            if (record.words.size() != 1 || !record.hasText)
                return fail(error, record, "expected: popup \"caption\"");
            // Whether a popup is empty shows only when the next one starts or the table ends,
            // which is why the last popup is checked again after the loop.
            if (!menu.popups.empty() && menu.popups.back().items.empty()) {
                return fail(error, record, "the popup before has no items");
            }
            menu.popups.push_back({record.text, {}});
        } else if (keyword == "item") {
            int command = 0;
            // The word count is tested first, so words[1] is read only when it exists.
            if (record.words.size() != 2 || !record.hasText ||
                !readNumber(record.words[1], 1, 65535, command)) {
                return fail(error, record, "expected: item <command 1-65535> \"caption\"");
            }
            if (menu.popups.empty()) return fail(error, record, "an item before the first popup");
            if (commandTaken(menu, command)) return fail(error, record, "the command is given twice");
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

}  // namespace formats
