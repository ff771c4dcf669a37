// The rules that keep the house: the game core reaches the system only through
// platform/platform.h, its folders form layers that include only downward, each
// platform backend keeps to its own folder and the platform's shared parts, no
// tool includes a backend, the service shares only the protocol and the game's
// rules, the service's rooms keep to theirs, protocol/ lies beneath everything, and
// the test harness stays out of the platform.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace seam {

struct Finding {
    std::string file;  // relative to the checked root, with '/' separators
    int line = 0;
    std::string message;
};

// Checks every C++ file under root/{app,graphics,world,online,platform,tools,service,protocol}
// (the service's own tests aside).
// Findings come sorted by file and line.
std::vector<Finding> checkTree(const std::filesystem::path& root);

// "file:line: message", the way a compiler names a place.
std::string describe(const Finding& finding);

}  // namespace seam
