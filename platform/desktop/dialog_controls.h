// The widgets of a dialog's controls, made from its template and laid out at
// 1.5 pixels per horizontal and 1.625 pixels per vertical dialog unit, times the
// scale of the game window, so a dialog is never a small box over a big game.
#pragma once

#include <string>
#include <string_view>

#include "platform/formats/dialog_template.h"

class Fl_Widget;

namespace desktop {

constexpr int horizontalPixels(int units, int scale) {
    return units * 3 * scale / 2;
}
constexpr int verticalPixels(int units, int scale) {
    return units * 13 * scale / 8;
}

// The pixel size of a font of `points` points as the dialogs show it.
constexpr int fontPixels(int points, int scale) {
    return points * 3 * scale / 2;
}

struct ControlWidget {
    enum class Role {
        Field,       // an input line (or lines): its text is what was typed
        Paragraphs,  // a read-only wrapped text
        Caption,     // a button, static text or group: its text is its caption
    };
    int id = formats::NoControlId;
    Role role = Role::Caption;
    bool button = false;
    int fontSize = 0;
    int scale = 1;
    Fl_Widget* widget = nullptr;
};

// Makes the control inside the group being built (the dialog window).
ControlWidget makeControl(const formats::DialogControl& control, int fontSize, int scale);

// Texts are Windows-1252 with "\r\n" line ends, as the game keeps them.
void setControlText(const ControlWidget& control, std::string_view text);
std::string controlText(const ControlWidget& control);

}  // namespace desktop
