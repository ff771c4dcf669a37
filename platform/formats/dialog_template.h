// A dialog as the DIALOG resource describes it (resources/templates/DIALOG/),
// positions and sizes in dialog units:
//
//   dialog <width> <height> [caption] [closebox] "title"     first record, once
//   font <points> "face"
//   <kind> <id> <x> <y> <width> <height> [styles...] "text"  one per control
//
// Kinds: button, edit, text (static text), group (group box). The id is a
// number from 0 to 65535, or "-" for a text or group that nothing refers to.
// Styles: default (button), multiline, readonly, vscroll, autohscroll, password,
// paper (edit: the characters on white, the rest of the field light grey),
// border, sunken, tabstop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace formats {

enum class ControlKind { Button, Edit, Text, Group };

enum ControlStyle : unsigned {
    DefaultButton = 1u << 0,
    MultiLine = 1u << 1,
    ReadOnly = 1u << 2,
    VerticalScroll = 1u << 3,
    AutoHorizontalScroll = 1u << 4,
    Password = 1u << 5,
    Border = 1u << 6,
    Sunken = 1u << 7,
    TabStop = 1u << 8,
    Paper = 1u << 9,
};

constexpr int NoControlId = -1;
constexpr int MaxDialogUnits = 1000;
constexpr std::size_t MaxDialogControls = 32;

struct DialogControl {
    ControlKind kind = ControlKind::Text;
    int id = NoControlId;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    unsigned styles = 0;
    std::string text;  // Windows-1252
};

struct DialogTemplate {
    int width = 0;
    int height = 0;
    bool caption = false;
    bool closeBox = false;
    std::string title;  // Windows-1252
    int fontPoints = 8;
    std::string fontFace;
    std::vector<DialogControl> controls;
};

// False with one line in `error` when the table is malformed: a missing or
// repeated dialog record, a control outside the dialog, a style its kind does
// not take, two controls with one id, more than one default button.
bool parseDialogTemplate(const std::uint8_t* data, std::size_t size, DialogTemplate& dialog,
                         std::string& error);

}  // namespace formats
