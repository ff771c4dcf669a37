#include "platform/win32/interface_scale.h"

#include <algorithm>
#include <cwctype>
#include <string>
#include <vector>

#include "platform/picture_scale.h"
#include "platform/win32/game_window.h"

namespace win32 {

namespace {

// One caption of the bar or of a drop-down, kept to be drawn and to be given
// back to the system's menu at scale 1.
struct MenuCaption {
    HMENU menu;
    UINT position;
    std::wstring text;
    bool inBar;
};

std::vector<MenuCaption> captions;
int scale = 1;
HFONT menuFont = nullptr;  // the menu font at `scale`, while it is above 1
// What the system adds to the height an owner-drawn title asks for, learnt from the bar it makes.
int barOverhang = 0;

int unitHeight() {
    return GetSystemMetrics(SM_CYMENU);
}

int menuBarHeight(HWND window) {
    MENUBARINFO bar{};
    bar.cbSize = sizeof bar;
    if (!GetMenuBarInfo(window, OBJID_MENU, 0, &bar)) return 0;
    return bar.rcBar.bottom - bar.rcBar.top;
}

void takeCaptions(HMENU bar) {
    const auto take = [](HMENU menu, int position, bool inBar) {
        wchar_t text[128] = L"";
        GetMenuStringW(menu, static_cast<UINT>(position), text, 128, MF_BYPOSITION);
        captions.push_back({menu, static_cast<UINT>(position), text, inBar});
    };
    for (int i = 0; i < GetMenuItemCount(bar); ++i) {
        take(bar, i, true);
        const HMENU dropDown = GetSubMenu(bar, i);
        for (int j = 0; dropDown != nullptr && j < GetMenuItemCount(dropDown); ++j) {
            if ((GetMenuState(dropDown, static_cast<UINT>(j), MF_BYPOSITION) & MF_SEPARATOR) == 0)
                take(dropDown, j, false);
        }
    }
}

HFONT scaledMenuFont(int by) {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return nullptr;
    LOGFONTW font = metrics.lfMenuFont;
    font.lfHeight *= by;
    font.lfWidth = 0;
    return CreateFontIndirectW(&font);
}

// Every caption drawn by the game above scale 1, the system's own at 1.
void giveCaptionsTheScale() {
    for (std::size_t i = 0; i < captions.size(); ++i) {
        MenuCaption& caption = captions[i];
        MENUITEMINFOW item{};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_STRING | MIIM_BITMAP;
        item.fType = scale > 1 && !caption.inBar ? MFT_OWNERDRAW : MFT_STRING;
        item.dwItemData = scale > 1 ? i + 1 : 0;
        // A title of the bar is a picture the game draws; its text would be drawn by the system.
        // (A space, not an empty text: wine measures an empty one as wide as the picture again.)
        wchar_t none[] = L" ";
        item.dwTypeData = scale > 1 && caption.inBar ? none : caption.text.data();
        item.hbmpItem = scale > 1 && caption.inBar ? HBMMENU_CALLBACK : nullptr;
        if (item.fType == MFT_OWNERDRAW) item.fMask = MIIM_FTYPE | MIIM_DATA | MIIM_BITMAP;
        SetMenuItemInfoW(caption.menu, caption.position, TRUE, &item);
    }
}

// The letter after the caption's single "&", in lower case; 0 without one.
wchar_t mnemonicOf(const std::wstring& text) {
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != L'&') continue;
        if (text[i + 1] != L'&') return static_cast<wchar_t>(towlower(text[i + 1]));
        ++i;
    }
    return 0;
}

const MenuCaption* captionOf(ULONG_PTR itemData) {
    return itemData >= 1 && itemData <= captions.size() ? &captions[itemData - 1] : nullptr;
}

}  // namespace

int interfaceScale() {
    return scale;
}

void fitInterfaceToWindow(HWND window) {
    RECT client{};
    const HMENU bar = GetMenu(window);
    if (bar == nullptr || IsIconic(window) || !GetClientRect(window, &client)) return;
    if (captions.empty()) takeCaptions(bar);
    const SIZE picture = pictureSize();
    const int fits = std::min(platform::MaxScale,
                              platform::fittingScale(client.right, client.bottom + menuBarHeight(window),
                                                     picture.cx, picture.cy + unitHeight()));
    if (fits == scale) return;
    scale = fits;
    if (menuFont != nullptr) DeleteObject(menuFont);
    menuFont = scale > 1 ? scaledMenuFont(scale) : nullptr;
    giveCaptionsTheScale();
    DrawMenuBar(window);
    // The bar is made s times the system's: where the system adds to what the titles ask, ask less.
    const int overshoot = scale > 1 ? menuBarHeight(window) - scale * unitHeight() : 0;
    if (overshoot != 0) {
        barOverhang += overshoot;
        DrawMenuBar(window);  // measured again
    }
}

bool measureMenuItem(MEASUREITEMSTRUCT& item) {
    const MenuCaption* caption = item.CtlType == ODT_MENU ? captionOf(item.itemData) : nullptr;
    if (caption == nullptr || menuFont == nullptr) return false;
    RECT text{};
    const HDC dc = GetDC(nullptr);
    const HGDIOBJ old = SelectObject(dc, menuFont);
    DrawTextW(dc, caption->text.c_str(), static_cast<int>(caption->text.size()), &text,
              DT_SINGLELINE | DT_CALCRECT);
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // The room around a caption is the system's at scale 1, times the scale.
    item.itemWidth = static_cast<UINT>(text.right - text.left + (caption->inBar ? 8 : 24) * scale);
    item.itemHeight =
        static_cast<UINT>(std::max(1, scale * unitHeight() - (caption->inBar ? barOverhang : 0)));
    return true;
}

bool drawMenuItem(const DRAWITEMSTRUCT& item) {
    const MenuCaption* caption = item.CtlType == ODT_MENU ? captionOf(item.itemData) : nullptr;
    if (caption == nullptr || menuFont == nullptr) return false;
    const bool chosen = (item.itemState & (ODS_SELECTED | ODS_HOTLIGHT)) != 0;
    const bool greyed = (item.itemState & (ODS_GRAYED | ODS_DISABLED)) != 0;
    FillRect(item.hDC, &item.rcItem, GetSysColorBrush(chosen ? COLOR_HIGHLIGHT : COLOR_MENU));
    SetBkMode(item.hDC, TRANSPARENT);
    SetTextColor(item.hDC, GetSysColor(chosen   ? COLOR_HIGHLIGHTTEXT
                                       : greyed ? COLOR_GRAYTEXT
                                                : COLOR_MENUTEXT));
    const HGDIOBJ old = SelectObject(item.hDC, menuFont);
    RECT room = item.rcItem;
    if (!caption->inBar) room.left += 12 * scale;
    // The mnemonic underlined, unless the system keeps them hidden until the keyboard is used.
    const UINT underline = (item.itemState & ODS_NOACCEL) != 0 ? DT_HIDEPREFIX : 0;
    DrawTextW(item.hDC, caption->text.c_str(), static_cast<int>(caption->text.size()), &room,
              DT_SINGLELINE | DT_VCENTER | underline | (caption->inBar ? DT_CENTER : DT_LEFT));
    SelectObject(item.hDC, old);
    return true;
}

LRESULT menuItemByMnemonic(wchar_t letter, HMENU menu) {
    if (scale == 1) return 0;
    for (const MenuCaption& caption : captions) {
        if (caption.menu == menu && mnemonicOf(caption.text) == towlower(letter))
            return MAKELRESULT(caption.position, MNC_EXECUTE);
    }
    return 0;
}

HFONT scaledDialogFont(HFONT dialogFont, int by) {
    LOGFONTW font{};
    if (by <= 1 || dialogFont == nullptr || GetObjectW(dialogFont, sizeof font, &font) == 0) return nullptr;
    font.lfHeight *= by;
    font.lfWidth = 0;
    // The dialogs' 8-point face is drawn from pictures of a few small sizes; the
    // system's outline face for dialogs takes any size.
    lstrcpynW(font.lfFaceName, L"MS Shell Dlg 2", LF_FACESIZE);
    return CreateFontIndirectW(&font);
}

}  // namespace win32
