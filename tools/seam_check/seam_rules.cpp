/*
 * Walks the source folders under a root, scans each .h and .cpp file for its includes and names,
 * and turns every breach of the include rules into a finding. The tables at the top hold the rules
 * as path prefixes and header names, each with the words that explain it, so a rule usually
 * changes there and not in the code. TreeCheck::run finds the files, checkFile picks the checks by
 * a file's first folder, and those checks hand their complaints to report. The current file's
 * relative path is shared state: it must be set before a check runs. checkTree and describe are
 * the way in from outside.
 */
#include "tools/seam_check/seam_rules.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "tools/seam_check/source_scan.h"

namespace seam {

namespace fs = std::filesystem;

namespace {

// The core's folders, lowest first. A folder includes its own headers and those
// of the layers below; the actors live in world/actors/, one layer with the world.
const std::map<std::string, int> CoreLayers = {
    {"graphics", 1},
    {"world", 2},
    {"online", 3},
    {"app", 4},
};
// Compared as a whole path, so no other header of platform/ passes in its place; it also opens the
// list that layersUpTo builds.
constexpr const char* SeamHeader = "platform/platform.h";

// Parts of platform/ that every backend may use; any other folder of platform/
// is a backend of its own.
const std::set<std::string> SharedPlatformFolders = {"http", "formats", "compression"};

// What the service shares with the game: the protocol, and the rules it plays
// replays with.
const std::vector<std::string> ServiceSharedFolders = {"service/", "protocol/", "world/", "graphics/"};
// A prefix of the including file's path: files under it skip both the service check and the room
// check.
constexpr const char* ServiceTests = "service/tests/";
// What every layer of the game, its backends and the service share: the formats
// that leave the program (the score form, the fingerprint and the replay's hash).
constexpr const char* SharedProtocol = "protocol/";
// Only worded into a message; isTestHarness recognises the harness by the include itself.
constexpr const char* TestKit = "tests/support/";

// The service's rooms that include only the rooms named, and why.
struct Room {
    // Matched as a prefix of the including file's path. The closing slash matters: without it
    // "service/http" would also take in a sibling such as "service/http_extra/".
    std::string folder;
    // Prefixes of the included path. The room's own folder must be listed too, or its files could
    // not include each other.
    std::vector<std::string> includes;  // folders, or single headers
    std::string why;
};
// A file in none of these folders is open and meets only the other rules. For example,
// service/http/a.cpp including "service/storage/b.h" matches none of its three prefixes and is
// reported, while "protocol/b.h" passes.
const std::vector<Room> ClosedRooms = {
    {"protocol/", {"protocol/"}, "protocol/ lies beneath every layer and includes only itself"},
    {"service/basics/", {"service/basics/"}, "service/basics/ lies beneath every room of the service"},
    {"service/http/",
     {"service/http/", "service/basics/", "protocol/"},
     "the HTTP layer knows no page, no storage and no setting: it includes only service/http/, "
     "service/basics/ and protocol/"},
    {"service/storage/",
     {"service/storage/", "service/basics/", "service/members/member_rules.h"},
     "the storage serves no request: it includes only service/storage/, service/basics/ and the "
     "members' rules"},
};

// The service's parts that only the rooms named may include, and why.
struct Private {
    // Prefixes of the included path, whereas Room::folder is matched against the including file.
    std::vector<std::string> headers;  // folders, or single headers
    // Prefixes of the including file's path; the part's own folder has to be among them for its
    // files to see each other.
    std::vector<std::string> includedFrom;
    std::string why;
};
// The storage entry names single headers, so the rest of service/storage/ stays open to rooms that
// are not closed. The page entry leaves out service/main.cpp, which therefore reaches the pages
// only by way of service/operating/.
const std::vector<Private> PrivateParts = {
    {{"service/storage/sql_connection.h", "service/storage/sql_pool.h", "service/storage/sqlite_connection.h",
      "service/storage/postgres_connection.h", "service/storage/schema.h"},
     {"service/storage/"},
     "the SQL stays inside service/storage/: the other rooms use its subjects"},
    {{"service/site/"},
     {"service/site/", "service/operating/"},
     "only the router and the assembly know the pages"},
    {{"service/operating/"},
     {"service/operating/", "service/main.cpp"},
     "the assembly, the router and the operator's commands are for service/main.cpp alone"},
};
// What every room may read, though it lives among the operator's parts.
constexpr const char* ServiceSettingsHeader = "service/operating/service_settings.h";

// An empty list matches nothing. A full header name works as a prefix of itself, which lets the
// tables mix folders and single headers.
bool startsWithAny(const std::string& path, const std::vector<std::string>& prefixes) {
    return std::any_of(prefixes.begin(), prefixes.end(),
                       [&](const std::string& prefix) { return path.starts_with(prefix); });
}

// clang-format off
const std::set<std::string> StandardHeaders = {
    "algorithm", "any", "array", "atomic", "barrier", "bit", "bitset", "cassert", "cctype", "cerrno", "cfenv",
    "cfloat", "charconv", "chrono", "cinttypes", "climits", "clocale", "cmath", "codecvt", "compare",
    "complex", "concepts", "condition_variable", "coroutine", "csetjmp", "csignal", "cstdarg", "cstddef",
    "cstdint", "cstdio", "cstdlib", "cstring", "ctime", "cuchar", "cwchar", "cwctype", "deque", "exception",
    "execution", "filesystem", "format", "forward_list", "fstream", "functional", "future",
    "initializer_list", "iomanip", "ios", "iosfwd", "iostream", "istream", "iterator", "latch", "limits",
    "list", "locale", "map", "memory", "memory_resource", "mutex", "new", "numbers", "numeric", "optional",
    "ostream", "queue", "random", "ranges", "ratio", "regex", "scoped_allocator", "semaphore", "set",
    "shared_mutex", "source_location", "span", "sstream", "stack", "stdexcept", "stop_token", "streambuf",
    "string", "string_view", "syncstream", "system_error", "thread", "tuple", "type_traits", "typeindex",
    "typeinfo", "unordered_map", "unordered_set", "utility", "valarray", "variant", "vector", "version",
};
// clang-format on

// Standard headers whose point is a system service, with the seam service to use.
const std::map<std::string, std::string> SystemHeaders = {
    {"chrono", "the clocks are platform::milliseconds and platform::calendarSeconds"},
    {"filesystem", "files are read through platform::readFile"},
    {"fstream", "files are read through platform::readFile"},
    {"iostream", "a line for a debugger goes through platform::debugText"},
    {"syncstream", "a line for a debugger goes through platform::debugText"},
    {"csignal", "the program ends through platform::postQuit"},
};

// Names of the standard library that reach the system from headers the core
// may include; the C library's calls are stopped by platform/forbidden_calls.h.
const std::map<std::string, std::string> SystemNames = {
    {"sleep_for", "waiting is platform::sleepMilliseconds"},
    {"sleep_until", "waiting is platform::sleepMilliseconds"},
    {"steady_clock", "the clock is platform::milliseconds"},
    {"system_clock", "the calendar clock is platform::calendarSeconds"},
    {"high_resolution_clock", "the clock is platform::milliseconds"},
    {"random_device", "the game's random numbers are seeded from platform::milliseconds"},
};

// The extension must match exactly, so a file ending in .hpp or .cc is not scanned.
bool isSource(const fs::path& path) {
    const auto extension = path.extension();
    return extension == ".h" || extension == ".cpp";
}

// "world/actors/player.h" gives "world"; a path without a slash gives an empty string, which is no
// layer, so the core check reports such an include.
std::string firstFolder(const std::string& path) {
    const auto slash = path.find('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// The folder below platform/ that a path lies in ("" for platform/'s own files).
std::string platformPart(const std::string& path) {
    // The prefix is cut off by length without being compared, so callers must first know that the
    // path starts with "platform/". "platform/http/a.h" gives "http" and "platform/platform.h"
    // gives "".
    const std::string rest = path.substr(std::string("platform/").size());
    return firstFolder(rest);
}

// The folder test comes first because platformPart relies on it.
bool isBackendPath(const std::string& path) {
    if (firstFolder(path) != "platform") return false;
    const std::string part = platformPart(path);
    return !part.empty() && !SharedPlatformFolders.contains(part);
}

// The two forms are told apart because the libraries are expected in angle brackets and the
// project's own test support in quotes.
bool isTestHarness(const Include& include) {
    if (include.angled) return include.path.starts_with("gtest/") || include.path.starts_with("gmock/");
    return firstFolder(include.path) == "tests";
}

// The outer loop goes by level because the map is ordered by folder name, which would put app/
// first. Layer 2 gives "platform/platform.h, graphics/, world/".
std::string layersUpTo(int layer) {
    std::string text = SeamHeader;
    for (int level = 1; level <= layer; ++level) {
        for (const auto& [folder, folderLayer] : CoreLayers)
            if (folderLayer == level) text += ", " + folder + "/";
    }
    return text;
}

// Serves one run over one tree: findings pile up in the object, so a second run would list them
// twice.
class TreeCheck {
public:
    explicit TreeCheck(fs::path root) : root_(std::move(root)) {}

    std::vector<Finding> run() {
        // A folder added here also needs its own branch in checkFile or an entry in CoreLayers.
        for (const char* folder :
             {"app", "graphics", "world", "online", "platform", "tools", "service", "protocol"}) {
            const fs::path top = root_ / folder;
            // A tree may lack some of the folders; the directory iterator would throw on a missing
            // one.
            if (!fs::is_directory(top)) continue;
            for (const auto& entry : fs::recursive_directory_iterator(top)) {
                if (entry.is_regular_file() && isSource(entry.path())) checkFile(entry.path());
            }
        }
        // Directory order is unspecified, and a core file's names are checked after all its
        // includes, so neither files nor lines arrive in order. Findings on the same line may come
        // out in either order.
        std::sort(findings_.begin(), findings_.end(), [](const Finding& a, const Finding& b) {
            return a.file != b.file ? a.file < b.file : a.line < b.line;
        });
        return findings_;
    }

private:
    void checkFile(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        const SourceScan scan = scanSource(text);
        // The forward slashes of generic_string are what the prefixes in the tables are written
        // with, whatever the platform's own separator.
        file_ = fs::relative(path, root_).generic_string();
        const std::string folder = firstFolder(file_);
        if (folder == "platform") {
            for (const auto& include : scan.includes) checkPlatformInclude(include);
            return;
        }
        if (folder == "tools") {
            for (const auto& include : scan.includes) checkToolInclude(include);
            return;
        }
        if (folder == "service") {
            if (file_.starts_with(ServiceTests)) return;
            for (const auto& include : scan.includes) checkServiceInclude(include);
            // Both checks run over the same includes, so one line can earn a finding from each
            // rule it breaks.
            for (const auto& include : scan.includes) checkRoomInclude(include);
            return;
        }
        if (folder == "protocol") {
            for (const auto& include : scan.includes) checkRoomInclude(include);
            return;
        }
        // Only app, graphics, world and online get this far. The at() call throws for a folder
        // without a layer instead of letting it pass unchecked.
        const int layer = CoreLayers.at(folder);
        for (const auto& include : scan.includes) checkCoreInclude(include, folder, layer);
        // Names are looked up for core files alone; the branches above have already returned for
        // the rest.
        for (const auto& name : scan.names) {
            const auto found = SystemNames.find(name.text);
            if (found != SystemNames.end())
                report(name.line, "uses " + name.text + ", past the seam: " + found->second);
        }
    }

    void checkCoreInclude(const Include& include, const std::string& folder, int layer) {
        if (include.angled) {
            // Looked up before StandardHeaders because these headers are in that list as well:
            // asked the other way round, <chrono> would pass.
            const auto system = SystemHeaders.find(include.path);
            if (system != SystemHeaders.end()) {
                report(include.line, "includes <" + include.path + ">, past the seam: " + system->second);
            } else if (!StandardHeaders.contains(include.path)) {
                report(include.line, "includes <" + include.path +
                                         ">, which is not the C++ standard library: the core reaches the "
                                         "system only through " +
                                         SeamHeader);
            }
            return;
        }
        // Has to come before the platform test below, which would otherwise report the seam header
        // itself.
        if (include.path == SeamHeader || include.path.starts_with(SharedProtocol)) return;
        const std::string target = firstFolder(include.path);
        const std::string quoted = "\"" + include.path + "\"";
        if (target == "platform") {
            report(include.line,
                   "includes " + quoted + ": the core reaches the system only through " + SeamHeader);
            return;
        }
        const auto targetLayer = CoreLayers.find(target);
        // A file's own layer passes, since only a higher number is refused: world/ (2) may include
        // graphics/ (1) and world/, but graphics/ including world/ compares 2 with 1 and is
        // reported.
        if (targetLayer == CoreLayers.end()) {
            report(include.line, "includes " + quoted + ", which is no header of the core");
        } else if (targetLayer->second > layer) {
            report(include.line,
                   "includes " + quoted + " upward: " + folder + "/ may include only " + layersUpTo(layer));
        }
    }

    // A build-time program reads what the game ships, never through a backend.
    void checkToolInclude(const Include& include) {
        // Headers directly in platform/ and those in its shared folders pass, as do all angled
        // includes.
        if (!include.angled && isBackendPath(include.path))
            report(include.line, "includes \"" + include.path +
                                     "\": a tool includes no backend; what it shares with one lives in "
                                     "platform/formats/");
    }

    void checkServiceInclude(const Include& include) {
        // System and library headers are no concern of this rule, which covers only what is shared
        // with the game.
        if (include.angled) return;
        for (const auto& folder : ServiceSharedFolders)
            if (include.path.starts_with(folder)) return;
        report(include.line, "includes \"" + include.path +
                                 "\": the service shares with the game only protocol/, world/ and graphics/");
    }

    // The rooms of the service and protocol/ beneath everything: a closed room includes
    // only the rooms it names, and a private part is included only from its own.
    void checkRoomInclude(const Include& include) {
        if (include.angled) {
            // Of the files that reach this check, only those of protocol/ are held to the standard
            // list. SystemHeaders is not consulted, so that list's seam advice does not apply
            // here.
            if (file_.starts_with(SharedProtocol) && !StandardHeaders.contains(include.path))
                report(include.line, "includes <" + include.path +
                                         ">: protocol/ lies beneath every layer and includes only the C++ "
                                         "standard library");
            return;
        }
        const std::string quoted = "\"" + include.path + "\"";
        // The loop does not stop at a finding, and the private parts are still tried afterwards:
        // service/http/ including a page from service/site/ is reported twice, once for each
        // reason.
        for (const Room& room : ClosedRooms) {
            if (file_.starts_with(room.folder) && !startsWithAny(include.path, room.includes))
                report(include.line, "includes " + quoted + ": " + room.why);
        }
        // Stands between the two loops on purpose of order: it lifts only the privacy of
        // service/operating/, so a closed room that does not list this header is still reported.
        if (include.path == ServiceSettingsHeader) return;
        for (const Private& part : PrivateParts) {
            if (startsWithAny(include.path, part.headers) && !startsWithAny(file_, part.includedFrom))
                report(include.line, "includes " + quoted + ": " + part.why);
        }
    }

    // platform.h and the shared parts include only the standard library and each
    // other; a backend adds its own folder and any system header. The test
    // harness lives in tests/support/, never in the platform.
    void checkPlatformInclude(const Include& include) {
        const std::string part = platformPart(file_);
        const bool isBackend = !part.empty() && !SharedPlatformFolders.contains(part);
        // Asked before the angled branch, which returns without complaint for a backend and would
        // let <gtest/gtest.h> through.
        if (isTestHarness(include)) {
            const std::string named = include.angled ? "<" + include.path + ">" : "\"" + include.path + "\"";
            report(include.line,
                   "includes " + named + ": the test harness lives in " + TestKit + ", not in the platform");
            return;
        }
        if (include.angled) {
            if (file_ == SeamHeader && !StandardHeaders.contains(include.path))
                report(include.line, "includes <" + include.path + ">: " + SeamHeader +
                                         " declares the seam in the C++ standard library alone");
            return;
        }
        const std::string quoted = "\"" + include.path + "\"";
        if (include.path.starts_with(SharedProtocol)) return;
        if (firstFolder(include.path) != "platform") {
            report(include.line, "includes " + quoted + ": the platform does not include the game core");
            return;
        }
        const std::string targetPart = platformPart(include.path);
        // Passes a header directly in platform/, one in a shared folder, or one in the file's own
        // folder. A file in platform/one/ including "platform/two/a.h" meets none of the three.
        if (targetPart.empty() || SharedPlatformFolders.contains(targetPart) || targetPart == part) return;
        report(include.line,
               "includes " + quoted +
                   (isBackend ? ": a backend includes only its own folder and the platform's shared parts"
                              : ": the platform's shared parts include no backend"));
    }

    // Files the message under the current file_, so it is of use only while checkFile is at work.
    void report(int line, std::string message) { findings_.push_back({file_, line, std::move(message)}); }

    fs::path root_;
    // Set anew by checkFile for each file, relative to root_, and read by the checks and by
    // report.
    std::string file_;
    std::vector<Finding> findings_;
};

}  // namespace

std::vector<Finding> checkTree(const fs::path& root) {
    return TreeCheck(root).run();
}

std::string describe(const Finding& finding) {
    return finding.file + ":" + std::to_string(finding.line) + ": " + finding.message;
}

}  // namespace seam
