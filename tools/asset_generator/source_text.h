// The generator's readable sources: text files read line by line, with every
// complaint naming the file and the line it is about.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace assets {

// A fault in a source file; what() reads "file:line: message".
class SourceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct SourceLine {
    int number = 0;
    std::string text;
};

class SourceText {
public:
    // Reads the whole file; a missing or unreadable file is a SourceError.
    static SourceText read(const std::filesystem::path& path);

    [[noreturn]] void fail(int lineNumber, const std::string& message) const;
    [[noreturn]] void fail(const SourceLine& line, const std::string& message) const {
        fail(line.number, message);
    }

    // A whole number in [min, max], or a SourceError naming the line.
    int number(const SourceLine& line, const std::string& word, int min, int max) const;
    double decimal(const SourceLine& line, const std::string& word, double min, double max) const;

    std::string name;
    std::vector<SourceLine> lines;
};

// The words of a directive line, with a trailing "# comment" left out.
std::vector<std::string> wordsOf(const std::string& text);

// True for lines that carry nothing: blank, or a comment starting with '#'.
bool isBlankOrComment(const std::string& text);

}  // namespace assets
