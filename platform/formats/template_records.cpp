/*
 * Cuts a text table into records and reads the numbers in them. splitTemplate walks the bytes line
 * by line, applies the size limits and skips comments and blank lines; splitLine then sorts the
 * rest of each line into words and at most one quoted text. The first broken rule ends the walk
 * with its line number in the error, and the records read before it stay in the vector.
 */
#include "platform/formats/template_records.h"

#include <string_view>

#include "platform/formats/text_encoding.h"

namespace formats {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

bool fail(std::string& error, int line, const char* what) {
    error = "line " + std::to_string(line) + ": " + what;
    return false;
}

// Scans once from left to right, each turn taking a blank, a quoted text or a word, so the text
// may stand anywhere among the words.
bool splitLine(std::string_view line, int number, TemplateRecord& record, std::string& error) {
    record.line = number;
    for (std::size_t at = 0; at < line.size();) {
        if (isBlank(line[at])) {
            ++at;
        } else if (line[at] == '"') {
            if (record.hasText) return fail(error, number, "more than one text");
            const std::size_t end = line.find('"', at + 1);
            if (end == std::string_view::npos) return fail(error, number, "text without its closing quote");
            const std::string_view text = line.substr(at + 1, end - at - 1);
            // Tested before the conversion, which would otherwise put "?" for what it cannot carry
            // and hide the bad text.
            if (!fitsWindows1252(text))
                return fail(error, number, "text is not UTF-8 that Windows-1252 can hold");
            record.hasText = true;
            record.text = windows1252FromUtf8(text);
            at = end + 1;
        } else {
            // A quote ends a word just as a blank does: item 5"Ny" gives the words item and 5 and
            // the text Ny.
            std::size_t end = at;
            while (end < line.size() && !isBlank(line[end]) && line[end] != '"') ++end;
            if (record.words.size() == MaxTemplateWords) return fail(error, number, "too many words");
            record.words.emplace_back(line.substr(at, end - at));
            at = end;
        }
    }
    return true;
}

}  // namespace

bool splitTemplate(const std::uint8_t* data, std::size_t size, std::vector<TemplateRecord>& records,
                   std::string& error) {
    records.clear();
    if (size > MaxTemplateBytes) return fail(error, 0, "the table is too large");
    const std::string_view all(reinterpret_cast<const char*>(data), size);
    int number = 0;
    for (std::size_t start = 0; start < all.size();) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string_view line = all.substr(start, end - start);
        // Without a final newline, end is the table's size and start lands one beyond it, which
        // ends the loop.
        start = end + 1;
        ++number;
        // Tables with CR LF line ends read the same; the CR is dropped before the length is
        // measured.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.size() > MaxTemplateLine) return fail(error, number, "line too long");
        if (line.find('\0') != std::string_view::npos) return fail(error, number, "zero byte");
        // Only a '#' in the first column makes a comment; after a blank it is read as a word.
        if (line.empty() || line.front() == '#') continue;
        TemplateRecord record;
        if (!splitLine(line, number, record, error)) return false;
        if (record.words.empty() && !record.hasText) continue;
        if (record.words.empty()) return fail(error, number, "a text without a keyword");
        if (records.size() == MaxTemplateRecords) return fail(error, number, "too many records");
        records.push_back(std::move(record));
    }
    return true;
}

bool readNumber(const std::string& word, int low, int high, int& value) {
    // Six digits reach at most 999999, so the sum cannot overflow a long. Leading zeros count as
    // well: 000042 is read as 42, but a seventh digit is refused. On failure value keeps what it
    // had.
    if (word.empty() || word.size() > 6) return false;
    long result = 0;
    for (const char c : word) {
        if (c < '0' || c > '9') return false;
        result = result * 10 + (c - '0');
    }
    if (result < low || result > high) return false;
    value = static_cast<int>(result);
    return true;
}

}  // namespace formats
