#include "service/http/access_log.h"

#include <chrono>
#include <cstdio>
#include <stdexcept>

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
    const std::string requestLine =
        request.method.empty() ? "-" : escaped(request.method + " " + request.target + " " + request.version);
    return escaped(request.client) + " - - [" + timeText(secondsSince1970) + "] \"" + requestLine + "\" " +
           std::to_string(status) + " " + (bodyBytes == 0 ? "-" : std::to_string(bodyBytes)) + " \"" +
           escaped(request.header("Referer")) + "\" \"" + escaped(request.header("User-Agent")) + "\"\n";
}

namespace {

std::FILE* openAccessLog(const std::string& setting) {
    if (setting == "none") return nullptr;
    if (setting == "-") return stdout;
    std::FILE* file = std::fopen(setting.c_str(), "a");
    if (!file) throw std::runtime_error("cannot append to the access log " + setting);
    return file;
}

}  // namespace

AccessLog::AccessLog(const std::string& setting) : file_(openAccessLog(setting)) {}

AccessLog::~AccessLog() {
    if (file_ && file_ != stdout) std::fclose(file_);
}

void AccessLog::write(const HttpRequest& request, int status, std::size_t bodyBytes,
                      std::int64_t secondsSince1970) {
    if (!file_) return;
    const std::string line = accessLogLine(request, status, bodyBytes, secondsSince1970);
    std::fwrite(line.data(), 1, line.size(), file_);
    std::fflush(file_);
}

}  // namespace service
