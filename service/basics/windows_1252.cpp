#include "service/basics/windows_1252.h"

#include <iconv.h>

namespace service {

std::optional<std::string> utf8FromWindows1252(std::string_view text) {
    const iconv_t converter = iconv_open("UTF-8", "WINDOWS-1252");
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
    // No character of the code page takes more than three bytes in UTF-8.
    std::string out(text.size() * 3, '\0');
    std::string in(text);
    char* from = in.data();
    std::size_t fromLeft = in.size();
    char* to = out.data();
    std::size_t toLeft = out.size();
    const std::size_t result = iconv(converter, &from, &fromLeft, &to, &toLeft);
    iconv_close(converter);
    if (result == static_cast<std::size_t>(-1)) return std::nullopt;
    out.resize(out.size() - toLeft);
    return out;
}

}  // namespace service
