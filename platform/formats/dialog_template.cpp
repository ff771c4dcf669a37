/*
 * Turns the bytes of a dialog table into a DialogTemplate in one pass over the records that
 * splitTemplate yields. The dialog record has to come first, because each control is checked
 * against its width and height as it is read. A control is also checked against the styles its
 * kind allows and against the controls accepted before it, and is stored only after it passes. The
 * first problem ends the parse with a message, and the template may then be partly filled, so a
 * caller should use it only after true.
 */
#include "platform/formats/dialog_template.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "platform/formats/template_records.h"

namespace formats {

namespace {

// One row for each control keyword. allowedStyles is a mask of ControlStyle bits, and readControl
// refuses a style outside it, so a new style must be added both here and in Styles. Group has an
// empty mask and so takes none.
struct KindName {
    std::string_view name;
    ControlKind kind;
    unsigned allowedStyles;
};

constexpr unsigned FrameStyles = Border | Sunken | TabStop;
constexpr std::array<KindName, 4> Kinds = {{
    {"button", ControlKind::Button, DefaultButton | FrameStyles},
    {"edit", ControlKind::Edit,
     MultiLine | ReadOnly | VerticalScroll | AutoHorizontalScroll | Password | Paper | FrameStyles},
    {"text", ControlKind::Text, FrameStyles},
    {"group", ControlKind::Group, 0},
}};

// The words a control record may carry after its size, each with its single bit.
struct StyleName {
    std::string_view name;
    unsigned style;
};

constexpr std::array<StyleName, 10> Styles = {{
    {"default", DefaultButton},
    {"multiline", MultiLine},
    {"readonly", ReadOnly},
    {"vscroll", VerticalScroll},
    {"autohscroll", AutoHorizontalScroll},
    {"password", Password},
    {"border", Border},
    {"sunken", Sunken},
    {"tabstop", TabStop},
    {"paper", Paper},
}};

// Returns false every time, so a caller can set the message and give up in one return statement.
bool fail(std::string& error, const TemplateRecord& record, const std::string& what) {
    error = "line " + std::to_string(record.line) + ": " + what;
    return false;
}

bool readDialog(const TemplateRecord& record, DialogTemplate& dialog, std::string& error) {
    const auto& words = record.words;
    if (words.size() < 3 || !record.hasText || !readNumber(words[1], 1, MaxDialogUnits, dialog.width) ||
        !readNumber(words[2], 1, MaxDialogUnits, dialog.height)) {
        return fail(error, record, "expected: dialog <width> <height> [caption] [closebox] \"title\"");
    }
    // Words 0 to 2 are the keyword, width and height; the style words follow in any order, and
    // repeating one changes nothing.
    for (std::size_t i = 3; i < words.size(); ++i) {
        if (words[i] == "caption") {
            dialog.caption = true;
        } else if (words[i] == "closebox") {
            dialog.closeBox = true;
        } else {
            return fail(error, record, "unknown dialog style \"" + words[i] + "\"");
        }
    }
    dialog.title = record.text;
    return true;
}

bool readControl(const TemplateRecord& record, const KindName& kind, DialogTemplate& dialog,
                 std::string& error) {
    const auto& words = record.words;
    DialogControl control;
    control.kind = kind.kind;
    // Six words are the keyword, id, x, y, width and height. The size is tested before words 1 to
    // 5 are indexed below.
    if (words.size() < 6 || !record.hasText) {
        return fail(error, record,
                    "expected: " + std::string(kind.name) + " <id> <x> <y> <width> <height> \"text\"");
    }
    const bool mayGoWithoutId = kind.kind == ControlKind::Text || kind.kind == ControlKind::Group;
    // A "-" skips the number and leaves id at NoControlId. For a button or an edit it goes to
    // readNumber, which refuses it.
    if (!(mayGoWithoutId && words[1] == "-") && !readNumber(words[1], 0, 65535, control.id)) {
        return fail(error, record, "the id must be a number from 0 to 65535");
    }
    if (!readNumber(words[2], 0, MaxDialogUnits, control.x) ||
        !readNumber(words[3], 0, MaxDialogUnits, control.y) ||
        !readNumber(words[4], 1, MaxDialogUnits, control.width) ||
        !readNumber(words[5], 1, MaxDialogUnits, control.height)) {
        return fail(error, record, "position and size must be numbers of dialog units");
    }
    // Both sums stay at 2000 or less, as each part is at most MaxDialogUnits. In a dialog 100
    // wide, x 90 with width 10 just fits, and width 11 is refused.
    if (control.x + control.width > dialog.width || control.y + control.height > dialog.height) {
        return fail(error, record, "the control reaches outside the dialog");
    }
    for (std::size_t i = 6; i < words.size(); ++i) {
        const auto style = std::find_if(Styles.begin(), Styles.end(),
                                        [&](const StyleName& s) { return s.name == words[i]; });
        // A word that is no style and a style this kind does not take end in the same message:
        // "password" on a button has no bit in common with its mask.
        if (style == Styles.end() || (style->style & kind.allowedStyles) == 0) {
            return fail(error, record,
                        "a " + std::string(kind.name) + " takes no style \"" + words[i] + "\"");
        }
        control.styles |= style->style;
    }
    // NoControlId is -1, outside the range a table can give, so controls without an id may repeat
    // freely.
    if (control.id != NoControlId &&
        std::any_of(dialog.controls.begin(), dialog.controls.end(),
                    [&](const DialogControl& other) { return other.id == control.id; })) {
        return fail(error, record, "two controls with the id " + words[1]);
    }
    // Only the button row allows DefaultButton, so the one default control is a button.
    if ((control.styles & DefaultButton) &&
        std::any_of(dialog.controls.begin(), dialog.controls.end(),
                    [](const DialogControl& other) { return (other.styles & DefaultButton) != 0; })) {
        return fail(error, record, "a second default button");
    }
    // Tested before the push, so the 32nd control is taken and the 33rd refused.
    if (dialog.controls.size() == MaxDialogControls) return fail(error, record, "too many controls");
    control.text = record.text;
    dialog.controls.push_back(std::move(control));
    return true;
}

}  // namespace

bool parseDialogTemplate(const std::uint8_t* data, std::size_t size, DialogTemplate& dialog,
                         std::string& error) {
    // Clears what an earlier parse left, so a template can be reused. Without a font record it
    // keeps 8 points and an empty face name.
    dialog = {};
    std::vector<TemplateRecord> records;
    if (!splitTemplate(data, size, records, error)) return false;
    // Reading words[0], here and in the loop, relies on splitTemplate giving every record at least
    // one word. This message names no line, since there may be no record to take one from.
    if (records.empty() || records[0].words[0] != "dialog") {
        error = "the first record must be the dialog";
        return false;
    }
    if (!readDialog(records[0], dialog, error)) return false;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const TemplateRecord& record = records[r];
        const std::string& keyword = record.words[0];
        if (keyword == "dialog") return fail(error, record, "a second dialog record");
        if (keyword == "font") {
            if (record.words.size() != 2 || !record.hasText ||
                !readNumber(record.words[1], 1, 72, dialog.fontPoints)) {
                return fail(error, record, "expected: font <points> \"face\"");
            }
            dialog.fontFace = record.text;
            continue;
        }
        const auto kind =
            std::find_if(Kinds.begin(), Kinds.end(), [&](const KindName& k) { return k.name == keyword; });
        if (kind == Kinds.end()) return fail(error, record, "unknown keyword \"" + keyword + "\"");
        if (!readControl(record, *kind, dialog, error)) return false;
    }
    return true;
}

}  // namespace formats
