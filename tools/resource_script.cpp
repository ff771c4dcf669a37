// Resource script writer for the Windows program: turns the menu and dialog
// tables of resources/templates and the generated pictures, palette, sounds and
// icon into one .rc file that windres compiles into frosto.exe, with the
// application manifest. Usage:
//   frosto_resource_script OUTPUT.rc TEMPLATES ASSETS ICON.ico MANIFEST VERSION
// VERSION is "major.minor". Texts are written in UTF-8 under code page 65001;
// windres stores them as UTF-16, as Windows keeps them.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/formats/dialog_template.h"
#include "platform/formats/menu_template.h"
#include "platform/formats/text_encoding.h"

namespace fs = std::filesystem;

namespace {

using namespace formats;

// Window and control style bits, as the Windows headers name them.
constexpr unsigned long WsPopup = 0x80000000;
// Contains the bit of WsBorder, 0x00800000, so a window with a caption has a border too.
constexpr unsigned long WsCaption = 0x00C00000;
constexpr unsigned long WsSysMenu = 0x00080000;
constexpr unsigned long WsBorder = 0x00800000;
constexpr unsigned long WsVScroll = 0x00200000;
constexpr unsigned long WsTabStop = 0x00010000;
constexpr unsigned long DsModalFrame = 0x80;
// Announces that the template carries a font, which the FONT statement of writeDialog supplies.
constexpr unsigned long DsSetFont = 0x40;
constexpr unsigned long EsMultiLine = 0x4;
constexpr unsigned long EsPassword = 0x20;
constexpr unsigned long EsAutoHScroll = 0x80;
constexpr unsigned long EsReadOnly = 0x800;
// This and SsLeft are zero and set no bits; they are written out so that statementOf names the
// kind it chooses.
constexpr unsigned long BsPushButton = 0x0;
constexpr unsigned long BsDefPushButton = 0x1;
constexpr unsigned long BsGroupBox = 0x7;
constexpr unsigned long SsLeft = 0x0;
constexpr unsigned long WsExClientEdge = 0x200;
constexpr int FwNormal = 400;
constexpr int DefaultCharset = 1;
// The Windows program draws a read-only edit field that scrolls as "paper" (its
// characters on white, the rest light grey), and no other control.
constexpr unsigned PageStyles = MultiLine | ReadOnly | VerticalScroll;

// Replaces the contents of `bytes`. An empty file counts as read, so it is left to the parsers to
// judge whether the length makes sense.
bool readBytes(const fs::path& path, std::vector<std::uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    return !in.bad();
}

// A text in double quotes for the script: UTF-8, quotes doubled, backslashes kept.
std::string scriptText(const std::string& windows1252) {
    std::string text = "\"";
    // Comparing single bytes is enough after the conversion, since each byte of a multi-byte UTF-8
    // character is 0x80 or above and cannot be mistaken for a quote or a backslash.
    for (const char c : utf8FromWindows1252(windows1252)) {
        if (c == '"')
            text += "\"\"";
        else if (c == '\\')
            text += "\\\\";
        else
            text += c;
    }
    return text + "\"";
}

// A file the script includes; windres takes forward slashes on every system.
bool fileName(const fs::path& path, std::string& name, std::string& error) {
    // The absolute path makes the script independent of the folder windres is started in.
    name = fs::absolute(path).generic_string();
    if (name.find('"') != std::string::npos) {
        error = name + ": a file name with a double quote cannot be written into the script";
        return false;
    }
    name = "\"" + name + "\"";
    return true;
}

// The styles built here fit in 32 bits, so the longest result is 10 characters, such as
// 0x80C800C0, well within the buffer.
std::string hex(unsigned long value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%lX", value);
    return text;
}

// Nothing is written to `out` until the table has been parsed. `error` must be empty on entry,
// since an empty text after a failure is what selects "cannot be read"; writeScript ensures this
// by stopping at the first error.
bool writeMenu(const fs::path& table, int id, std::ostream& out, std::string& error) {
    std::vector<std::uint8_t> bytes;
    MenuTemplate menu;
    if (!readBytes(table, bytes) || !parseMenuTemplate(bytes.data(), bytes.size(), menu, error)) {
        error = table.string() + ": " + (error.empty() ? "cannot be read" : error);
        return false;
    }
    out << id << " MENU\nBEGIN\n";
    for (const MenuPopup& popup : menu.popups) {
        out << "  POPUP " << scriptText(popup.caption) << "\n  BEGIN\n";
        for (const MenuItem& item : popup.items)
            out << "    MENUITEM " << scriptText(item.caption) << ", " << item.command << "\n";
        out << "  END\n";
    }
    out << "END\n\n";
    return true;
}

// What a CONTROL statement needs beyond the text, number and position: the window class and the
// two style words. `windowClass` points to a string literal, so nobody frees it.
struct ControlStatement {
    const char* windowClass;
    unsigned long style;
    unsigned long extendedStyle;
};

// Translates the template's own style flags into Windows bits. A button with TabStop and
// DefaultButton becomes 0x10000 | 0x1 = 0x10001; an edit field with MultiLine, ReadOnly and
// VerticalScroll becomes 0x4 | 0x800 | 0x200000 = 0x200804.
ControlStatement statementOf(const DialogControl& control) {
    const unsigned styles = control.styles;
    unsigned long style = (styles & TabStop) ? WsTabStop : 0;
    unsigned long extended = (styles & Sunken) ? WsExClientEdge : 0;
    if (styles & Border) style |= WsBorder;
    // The low 16 bits of a style mean different things in each window class, so the edit bits may
    // be added only in the Edit case. On a button, 0x4 would select another kind of button.
    switch (control.kind) {
        case ControlKind::Button:
            return {"BUTTON", style | ((styles & DefaultButton) ? BsDefPushButton : BsPushButton), extended};
        case ControlKind::Group:
            return {"BUTTON", style | BsGroupBox, extended};
        case ControlKind::Text:
            return {"STATIC", style | SsLeft, extended};
        case ControlKind::Edit:
            if (styles & MultiLine) style |= EsMultiLine;
            if (styles & ReadOnly) style |= EsReadOnly;
            if (styles & VerticalScroll) style |= WsVScroll;
            if (styles & AutoHorizontalScroll) style |= EsAutoHScroll;
            if (styles & Password) style |= EsPassword;
            return {"EDIT", style, extended};
    }
    // A kind that matches no case ends up as a static control with the common styles alone.
    return {"STATIC", style, extended};
}

// Works as writeMenu does, with the same need for an empty `error`, but can also fail after part
// of the dialog has been written to `out`. That does no harm, because writeScript then drops the
// whole text.
bool writeDialog(const fs::path& table, int id, std::ostream& out, std::string& error) {
    std::vector<std::uint8_t> bytes;
    DialogTemplate dialog;
    if (!readBytes(table, bytes) || !parseDialogTemplate(bytes.data(), bytes.size(), dialog, error)) {
        error = table.string() + ": " + (error.empty() ? "cannot be read" : error);
        return false;
    }
    // The three fixed bits give 0x800000C0. A caption makes that 0x80C000C0, and a close box on
    // top of it 0x80C800C0.
    unsigned long style = DsModalFrame | DsSetFont | WsPopup;
    if (dialog.caption) style |= WsCaption;
    if (dialog.closeBox) style |= WsSysMenu;
    // DIALOGEX rather than DIALOG, because only the extended form takes the weight, italic and
    // character set after the font face and an extended style at the end of each control.
    out << id << " DIALOGEX 0, 0, " << dialog.width << ", " << dialog.height << "\n"
        << "STYLE " << hex(style) << "\n"
        << "CAPTION " << scriptText(dialog.title) << "\n"
        << "FONT " << dialog.fontPoints << ", " << scriptText(dialog.fontFace) << ", " << FwNormal << ", 0, "
        << DefaultCharset << "\nBEGIN\n";
    for (const DialogControl& control : dialog.controls) {
        // All the bits of PageStyles must be set, so a read-only field of several lines without a
        // scroll bar is not a page.
        const bool page = control.kind == ControlKind::Edit && (control.styles & PageStyles) == PageStyles;
        // The Paper flag must agree with the styles in both directions: a page without it is
        // refused, and so is any other control that has it. This stops the build when a table
        // disagrees with what the program will draw.
        if (page != ((control.styles & Paper) != 0)) {
            error = table.string() + ": control " + std::to_string(control.id) +
                    (page ? " scrolls read-only text, so it must be paper"
                          : " is paper but not a read-only edit field with a vertical scroll bar");
            return false;
        }
        const ControlStatement statement = statementOf(control);
        out << "  CONTROL " << scriptText(control.text) << ", " << control.id << ", \""
            << statement.windowClass << "\", " << hex(statement.style) << ", " << control.x << ", "
            << control.y << ", " << control.width << ", " << control.height << ", "
            << hex(statement.extendedStyle);
        out << "\n";
    }
    out << "END\n\n";
    return true;
}

// The tables and files of one resource type, named by their resource number.
bool numberedFiles(const fs::path& folder, std::vector<std::pair<int, fs::path>>& files, std::string& error) {
    // Clearing first lets writeScript use one vector for the menus and then the dialogs.
    files.clear();
    std::error_code failure;
    for (const auto& entry : fs::directory_iterator(folder, failure)) {
        const std::string stem = entry.path().stem().string();
        if (!entry.is_regular_file()) continue;
        // At most five digits, so std::stoi below cannot overflow. A single file with another name
        // stops the whole script instead of being left out.
        if (stem.empty() || stem.size() > 5 || !std::all_of(stem.begin(), stem.end(), ::isdigit)) {
            error = entry.path().string() + " is not named by a resource number";
            return false;
        }
        files.emplace_back(std::stoi(stem), entry.path());
    }
    // A folder that cannot be opened yields an empty loop and arrives here, so a missing resource
    // folder is an error, while an empty one is accepted.
    if (failure) {
        error = folder.string() + ": " + failure.message();
        return false;
    }
    // Directory order is unspecified; sorting by number gives the same script for the same input.
    std::sort(files.begin(), files.end());
    return true;
}

// Binary resources go in as they are: the type is the Windows type number
// (2 for a bitmap kept without its file header), or a name.
bool writeFiles(const fs::path& folder, const std::string& type, std::ostream& out, std::string& error) {
    std::vector<std::pair<int, fs::path>> files;
    if (!numberedFiles(folder, files, error)) return false;
    for (const auto& [id, path] : files) {
        std::string name;
        if (!fileName(path, name, error)) return false;
        out << id << " " << type << " " << name << "\n";
    }
    out << "\n";
    return true;
}

// Accepts exactly two numbers, each of which must fit the 16 bits that a version field has.
bool writeVersion(const std::string& version, std::ostream& out, std::string& error) {
    int major = 0;
    int minor = 0;
    char rest = 0;
    // The trailing %c detects leftovers: "1.2" converts two values and passes, "1.2.3" converts
    // three and "1" only one, so both are refused.
    if (std::sscanf(version.c_str(), "%d.%d%c", &major, &minor, &rest) != 2 || major < 0 || minor < 0 ||
        major > 65535 || minor > 65535) {
        error = "the version must be major.minor, not \"" + version + "\"";
        return false;
    }
    // Windows versions have four parts, so 1.2 becomes "1, 2, 0, 0" here, while the readable
    // strings keep "1.2".
    const std::string numbers = std::to_string(major) + ", " + std::to_string(minor) + ", 0, 0";
    const std::string text = std::to_string(major) + "." + std::to_string(minor);
    // The block name 041D04B0 joins the language 0x41D and the code page 1200, which is 0x4B0. It
    // must match the Translation pair at the end, by which Windows programs find the strings.
    out << "1 VERSIONINFO\nFILEVERSION " << numbers << "\nPRODUCTVERSION " << numbers
        << "\nFILEOS 0x40004\nFILETYPE 0x1\nBEGIN\n"
        << "  BLOCK \"StringFileInfo\"\n  BEGIN\n    BLOCK \"041D04B0\"\n    BEGIN\n"
        << "      VALUE \"FileDescription\", \"Frosto\"\n"
        << "      VALUE \"FileVersion\", \"" << text << "\"\n"
        << "      VALUE \"InternalName\", \"frosto\"\n"
        << "      VALUE \"OriginalFilename\", \"frosto.exe\"\n"
        << "      VALUE \"ProductName\", \"Frosto\"\n"
        << "      VALUE \"ProductVersion\", \"" << text << "\"\n"
        << "    END\n  END\n"
        << "  BLOCK \"VarFileInfo\"\n  BEGIN\n    VALUE \"Translation\", 0x41D, 1200\n  END\nEND\n";
    return true;
}

// Collects the whole script in memory and opens the output last, so bad input leaves an existing
// script as it was. It reads argv up to index 6, and main's count check must come first.
bool writeScript(char** argv, std::string& error) {
    const fs::path templates = argv[2];
    const fs::path assets = argv[3];
    std::ostringstream out;
    // The code page has to stand before the first text, and the language applies to the resources
    // that follow it.
    out << "// Written by frosto_resource_script from resources/; changes belong there.\n"
        << "#pragma code_page(65001)\n"
        << "LANGUAGE 0x1D, 0x01\n\n";  // Swedish (Sweden)

    std::string icon;
    std::string manifest;
    if (!fileName(argv[4], icon, error) || !fileName(argv[5], manifest, error)) return false;
    out << "1 ICON " << icon << "\n"
        << "1 24 " << manifest << "\n\n";  // the application manifest

    std::vector<std::pair<int, fs::path>> tables;
    if (!numberedFiles(templates / "MENU", tables, error)) return false;
    for (const auto& [id, path] : tables) {
        if (!writeMenu(path, id, out, error)) return false;
    }
    if (!numberedFiles(templates / "DIALOG", tables, error)) return false;
    for (const auto& [id, path] : tables) {
        if (!writeDialog(path, id, out, error)) return false;
    }
    // The chain stops at the first failure, so `error` keeps the message of the step that failed.
    if (!writeFiles(assets / "BITMAP", "2", out, error) || !writeFiles(assets / "WAVE", "WAVE", out, error) ||
        !writeFiles(assets / "RCDATA", "RCDATA", out, error) || !writeVersion(argv[6], out, error)) {
        return false;
    }

    std::ofstream file(argv[1], std::ios::binary | std::ios::trunc);
    file << out.str();
    file.close();
    // Tested after close, so that a failed open, write or final flush all end here.
    if (!file) {
        error = std::string("cannot write ") + argv[1];
        return false;
    }
    return true;
}

}  // namespace

// Exit code 2 means a wrong call and 1 a script that could not be made, so a build step can tell
// them apart.
int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: %s OUTPUT.rc TEMPLATES ASSETS ICON.ico MANIFEST VERSION\n", argv[0]);
        return 2;
    }
    std::string error;
    if (!writeScript(argv, error)) {
        std::fprintf(stderr, "frosto_resource_script: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
