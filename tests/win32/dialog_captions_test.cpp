// Every dialog of the Windows program, opened by the dialog manager over the
// game window at every scale the window can take: each button's caption fits
// inside its edges with room to spare, measured in the font the control was
// given (WM_GETFONT), the dialog's font times the scale, one for all its
// buttons; a group's caption stands within its frame; a text without a scroll
// bar shows all its lines. Also after the game changes a text. Runs under wine
// on an X display (dialog_captions.sh).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/win32/game_window.h"
#include "platform/win32/interface_scale.h"
#include "platform/win32/wide_text.h"
#include "platform/win32/window_size.h"
#include "tests/dialog_captions.h"

namespace {

using captions::DialogCaptions;

// The game's dialogs are the DIALOG resources it is built with.
std::vector<captions::Case> everyDialogAtEveryScale() {
    std::vector<int> ids;
    EnumResourceNamesW(
        nullptr, RT_DIALOG,
        [](HMODULE, LPCWSTR, LPWSTR name, LONG_PTR found) -> BOOL {
            if (IS_INTRESOURCE(name)) reinterpret_cast<std::vector<int>*>(found)->push_back(LOWORD(name));
            return TRUE;
        },
        reinterpret_cast<LONG_PTR>(&ids));
    return captions::atEveryScale(ids);
}

std::string utf8(const std::wstring& text) {
    std::string out(static_cast<std::size_t>(
                        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr)),
                    '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, out.data(), static_cast<int>(out.size()), nullptr,
                        nullptr);
    out.pop_back();
    return out;
}

std::wstring textOf(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::string inQuotes(const std::wstring& text) {
    std::string out = "\"";
    out += utf8(text);
    out += '"';
    return out;
}

int fontHeight(HWND window) {
    LOGFONTW font{};
    const auto handle = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
    if (handle == nullptr || GetObjectW(handle, sizeof font, &font) == 0) return 0;
    return std::abs(font.lfHeight);
}

// The caption of a control as its font lays it out on one line.
SIZE captionExtent(HWND control, const std::wstring& text) {
    SIZE size{};
    const HDC dc = GetDC(control);
    const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)));
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    SelectObject(dc, old);
    ReleaseDC(control, dc);
    return size;
}

HWND dialogOfThisThread() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) -> BOOL {
            wchar_t className[16] = L"";
            GetClassNameW(window, className, 16);
            if (lstrcmpW(className, L"#32770") != 0) return TRUE;
            *reinterpret_cast<HWND*>(result) = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Looks at the dialog's controls when it opens (they are laid out at the
// window's scale by then), again after each text the game gives it later, and
// closes it.
class CaptionInspector final : public captions::Inspector {
public:
    CaptionInspector(int templateId, int scale) : templateId_(templateId), scale_(scale) {}

    void handle(platform::DialogHost& host, const platform::DialogEvent& event) override {
        if (event.kind != platform::DialogEvent::Kind::Open) return;
        inspected = true;
        if (const HWND dialog = dialogOfThisThread()) {
            lookAt(dialog, "as it opens");
            for (const captions::LaterText& later : captions::LaterTexts) {
                if (later.templateId != templateId_) continue;
                host.setItemText(later.controlId, later.text);
                lookAt(dialog, "with " + inQuotes(win32::wideFromWindows1252(later.text)));
            }
        } else {
            faults.push_back("no dialog window");
        }
        host.end(0);
    }

private:
    void lookAt(HWND dialog, const std::string& when) {
        // The template's font, which the controls take at scale 1, times the scale.
        const int fontSize = scale_ * fontHeight(dialog);
        for (HWND control = GetWindow(dialog, GW_CHILD); control != nullptr;
             control = GetWindow(control, GW_HWNDNEXT)) {
            wchar_t className[16] = L"";
            GetClassNameW(control, className, 16);
            if (lstrcmpiW(className, L"Edit") == 0) lookAtText(control, when);
            if (lstrcmpiW(className, L"Button") != 0) continue;
            const std::wstring text = textOf(control);
            if (text.empty()) continue;
            const std::string what = inQuotes(text) + " " + when;
            const SIZE caption = captionExtent(control, text);
            RECT client{};
            GetClientRect(control, &client);
            const auto type = GetWindowLongPtrW(control, GWL_STYLE) & BS_TYPEMASK;
            if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) {
                if (fontHeight(control) != fontSize) {
                    faults.push_back(what + ": set in a font of " + std::to_string(fontHeight(control)) +
                                     " px, the dialog's at this scale is " + std::to_string(fontSize) +
                                     " px");
                }
                const int room =
                    client.right - 2 * GetSystemMetrics(SM_CXEDGE) - 2 * captions::Margin * scale_;
                if (caption.cx > room || caption.cy > client.bottom - 2 * GetSystemMetrics(SM_CYEDGE)) {
                    faults.push_back(what + ": " + std::to_string(caption.cx) + " x " +
                                     std::to_string(caption.cy) + " px in a button of " +
                                     std::to_string(client.right) + " x " + std::to_string(client.bottom) +
                                     " (" + std::to_string(room) + " px wide inside its edges and margins)");
                }
            } else if (type == BS_GROUPBOX) {
                // The caption is set into the top edge, clear of both corners by a font size.
                if (caption.cx > client.right - 2 * fontHeight(control)) {
                    faults.push_back(what + ": " + std::to_string(caption.cx) + " px in a group " +
                                     std::to_string(client.right) + " px wide");
                }
            }
        }
    }

    // A text without a scroll bar shows every line it takes.
    void lookAtText(HWND field, const std::string& when) {
        const auto style = GetWindowLongPtrW(field, GWL_STYLE);
        if (!(style & ES_MULTILINE) || (style & WS_VSCROLL)) return;
        const auto lines = static_cast<int>(SendMessageW(field, EM_GETLINECOUNT, 0, 0));
        RECT room{};
        SendMessageW(field, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&room));
        TEXTMETRICW metrics{};
        const HDC dc = GetDC(field);
        const HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(field, WM_GETFONT, 0, 0)));
        GetTextMetricsW(dc, &metrics);
        SelectObject(dc, old);
        ReleaseDC(field, dc);
        if (lines * metrics.tmHeight > room.bottom - room.top) {
            faults.push_back(inQuotes(textOf(field)) + " " + when + ": " + std::to_string(lines) +
                             " lines of " + std::to_string(metrics.tmHeight) + " px in a field " +
                             std::to_string(room.bottom - room.top) + " px high");
        }
    }

    int templateId_;
    int scale_;
};

TEST_P(DialogCaptions, EveryCaptionAndTextFitsItsControl) {
    const captions::Case& dialog = GetParam();
    const HWND game = win32::gameWindow();
    ASSERT_NE(game, nullptr);
    // The window at the size of this scale: its menu bar and picture, and the dialogs, take it.
    const SIZE outer =
        win32::outerSize(FrameWidth * dialog.scale,
                         FrameHeight * dialog.scale + (dialog.scale - 1) * GetSystemMetrics(SM_CYMENU));
    SetWindowPos(game, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_EQ(win32::interfaceScale(), dialog.scale);

    CaptionInspector inspector(dialog.templateId, dialog.scale);
    captions::openAndReport(dialog.templateId, inspector);
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogCaptions, testing::ValuesIn(everyDialogAtEveryScale()),
                         captions::caseName);

}  // namespace
