// Each control looked after gets a window procedure of ours in front of its own,
// with what it needs in the control's user data (which edit fields and buttons
// leave to the program). The system draws a control afresh on its own whenever
// its state changes; ours follows at once and draws it over at its scale.
#include "platform/win32/scaled_controls.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr LONG_PTR PageStyles = ES_READONLY | ES_MULTILINE | WS_VSCROLL;
// The character Ctrl+A types.
constexpr WPARAM CtrlA = 0x01;

// A button's look beside its state's low bits (BST_PUSHED, BST_FOCUS, BST_HOT).
constexpr LRESULT LookDefault = 1 << 16;
constexpr LRESULT LookEnabled = 1 << 17;
constexpr LRESULT LookFocusHidden = 1 << 18;

struct LookedAfterControl {
    WNDPROC own = nullptr;  // the control's window procedure, before ours took its place
    int scale = 1;
    LRESULT drawnLook = -1;  // a button's look as last drawn
};

LookedAfterControl& lookOf(HWND control) {
    return *reinterpret_cast<LookedAfterControl*>(GetWindowLongPtrW(control, GWLP_USERDATA));
}

// The control's last message: its own procedure takes it back and ours lets go.
LRESULT letGo(HWND control, WPARAM wParam, LPARAM lParam) {
    const LookedAfterControl* look = &lookOf(control);
    const WNDPROC own = look->own;
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(own));
    SetWindowLongPtrW(control, GWLP_USERDATA, 0);
    delete look;
    return CallWindowProcW(own, control, WM_NCDESTROY, wParam, lParam);
}

bool hasClass(HWND control, const wchar_t* name) {
    wchar_t className[16] = L"";
    GetClassNameW(control, className, 16);
    return lstrcmpiW(className, name) == 0;
}

LONG_PTR styleOf(HWND control) {
    return GetWindowLongPtrW(control, GWL_STYLE);
}

bool isOneLine(HWND field) {
    return (styleOf(field) & ES_MULTILINE) == 0;
}

bool hasSunkenFrame(HWND field) {
    return (GetWindowLongPtrW(field, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0;
}

// The rings DrawEdge draws a pixel deep, outer first, each `scale` times over;
// `place` ends up inside them.
void drawRings(HDC dc, RECT& place, std::initializer_list<UINT> edges, int scale) {
    for (const UINT edge : edges) {
        for (int pixel = 0; pixel < scale; ++pixel) {
            DrawEdge(dc, &place, edge, BF_RECT);
            InflateRect(&place, -1, -1);
        }
    }
}

// The system's sunken frame is two rings of a pixel each.
int frameDepth(int scale) {
    return 2 * scale;
}

void drawSunkenFrame(HWND field, int scale) {
    const HDC dc = GetWindowDC(field);
    if (dc == nullptr) return;
    RECT ring{};
    GetWindowRect(field, &ring);
    OffsetRect(&ring, -ring.left, -ring.top);
    drawRings(dc, ring, {BDR_SUNKENOUTER, BDR_SUNKENINNER}, scale);
    ReleaseDC(field, dc);
}

// The edit control makes its caret a pixel or two wide whenever it takes the
// keyboard or a font; a one-line field at scale s gets one s pixels wide (two at
// least) in its place, the same height and where the control put its own.
void widenCaret(HWND field, int scale) {
    GUITHREADINFO thread{};
    thread.cbSize = sizeof thread;
    if (!GetGUIThreadInfo(GetCurrentThreadId(), &thread) || thread.hwndCaret != field) return;
    const RECT caret = thread.rcCaret;
    if (!CreateCaret(field, nullptr, std::max(2, scale), caret.bottom - caret.top)) return;
    SetCaretPos(caret.left, caret.top);
    ShowCaret(field);
}

// The system's edit field has no Ctrl+A; on a page to read it selects the whole
// text, to be copied with Ctrl+C. A one-line field above scale 1 has its frame
// and caret grown with the scale. Every other message is the field's own.
LRESULT CALLBACK fieldProcedure(HWND field, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) return letGo(field, wParam, lParam);
    const LookedAfterControl& look = lookOf(field);
    const bool grown = look.scale > 1 && isOneLine(field);
    if (message == WM_CHAR && wParam == CtrlA && !isOneLine(field)) {
        SendMessageW(field, EM_SETSEL, 0, -1);
        return 0;
    }
    if (grown && hasSunkenFrame(field)) {
        if (message == WM_NCCALCSIZE) {
            // The first rectangle is the window's, in either form of the message; the client is it less the frame.
            RECT& client = *reinterpret_cast<RECT*>(lParam);
            InflateRect(&client, -frameDepth(look.scale), -frameDepth(look.scale));
            client.right = std::max(client.left, client.right);
            client.bottom = std::max(client.top, client.bottom);
            return 0;
        }
        if (message == WM_NCPAINT) {
            drawSunkenFrame(field, look.scale);
            return 0;
        }
    }
    const LRESULT result = CallWindowProcW(look.own, field, message, wParam, lParam);
    if (grown && (message == WM_SETFOCUS || message == WM_SETFONT) && GetFocus() == field)
        widenCaret(field, look.scale);
    return result;
}

bool isGroupBox(HWND button) {
    return (styleOf(button) & BS_TYPEMASK) == BS_GROUPBOX;
}

bool isDefault(HWND button) {
    return (styleOf(button) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
}

// What a button's look depends on: pressed, focused, under the mouse (its
// state), default, greyed, and whether the focus mark is hidden until the
// keyboard is used. Asked of the button's own procedure, not through ours.
LRESULT lookNow(HWND button, const LookedAfterControl& look) {
    const LRESULT state = CallWindowProcW(look.own, button, BM_GETSTATE, 0, 0) & 0xFFFF;
    const LRESULT hidden = CallWindowProcW(look.own, button, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS;
    return state | (isDefault(button) ? LookDefault : 0) | (IsWindowEnabled(button) ? LookEnabled : 0) |
           (hidden != 0 ? LookFocusHidden : 0);
}

// The control's text in its font; greyed, it is embossed as the system's is, its
// light copy `scale` pixels down and right of the dark.
void drawLabel(HWND control, HDC dc, RECT place, UINT format, int scale) {
    const std::wstring text = win32::textOf(control);
    SetBkMode(dc, TRANSPARENT);
    if (!IsWindowEnabled(control)) {
        RECT light = place;
        OffsetRect(&light, scale, scale);
        SetTextColor(dc, GetSysColor(COLOR_BTNHIGHLIGHT));
        DrawTextW(dc, text.c_str(), -1, &light, format);
        SetTextColor(dc, GetSysColor(COLOR_BTNSHADOW));
    } else {
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    }
    DrawTextW(dc, text.c_str(), -1, &place, format);
}

// The system's focus mark is a ring of dots a pixel each, a pixel apart.
void drawFocusMark(HDC dc, const RECT& ring, int scale) {
    const HBRUSH ink = GetSysColorBrush(COLOR_BTNTEXT);
    const auto dot = [&](int x, int y) {
        const RECT square{x, y, x + scale, y + scale};
        FillRect(dc, &square, ink);
    };
    for (int x = ring.left; x + scale <= ring.right; x += 2 * scale) {
        dot(x, ring.top);
        dot(x, ring.bottom - scale);
    }
    for (int y = ring.top + 2 * scale; y + 2 * scale <= ring.bottom; y += 2 * scale) {
        dot(ring.left, y);
        dot(ring.right - scale, y);
    }
}

// A push button: the default one inside a dark outline, raised, or sunk while
// pressed with its text moved down and right; the focus mark inside the bevel.
void drawPushButton(HWND button, HDC dc, int scale, LRESULT look) {
    RECT place{};
    GetClientRect(button, &place);
    FillRect(dc, &place, GetSysColorBrush(COLOR_BTNFACE));
    if (isDefault(button)) {
        for (int pixel = 0; pixel < scale; ++pixel) {
            FrameRect(dc, &place, GetSysColorBrush(COLOR_WINDOWFRAME));
            InflateRect(&place, -1, -1);
        }
    }
    const bool pressed = (look & BST_PUSHED) != 0;
    if (pressed)
        drawRings(dc, place, {BDR_SUNKENOUTER, BDR_SUNKENINNER}, scale);
    else
        drawRings(dc, place, {BDR_RAISEDOUTER, BDR_RAISEDINNER}, scale);
    RECT label = place;
    if (pressed) OffsetRect(&label, scale, scale);
    drawLabel(button, dc, label, DT_CENTER | DT_VCENTER | DT_SINGLELINE, scale);
    if ((look & BST_FOCUS) != 0 && (look & LookFocusHidden) == 0) {
        InflateRect(&place, -scale, -scale);
        drawFocusMark(dc, place, scale);
    }
}

// A group box: its etched line (a dark ring, then a light one) with its middle at
// the middle of the caption, which is set into the top edge a half font size in.
void drawGroupBox(HWND group, HDC dc, int scale) {
    RECT place{};
    GetClientRect(group, &place);
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    auto background = reinterpret_cast<HBRUSH>(SendMessageW(
        GetParent(group), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(group)));
    if (background == nullptr) background = GetSysColorBrush(COLOR_BTNFACE);
    // The caption's band: nothing of the dialog stands in it but the group's own caption and line.
    const RECT band{place.left, place.top, place.right, place.top + metrics.tmHeight};
    FillRect(dc, &band, background);
    RECT line = place;
    line.top = std::max<LONG>(place.top, place.top + metrics.tmHeight / 2 - scale);
    drawRings(dc, line, {BDR_SUNKENOUTER, BDR_RAISEDINNER}, scale);
    const std::wstring text = win32::textOf(group);
    if (text.empty()) return;
    SIZE extent{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
    RECT caption{place.left + metrics.tmHeight / 2, place.top, 0, place.top + metrics.tmHeight};
    caption.right = std::min(place.right - metrics.tmHeight / 2, caption.left + extent.cx);
    RECT clear = caption;
    InflateRect(&clear, 2 * scale, 0);
    FillRect(dc, &clear, background);
    drawLabel(group, dc, caption, DT_LEFT | DT_TOP | DT_SINGLELINE | DT_END_ELLIPSIS, scale);
}

// A push button or group box above scale 1, drawn by us; its keys, its state
// and its messages to the dialog stay its own.
LRESULT CALLBACK buttonProcedure(HWND button, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCDESTROY) return letGo(button, wParam, lParam);
    LookedAfterControl& look = lookOf(button);
    if (message == WM_PAINT) {
        PAINTSTRUCT paint{};
        const HDC dc = BeginPaint(button, &paint);
        look.drawnLook = lookNow(button, look);
        const HGDIOBJ oldFont =
            SelectObject(dc, reinterpret_cast<HFONT>(CallWindowProcW(look.own, button, WM_GETFONT, 0, 0)));
        if (isGroupBox(button))
            drawGroupBox(button, dc, look.scale);
        else
            drawPushButton(button, dc, look.scale, look.drawnLook);
        SelectObject(dc, oldFont);
        EndPaint(button, &paint);
        return 0;
    }
    const LRESULT result = CallWindowProcW(look.own, button, message, wParam, lParam);
    // The button has drawn itself at the system's size if its look changed (or
    // its text): it is drawn over at once.
    if (message == WM_SETTEXT || message == WM_ENABLE || lookNow(button, look) != look.drawnLook)
        RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    return result;
}

}  // namespace

namespace win32 {

std::wstring textOf(HWND control) {
    std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
    const int length = GetWindowTextW(control, text.data(), static_cast<int>(text.size()));
    text.resize(static_cast<std::size_t>(std::max(length, 0)));
    return text;
}

bool isPage(HWND control) {
    return hasClass(control, L"Edit") && (styleOf(control) & PageStyles) == PageStyles;
}

void lookAfter(HWND control, int scale) {
    WNDPROC procedure = nullptr;
    if (hasClass(control, L"Edit")) {
        if (isPage(control) || (scale > 1 && isOneLine(control))) procedure = fieldProcedure;
    } else if (hasClass(control, L"Button") && scale > 1) {
        const LONG_PTR type = styleOf(control) & BS_TYPEMASK;
        if (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON || type == BS_GROUPBOX)
            procedure = buttonProcedure;
    }
    if (procedure == nullptr) return;
    // The control's own from here on: freed by letGo on its last message.
    auto* look =
        new LookedAfterControl{reinterpret_cast<WNDPROC>(GetWindowLongPtrW(control, GWLP_WNDPROC)), scale};
    SetWindowLongPtrW(control, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(look));
    SetWindowLongPtrW(control, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
}

}  // namespace win32
