// The menu and dialog templates are small text tables: one record per line,
// blank-separated words, at most one text in double quotes (UTF-8, no quote
// inside), '#' at the start of a line for a comment. This splits the bytes of
// such a table into records, with every limit checked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace formats {

struct TemplateRecord {
    int line = 0;
    std::vector<std::string> words;  // the keyword first
    bool hasText = false;
    std::string text;  // Windows-1252, converted from the table's UTF-8
};

constexpr std::size_t MaxTemplateBytes = 16384;
constexpr std::size_t MaxTemplateLine = 200;
constexpr std::size_t MaxTemplateWords = 16;
constexpr std::size_t MaxTemplateRecords = 64;

// False with one line in `error` (naming the line) when the table breaks a rule
// or a limit, or holds a text that Windows-1252 cannot carry.
bool splitTemplate(const std::uint8_t* data, std::size_t size, std::vector<TemplateRecord>& records,
                   std::string& error);

// A whole decimal number from `low` to `high`, nothing else in the word.
bool readNumber(const std::string& word, int low, int high, int& value);

}  // namespace formats
