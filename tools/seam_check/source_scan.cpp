/*
 * Walks one source text character by character and collects its include directives and
 * identifiers, each with its line, while passing over comments, strings and character literals.
 * scanSource builds a Scanner for a single run; step looks at the character at at_ and hands over
 * to one helper, which moves at_ beyond what it has read. advance is the one place that counts
 * lines.
 */
#include "tools/seam_check/source_scan.h"

#include <cctype>

namespace seam {

namespace {

// The cast matters where char is signed: a byte above 127, as in UTF-8 text, would otherwise reach
// isalpha as a negative number, which is undefined.
bool startsName(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool continuesName(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}

    // Moves the result out, so a Scanner is good for one run.
    SourceScan run() {
        while (at_ < text_.size()) step();
        return std::move(scan_);
    }

private:
    // Gives '\0' past the end, so looking ahead needs no bounds check at the call.
    char peek(std::size_t ahead = 0) const { return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0'; }
    void advance() {
        if (text_[at_] == '\n') {
            ++line_;
            lineStart_ = true;
        }
        ++at_;
    }

    void step() {
        const char c = peek();
        if (c == '\n') {
            advance();
            return;
        }
        if (c == ' ' || c == '\t' || c == '\r') {
            ++at_;
            return;
        }
        // Blanks are skipped above without clearing lineStart_, so an indented # still counts as
        // the first thing on its line.
        const bool firstOnLine = lineStart_;
        lineStart_ = false;
        if (c == '/' && peek(1) == '/') return skipLineComment();
        if (c == '/' && peek(1) == '*') return skipBlockComment();
        if (c == '#' && firstOnLine) return directive();
        if (c == 'R' && peek(1) == '"') return skipRawString();
        if (c == '"' || c == '\'') return skipQuoted(c);
        if (startsName(c)) return name();
        ++at_;
    }

    void skipLineComment() {
        while (at_ < text_.size() && peek() != '\n') ++at_;
    }
    void skipBlockComment() {
        at_ += 2;
        while (at_ < text_.size() && !(peek() == '*' && peek(1) == '/')) advance();
        at_ += 2;
    }
    void skipQuoted(char quote) {
        ++at_;
        while (at_ < text_.size() && peek() != quote && peek() != '\n') {
            // An escape takes two characters, so \" does not end the string; the second goes
            // through advance because it may be a newline.
            if (peek() == '\\') ++at_;
            if (at_ < text_.size()) advance();
        }
        ++at_;
    }
    void skipRawString() {
        const std::size_t open = text_.find('(', at_);
        if (open == std::string_view::npos) {
            at_ = text_.size();
            return;
        }
        // Appended piece by piece: GCC 12 at -O3 takes ")" + std::string(...) for an overlapping copy.
        std::string close = ")";
        // In R"ab(x)ab" the delimiter is ab and the closing text becomes )ab", so a plain )"
        // inside the string does not end it.
        close.append(text_.substr(at_ + 2, open - at_ - 2)).append("\"");
        const std::size_t end = text_.find(close, open);
        const std::size_t stop = end == std::string_view::npos ? text_.size() : end + close.size();
        while (at_ < stop) advance();
    }
    void name() {
        const std::size_t start = at_;
        while (at_ < text_.size() && continuesName(peek())) ++at_;
        scan_.names.push_back({line_, std::string(text_.substr(start, at_ - start))});
    }

    // Only #include matters; the rest of a directive is read as ordinary text.
    void directive() {
        ++at_;
        while (peek() == ' ' || peek() == '\t') ++at_;
        if (text_.substr(at_, 7) != "include") return;
        at_ += 7;
        while (peek() == ' ' || peek() == '\t') ++at_;
        const char open = peek();
        if (open != '<' && open != '"') return;
        const char close = open == '<' ? '>' : '"';
        const std::size_t end = text_.find(close, at_ + 1);
        const std::size_t lineEnd = text_.find('\n', at_);
        // The closing mark must stand on the same line. On a last line without a newline lineEnd
        // is npos, the largest value, so the include still passes.
        if (end == std::string_view::npos || end > lineEnd) return;
        scan_.includes.push_back({line_, std::string(text_.substr(at_ + 1, end - at_ - 1)), open == '<'});
        // Going on behind the closing mark keeps the parts of the path out of the names.
        at_ = end + 1;
    }

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
    bool lineStart_ = true;
    SourceScan scan_;
};

}  // namespace

SourceScan scanSource(std::string_view text) {
    return Scanner(text).run();
}

}  // namespace seam
