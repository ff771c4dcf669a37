#include "service/http/access_log.h"

#include <chrono>
#include <cstdio>

namespace service {

namespace {

std::string escaped(const std::string& text) {
    if (text.empty()) return "-";
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\' || byte < 0x20 || byte >= 0x7f) {
            char code[8];
            std::snprintf(code, sizeof code, "\\x%02X", byte);
            out += code;
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string timeText(std::int64_t seconds) {
    static const char* const Months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::chrono::sys_seconds moment{std::chrono::seconds(seconds)};
    const auto day = std::chrono::floor<std::chrono::days>(moment);
    const std::chrono::year_month_day date{day};
    const std::chrono::hh_mm_ss clock{moment - day};
    char text[40];
    std::snprintf(text, sizeof text, "%02u/%s/%04d:%02d:%02d:%02d +0000", static_cast<unsigned>(date.day()),
                  Months[static_cast<unsigned>(date.month()) - 1], static_cast<int>(date.year()),
                  static_cast<int>(clock.hours().count()), static_cast<int>(clock.minutes().count()),
                  static_cast<int>(clock.seconds().count()));
    return text;
}

}  // namespace

std::string accessLogLine(const HttpRequest& request, int status, std::size_t bodyBytes,
                          std::int64_t secondsSince1970) {
    // The query stays out: it may carry a mailed link's token or a visitor's address.
    const std::string path = request.target.substr(0, request.target.find('?'));
    const std::string requestLine =
        request.method.empty() ? "-" : escaped(request.method + " " + path + " " + request.version);
    return escaped(request.client) + " - - [" + timeText(secondsSince1970) + "] \"" + requestLine + "\" " +
           std::to_string(status) + " " + (bodyBytes == 0 ? "-" : std::to_string(bodyBytes)) + " \"" +
           escaped(request.header("Referer")) + "\" \"" + escaped(request.header("User-Agent")) + "\"\n";
}

}  // namespace service
