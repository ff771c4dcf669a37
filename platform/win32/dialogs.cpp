// Modal dialogs by the dialog manager from the DIALOG resources, run over the
// game window. The dialog procedure hears of the opening, of every button (Enter
// is the default button, Escape is command 2, which it may ignore; the close box
// is command 2 where the dialog has a cancel button, else its default button) and,
// as Other, of every further message the dialog gets.
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/text_copy.h"
#include "platform/win32/game_window.h"
#include "platform/win32/interface_scale.h"
#include "platform/win32/scaled_controls.h"
#include "platform/win32/wide_text.h"
#include "platform/work_aside.h"

namespace {

// The grey margin around the page and the white before and after its lines, in pixels at scale 1.
constexpr int PageMargin = 3;
constexpr int PagePadding = 2;
// How long one look at the message queue may wait before the work is asked whether it is done.
constexpr DWORD ServeStepMs = 20;

bool isEditField(HWND control) {
    wchar_t className[16] = L"";
    GetClassNameW(control, className, 16);
    return lstrcmpiW(className, L"Edit") == 0;
}

class Dialog final : public platform::DialogHost {
public:
    explicit Dialog(platform::DialogProcedure& procedure) : procedure_(procedure) {}
    ~Dialog() {
        if (font_ != nullptr) DeleteObject(font_);
        if (page_ != nullptr) DeleteObject(page_);
    }
    Dialog(const Dialog&) = delete;
    Dialog& operator=(const Dialog&) = delete;

    void setTitle(const char* text) override {
        SetWindowTextW(window_, win32::wideFromWindows1252(text == nullptr ? "" : text).c_str());
    }

    void setItemText(int controlId, const char* text) override {
        SetDlgItemTextW(window_, controlId, win32::wideFromWindows1252(text == nullptr ? "" : text).c_str());
        // Shown at once: the procedure may go on to block (a score being sent).
        if (HWND control = GetDlgItem(window_, controlId)) UpdateWindow(control);
    }

    std::size_t getItemText(int controlId, char* buffer, std::size_t capacity) override {
        std::string text;
        if (HWND control = GetDlgItem(window_, controlId))
            text = win32::windows1252FromWide(win32::textOf(control));
        return platform::copyText(text, buffer, capacity);
    }

    void end(int result) override {
        ended_ = true;
        EndDialog(window_, result);
    }

    // The controls are greyed while the work runs, and the messages of this thread
    // are served meanwhile: both windows repaint and never look hung. A quit
    // that comes in between is passed on once the work is over.
    void runAside(const std::function<void()>& work) override {
        const HWND focused = GetFocus();
        std::vector<HWND> greyed;
        for (HWND control = GetWindow(window_, GW_CHILD); control != nullptr;
             control = GetWindow(control, GW_HWNDNEXT)) {
            if (IsWindowEnabled(control)) {
                EnableWindow(control, FALSE);
                greyed.push_back(control);
            }
        }
        bool quit = false;
        int exitCode = 0;
        platform::runAside(work, [&] { serveMessages(quit, exitCode); });
        for (HWND control : greyed) EnableWindow(control, TRUE);
        // A control greyed with the keyboard focus has lost it: it goes back.
        SetFocus(focused != nullptr && IsChild(window_, focused) ? focused : window_);
        if (quit) PostQuitMessage(exitCode);
    }

    INT_PTR handle(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        using Kind = platform::DialogEvent::Kind;
        if (message == WM_INITDIALOG) {
            window_ = window;
            takeTheGameWindowsScale();
            layOutPages();
            placeOverGameWindow();
            send({Kind::Open, 0});
            leaveReadOnlyTextUnselected();
            return TRUE;  // the first control that takes the keyboard gets it
        }
        if (window_ == nullptr) return FALSE;
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
            send({Kind::Command, LOWORD(wParam)});
            return TRUE;
        }
        if (message == WM_CLOSE) {
            send({Kind::Command, closeCommand()});
            return TRUE;
        }
        send({Kind::Other, 0});
        if (message == WM_CTLCOLORSTATIC)
            return paperColours(reinterpret_cast<HWND>(lParam), reinterpret_cast<HDC>(wParam));
        return FALSE;
    }

private:
    void send(const platform::DialogEvent& event) {
        if (!ended_) procedure_.handle(*this, event);
    }

    // The close box (or the window manager's close) cancels where the dialog has
    // a cancel button; elsewhere (the information dialog) it acts as the default
    // button, so that it is never a box that does nothing.
    int closeCommand() const {
        if (GetDlgItem(window_, IDCANCEL) != nullptr) return IDCANCEL;
        const LRESULT defaultButton = SendMessageW(window_, DM_GETDEFID, 0, 0);
        return HIWORD(defaultButton) == DC_HASDEFID ? LOWORD(defaultButton) : IDOK;
    }

    // Waits up to ServeStepMs for a message and serves every one that has come.
    // A quit taken from the queue here is only noted, for the caller to post again.
    void serveMessages(bool& quit, int& exitCode) const {
        MsgWaitForMultipleObjects(0, nullptr, FALSE, ServeStepMs, QS_ALLINPUT);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                exitCode = static_cast<int>(message.wParam);
            } else if (!IsDialogMessageW(window_, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    }

    // Laid out at the game window's scale: every control and the dialog itself s
    // times as large as the template makes them, in the dialog font s times as large.
    void takeTheGameWindowsScale() {
        const int scale = win32::interfaceScale();
        if (scale > 1)
            font_ = win32::scaledDialogFont(reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0)),
                                            scale);
        for (HWND control = GetWindow(window_, GW_CHILD); control != nullptr;
             control = GetWindow(control, GW_HWNDNEXT)) {
            // Taken over before the move, so that a field's frame is measured anew at its new size.
            win32::lookAfter(control, scale);
            if (scale <= 1) continue;
            RECT place{};
            GetWindowRect(control, &place);
            MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
            MoveWindow(control, scale * place.left, scale * place.top, scale * (place.right - place.left),
                       scale * (place.bottom - place.top), FALSE);
            if (font_ != nullptr) SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
        }
        if (scale <= 1) return;
        RECT client{};
        GetClientRect(window_, &client);
        RECT outer{0, 0, scale * client.right, scale * client.bottom};
        AdjustWindowRectEx(&outer, static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_STYLE)), FALSE,
                           static_cast<DWORD>(GetWindowLongPtrW(window_, GWL_EXSTYLE)));
        SetWindowPos(window_, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    void placeOverGameWindow() const {
        RECT game{};
        RECT dialog{};
        const HWND owner = win32::gameWindow();
        if (owner == nullptr || !GetWindowRect(owner, &game) || !GetWindowRect(window_, &dialog)) return;
        const int width = dialog.right - dialog.left;
        const int height = dialog.bottom - dialog.top;
        int x = (game.left + game.right - width) / 2;
        int y = (game.top + game.bottom - height) / 2;
        // Wider than the game window, it still stays wholly on the screen.
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        if (GetMonitorInfoW(MonitorFromWindow(owner, MONITOR_DEFAULTTONEAREST), &monitor)) {
            x = std::max<int>(monitor.rcWork.left, std::min<int>(x, monitor.rcWork.right - width));
            y = std::max<int>(monitor.rcWork.top, std::min<int>(y, monitor.rcWork.bottom - height));
        }
        SetWindowPos(window_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    }

    // The dialog manager selects the whole text of the edit field it gives the
    // keyboard to; a page to read keeps its caret at the start, nothing selected.
    void leaveReadOnlyTextUnselected() const {
        for (HWND control = GetWindow(window_, GW_CHILD); control != nullptr;
             control = GetWindow(control, GW_HWNDNEXT)) {
            if (isEditField(control) && (GetWindowLongPtrW(control, GWL_STYLE) & ES_READONLY))
                PostMessageW(control, EM_SETSEL, 0, 0);
        }
    }

    // The text stands on one white page inside a light grey margin, as on a sheet
    // of paper: the field is filled with a picture of the two, the text laid out
    // on the white; its characters are black on white.
    INT_PTR paperColours(HWND control, HDC dc) const {
        if (page_ == nullptr || !win32::isPage(control)) return FALSE;
        SetTextColor(dc, RGB(0, 0, 0));
        SetBkColor(dc, RGB(255, 255, 255));
        return reinterpret_cast<INT_PTR>(page_);
    }

    void layOutPages() {
        for (HWND control = GetWindow(window_, GW_CHILD); control != nullptr && page_ == nullptr;
             control = GetWindow(control, GW_HWNDNEXT)) {
            if (win32::isPage(control)) page_ = pageOf(control);
        }
    }

    static HBRUSH pageOf(HWND control) {
        const int scale = win32::interfaceScale();
        RECT client{};
        GetClientRect(control, &client);
        const RECT paper{client.left + PageMargin * scale, client.top + PageMargin * scale,
                         client.right - PageMargin * scale, client.bottom - PageMargin * scale};
        if (paper.right <= paper.left || paper.bottom <= paper.top) return nullptr;
        RECT text = paper;
        InflateRect(&text, -PagePadding * scale, 0);
        SendMessageW(control, EM_SETRECT, 0, reinterpret_cast<LPARAM>(&text));
        const HDC dc = GetDC(control);
        const HDC drawing = CreateCompatibleDC(dc);
        const HBITMAP picture = CreateCompatibleBitmap(dc, client.right, client.bottom);
        HBRUSH brush = nullptr;
        if (drawing != nullptr && picture != nullptr) {
            const HGDIOBJ old = SelectObject(drawing, picture);
            FillRect(drawing, &client, static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH)));
            FillRect(drawing, &paper, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            SelectObject(drawing, old);
            brush = CreatePatternBrush(picture);
        }
        if (picture != nullptr) DeleteObject(picture);
        if (drawing != nullptr) DeleteDC(drawing);
        ReleaseDC(control, dc);
        return brush;
    }

    platform::DialogProcedure& procedure_;
    HWND window_ = nullptr;
    HFONT font_ = nullptr;   // the dialog font at the game window's scale, above 1
    HBRUSH page_ = nullptr;  // the page of the text to read, made when first drawn
    bool ended_ = false;
};

INT_PTR CALLBACK dialogProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) SetWindowLongPtrW(window, DWLP_USER, lParam);
    auto* dialog = reinterpret_cast<Dialog*>(GetWindowLongPtrW(window, DWLP_USER));
    return dialog != nullptr ? dialog->handle(window, message, wParam, lParam) : FALSE;
}

}  // namespace

namespace platform {

int runDialog(int templateId, DialogProcedure& procedure) {
    if (templateId <= 0 || templateId > 0xFFFF) return -1;
    Dialog dialog(procedure);
    const INT_PTR result =
        DialogBoxParamW(win32::programInstance(), MAKEINTRESOURCEW(templateId), win32::gameWindow(),
                        dialogProcedure, reinterpret_cast<LPARAM>(&dialog));
    return static_cast<int>(result);
}

}  // namespace platform
