// The service's pages as a visitor's browser reaches them, with whatever it puts
// in the query, the cookies and a posted form: the whole service in this process
// on a database of its own, each request sound HTTP to one of the routes, each
// answered with a page or a refusal, never an error of the service.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>

#include "fuzz/loopback_exchange.h"
#include "service/operating/operator_commands.h"
#include "service/operating/service_assembly.h"
#include "service/site/route_table.h"
#include "service/storage/storage.h"

using namespace service;

namespace {

[[noreturn]] void fail(const char* why, const std::string& answer) {
    std::fprintf(stderr, "fuzz_page_routes: %s\n%s\n", why, answer.substr(0, 400).c_str());
    std::abort();
}

// The service for the whole run, on its own thread, never stopped.
struct RunningService {
    RunningService() {
        const auto folder =
            std::filesystem::temp_directory_path() / ("fuzz_page_routes-" + std::to_string(::getpid()));
        std::filesystem::remove_all(folder);
        std::filesystem::create_directory(folder);
        runningFolder = folder.string();
        databasePath = (folder / "service.sqlite").string();
        const auto lookup = [this](const char* name) -> const char* {
            const std::string_view asked = name;
            if (asked == "FROSTO_SERVICE_DATABASE") return databasePath.c_str();
            if (asked == "FROSTO_SERVICE_LISTEN") return "127.0.0.1:0";
            if (asked == "FROSTO_PASSWORD_PASSES") return "1";
            if (asked == "FROSTO_PASSWORD_MEMORY_KIB") return "8";
            if (asked == "FROSTO_SERVICE_RATE") return "1000000";
            if (asked == "FROSTO_SERVICE_READ_RATE") return "100000000";
            if (asked == "FROSTO_SERVICE_ACCESS_LOG") return "none";
            if (asked == "FROSTO_UNVERIFIED_SCORES") return "yes";
            return nullptr;
        };
        std::string problem;
        settings = *readServiceSettings(lookup, problem);
        storage = openStorage(databasePath);
        competition = std::make_unique<Competition>(competitionStartDay(settings, *storage), 0);
        hasher = std::make_unique<PasswordHasher>(settings.hashCost);
        assembly = std::make_unique<ServiceAssembly>(settings, *storage, *hasher, *competition);
        port = assembly->bind();
        if (port <= 0) fail("the service cannot listen", "");
        std::thread([this] { assembly->serve(); }).detach();
        // The database and its journals go as the run ends.
        std::atexit([] { std::filesystem::remove_all(runningFolder); });
    }

    static inline std::string runningFolder;
    std::string databasePath;
    ServiceSettings settings;
    std::unique_ptr<Storage> storage;
    std::unique_ptr<Competition> competition;
    std::unique_ptr<PasswordHasher> hasher;
    std::unique_ptr<ServiceAssembly> assembly;
    int port = 0;
};

RunningService& runningService() {
    static auto* running = new RunningService;
    return *running;
}

std::string sendAndReceive(int port, const std::string& bytes) {
    const LoopbackExchange exchange = exchangeOnLoopback(port, bytes, 20000, false);
    if (exchange.end == ExchangeEnd::NoConnection) fail("the service takes no connection", "");
    if (exchange.end == ExchangeEnd::NoAnswer) fail("no answer within 20 s", bytes);
    return exchange.received;
}

// Bytes that may stand in a target, the rest percent-encoded, so that every input reaches the route.
std::string forTarget(std::string_view text) {
    std::string out;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte > 0x20 && byte < 0x7f && c != '#') {
            out.push_back(c);
        } else {
            char code[4];
            std::snprintf(code, sizeof code, "%%%02X", byte);
            out += code;
        }
    }
    return out;
}

// A header's value: no line ends, no NUL.
std::string forHeader(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c == '\r' || c == '\n' || c == '\0') c = '_';
    }
    return out;
}

// The input's next part, up to a line feed.
std::string_view nextPart(std::string_view& rest) {
    const std::size_t end = rest.find('\n');
    const std::string_view part = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    return part;
}

}  // namespace

// The input: a byte choosing the route (and whether to ask with the other method), then lines: what follows
// the route's path, the query, the cookies, and the posted body (the rest).
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const RunningService& service = runningService();
    const auto& all = routes();
    const Route& route = all[(data[0] & 0x7f) % all.size()];
    // The route's own method, or with the top bit the other one.
    const bool post = (std::string_view(route.method) == "POST") != ((data[0] & 0x80) != 0);
    std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::string_view below = nextPart(rest);
    const std::string_view query = nextPart(rest);
    const std::string_view cookies = nextPart(rest);
    const std::string body(rest);
    std::string target = route.path + forTarget(below);
    if (!query.empty()) target += "?" + forTarget(query);
    const std::string request =
        std::string(post ? "POST " : "GET ") + target +
        " HTTP/1.1\r\nHost: frosto\r\nConnection: close\r\nCookie: " + forHeader(cookies) +
        "\r\nOrigin: http://frosto\r\nContent-Type: application/x-www-form-urlencoded\r\n"
        "Content-Length: " +
        std::to_string(body.size()) + "\r\n\r\n" + body;
    const std::string answer = sendAndReceive(service.port, request);
    if (!answer.starts_with("HTTP/1.1 ")) fail("no answer", request);
    const int status = std::atoi(answer.c_str() + 9);
    // 500 is no answer of this service; 503 is one only when something broke inside.
    if (status >= 500) fail("the service failed", request + "\n---\n" + answer);
    return 0;
}
