/*
 * Loads a text file as numbered lines and turns single words into checked values. Readers pass the
 * line along with the word, so that number and decimal can name it when they refuse a value. All
 * complaints about a line end in fail, which throws and never returns, so the code after a check
 * can rely on the value.
 */
#include "tools/asset_generator/source_text.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace assets {

SourceText SourceText::read(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) throw SourceError(path.string() + ": cannot be read");
    SourceText source;
    source.name = path.string();
    std::string text;
    // Blank lines are counted and kept too, so the numbers match what an editor shows.
    for (int number = 1; std::getline(in, text); ++number) {
        // Windows line ends can leave a carriage return, which would otherwise stay in the text.
        if (!text.empty() && text.back() == '\r') text.pop_back();
        source.lines.push_back({number, text});
    }
    // getline stops the loop both at the end of the file and on a read error; only bad() tells
    // them apart.
    if (in.bad()) throw SourceError(path.string() + ": read error");
    return source;
}

void SourceText::fail(int lineNumber, const std::string& message) const {
    throw SourceError(name + ":" + std::to_string(lineNumber) + ": " + message);
}

int SourceText::number(const SourceLine& line, const std::string& word, int min, int max) const {
    int value = 0;
    // Parsing must reach the end of the word, so "12x" is refused. A number too large for int sets
    // the error and gets the same message.
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error != std::errc{} || end != word.data() + word.size())
        fail(line, "'" + word + "' is not a whole number");
    if (value < min || value > max) {
        fail(line, word + " is outside " + std::to_string(min) + " to " + std::to_string(max));
    }
    return value;
}

double SourceText::decimal(const SourceLine& line, const std::string& word, double min, double max) const {
    std::istringstream in(word);
    double value = 0;
    in >> value;
    // Reading "0.5s" stops before the s without reaching the end, so it is refused.
    if (!in || !in.eof()) fail(line, "'" + word + "' is not a number");
    if (value < min || value > max) {
        std::ostringstream range;
        range << word << " is outside " << min << " to " << max;
        fail(line, range.str());
    }
    return value;
}

std::vector<std::string> wordsOf(const std::string& text) {
    std::vector<std::string> words;
    std::istringstream in(text.substr(0, text.find('#')));
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

bool isBlankOrComment(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    return first == std::string::npos || text[first] == '#';
}

}  // namespace assets
