#include "platform/win32/wide_text.h"

#include <windows.h>

#include <climits>

namespace win32 {

namespace {

constexpr UINT Windows1252 = 1252;
// Without it "Ł" would quietly become "L": a character the code page lacks is "?".
constexpr DWORD NoBestFit = WC_NO_BEST_FIT_CHARS;

// A character beyond the first 65536 is two UTF-16 units; it is one character
// the code page lacks, so one "?", whatever the system's conversion makes of it.
std::wstring oneUnitPerCharacter(std::wstring_view text) {
    std::wstring units;
    units.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const wchar_t unit = text[i];
        const bool high = unit >= 0xD800 && unit <= 0xDBFF;
        const bool low = unit >= 0xDC00 && unit <= 0xDFFF;
        if (high && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) ++i;
        units += high || low ? L'?' : unit;
    }
    return units;
}

}  // namespace

std::wstring wideFromWindows1252(std::string_view text) {
    if (text.empty() || text.size() > INT_MAX) return {};
    const int length = static_cast<int>(text.size());
    const int wide = MultiByteToWideChar(Windows1252, 0, text.data(), length, nullptr, 0);
    if (wide <= 0) return {};
    std::wstring result(static_cast<std::size_t>(wide), L'\0');
    MultiByteToWideChar(Windows1252, 0, text.data(), length, result.data(), wide);
    return result;
}

std::string windows1252FromWide(std::wstring_view text) {
    const std::wstring units = oneUnitPerCharacter(text);
    if (units.empty() || units.size() > INT_MAX) return {};
    const int length = static_cast<int>(units.size());
    const int bytes =
        WideCharToMultiByte(Windows1252, NoBestFit, units.data(), length, nullptr, 0, "?", nullptr);
    if (bytes <= 0) return {};
    std::string result(static_cast<std::size_t>(bytes), '\0');
    WideCharToMultiByte(Windows1252, NoBestFit, units.data(), length, result.data(), bytes, "?", nullptr);
    return result;
}

}  // namespace win32
