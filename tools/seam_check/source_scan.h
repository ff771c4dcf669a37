// What the seam check needs to know of one C++ source: the headers it includes
// and the names it uses outside comments, strings and character literals.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace seam {

struct Include {
    int line = 0;
    std::string path;
    bool angled = false;  // <path> rather than "path"
};

struct Name {
    int line = 0;
    std::string text;
};

struct SourceScan {
    std::vector<Include> includes;
    std::vector<Name> names;
};

SourceScan scanSource(std::string_view text);

}  // namespace seam
