/*
 * Joins the HTTP server to the score desk, the web pages and the game's files. The server hands
 * each request to its handler, which names the thread pool for it and works out the answer: posted
 * forms meet the flood guard first, then the path decides who replies. Exceptions from the desk
 * and the pages are logged and become a try-later answer. The owner binds first, so that the pages
 * learn their address, and then serves.
 */
#include "service/service_server.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "online/protocol/score_protocol.h"
#include "service/flood_guard.h"
#include "service/game_files.h"
#include "service/http_server.h"
#include "service/mailer.h"
#include "service/score_desk.h"
#include "service/web_pages.h"
#include "service/worker_pool.h"

namespace {

// How many requests may wait for each pool's threads, per thread, before the next
// is told to try later.
constexpr std::size_t WaitingPerThread = 32;

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Goes to the service's own error output; the client gets a general answer without these details.
void logProblem(const char* where, const std::exception& problem) {
    std::fprintf(stderr, "frosto_service: %s: %s\n", where, problem.what());
}

WebResponse plainText(int status, std::string text) {
    return {status, "text/plain; charset=utf-8", std::move(text), {}};
}

// The game reads a number, not a sentence, so even refusals on its path carry a status number as
// the body.
WebResponse gameReply(int status, int gameStatus) {
    return {status, "text/plain", std::to_string(gameStatus), {}};
}

// Splits "a=1; b=2" at the semicolons and drops the spaces before each name. Pieces without an
// equals sign are skipped, and when a name comes twice the first value stays, because emplace does
// not overwrite.
std::map<std::string, std::string> cookiesOf(const std::string& header) {
    std::map<std::string, std::string> cookies;
    std::size_t start = 0;
    while (start < header.size()) {
        std::size_t end = header.find(';', start);
        if (end == std::string::npos) end = header.size();
        std::string pair = header.substr(start, end - start);
        pair.erase(0, pair.find_first_not_of(' '));
        const std::size_t equals = pair.find('=');
        if (equals != std::string::npos) cookies.emplace(pair.substr(0, equals), pair.substr(equals + 1));
        start = end + 1;
    }
    return cookies;
}

// "a=1&b=x+y" into the fields, each name and value decoded.
void addFields(std::string_view text, std::multimap<std::string, std::string>& fields) {
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t equals = pair.find('=');
        // A name without an equals sign gets an empty value. Repeated names are all kept, as the
        // map is a multimap.
        fields.emplace(percentDecoded(pair.substr(0, equals), true),
                       equals == std::string_view::npos ? "" : percentDecoded(pair.substr(equals + 1), true));
    }
}

// HEAD is passed on as GET, so the pages need not know of it. Fields from the query and from a
// posted form end up in the same map, where a page cannot tell them apart; a body of another
// content type adds no fields.
WebRequest webRequest(const HttpRequest& request) {
    WebRequest web;
    web.method = request.method == "HEAD" ? "GET" : request.method;
    web.path = request.path;
    addFields(request.query, web.fields);
    if (request.method == "POST" &&
        request.header("Content-Type").starts_with("application/x-www-form-urlencoded"))
        addFields(request.body, web.fields);
    web.cookies = cookiesOf(request.header("Cookie"));
    web.origin = request.header("Origin");
    web.client = request.client;
    return web;
}

bool isPagePath(const std::string& path) {
    return std::find(std::begin(WebPagePaths), std::end(WebPagePaths), path) != std::end(WebPagePaths);
}

HttpLimits limitsOf(const ServiceSettings& settings) {
    HttpLimits limits;
    limits.idle = settings.idleTimeout;
    limits.request = settings.requestTimeout;
    limits.connections = settings.connections;
    limits.connectionsPerClient = settings.connectionsPerClient;
    limits.proxies = settings.proxies;
    return limits;
}

}  // namespace

// The routes: the game's form, the pages, and the flood guard in front of every form.
struct ServiceServer::Parts final : HttpHandler {
    // Members are built in the order they are declared, not as listed here, so a new one must be
    // declared after what it uses. The server receives this object before the pools exist and must
    // therefore take no requests until construction is done. With 4 threads, each pool gets a
    // queue of 4 * 32 = 128.
    Parts(const ServiceSettings& settings, Storage& storage, const PasswordHasher& hasher,
          const Competition& competition)
        : settings(settings),
          desk(storage, hasher, settings, competition),
          mailer(makeSmtpMailer(settings.smtpUrl, settings.mailFrom)),
          pages(storage, hasher, settings, competition, mailer.get()),
          floodGuard(settings.formsPerMinute),
          game(settings.gameFiles, gameProblem),
          http(limitsOf(settings), *this),
          forms(settings.threads, settings.threads * WaitingPerThread),
          reads(settings.threads, settings.threads * WaitingPerThread) {}

    // A form costs a password hash: forms have threads of their own, so that
    // a flood of them leaves the pages readable.
    WorkerPool& poolFor(const HttpRequest& request) override {
        return request.method == "POST" ? forms : reads;
    }

    WebResponse answer(const HttpRequest& request) override {
        // Asked before the path is looked at, so a POST to an unknown page counts against the
        // client too.
        if (request.method == "POST" && !floodGuard.allow(request.client)) {
            WebResponse slowed =
                request.path == ScoreFormPath
                    ? gameReply(429, StatusTryLater)
                    : plainText(429, "För många försök på kort tid. Vänta en stund och försök igen.");
            slowed.headers.emplace_back("Retry-After", "60");
            return slowed;
        }
        if (request.path == ScoreFormPath) {
            // Opening the form's path in a browser lands here, since that is a GET.
            if (request.method != "POST") return gameReply(404, StatusNotUnderstood);
            return scoreForm(request);
        }
        // Must come before the page test, which would answer 404 for a path that is not in the
        // list of pages.
        if (GameFiles::covers(request.path)) {
            if (request.method != "GET" && request.method != "HEAD")
                return plainText(405, "Sidan tar inga formulär.");
            return game.answer(request.path, request.header("Accept-Encoding"));
        }
        const bool known = request.method == "GET" || request.method == "HEAD" || request.method == "POST";
        if (!known || !isPagePath(request.path)) return plainText(404, "Sidan finns inte.");
        return page(request);
    }

    // An oversized form would fail again if sent unchanged, so the game is told that it was not
    // understood; other refusals pass with time and ask it to try later.
    WebResponse refusal(const HttpRequest& request, int status) override {
        if (request.path == ScoreFormPath)
            return gameReply(status, status == 413 ? StatusNotUnderstood : StatusTryLater);
        if (status == 413) return plainText(status, "Formuläret är för stort.");
        return plainText(status, "Sidan kan inte visas just nu. Försök igen om en stund.");
    }

    WebResponse scoreForm(const HttpRequest& request) {
        try {
            const ScoreReply reply = desk.receive(request.body, request.client, secondsNow());
            return {reply.httpStatus, "text/plain", reply.body, {}};
        } catch (const std::exception& problem) {
            // A storage failure, for example, ends here: the game gets 503 and may send the form
            // again, instead of taking the score as refused.
            logProblem("a score form", problem);
            return gameReply(503, StatusTryLater);
        }
    }

    WebResponse page(const HttpRequest& request) {
        try {
            WebResponse answer = pages.answer(webRequest(request), secondsNow());
            answer.headers.emplace_back("X-Frame-Options", "DENY");
            // Pages may load things from the service's own origin alone. Inline styles are
            // allowed, inline scripts are not, so a script has to be a file of its own.
            answer.headers.emplace_back("Content-Security-Policy",
                                        "default-src 'self'; style-src 'unsafe-inline'");
            return answer;
        } catch (const std::exception& problem) {
            logProblem(request.path.c_str(), problem);
            return refusal(request, 503);
        }
    }

    // A reference, as are the storage, hasher and competition passed in: the caller's settings
    // must outlive the server.
    const ServiceSettings& settings;
    ScoreDesk desk;
    // Declared before the pages, which hold a plain pointer to it, so that it is built before them
    // and destroyed after them.
    std::unique_ptr<Mailer> mailer;
    WebPages pages;
    FloodGuard floodGuard;
    // Has to stand before the game files, whose constructor is given this string for its problem
    // text.
    std::string gameProblem;
    GameFiles game;
    HttpServer http;
    // After the server: the pools finish their work while the server still takes the answers.
    WorkerPool forms;
    WorkerPool reads;
};

ServiceServer::ServiceServer(const ServiceSettings& settings, Storage& storage, const PasswordHasher& hasher,
                             const Competition& competition)
    : parts_(std::make_unique<Parts>(settings, storage, hasher, competition)) {
    // Missing game files do not stop the service: the problem is printed, and the pages and score
    // forms still work.
    if (!parts_->gameProblem.empty())
        std::fprintf(stderr, "frosto_service: no game at %s: %s\n", GamePath, parts_->gameProblem.c_str());
}

// Defined here because the unique_ptr needs the complete Parts to destroy it.
ServiceServer::~ServiceServer() = default;

int ServiceServer::bind() {
    Parts& p = *parts_;
    const int port = p.http.bind(p.settings.listenHost, p.settings.listenPort);
    // The pages are given the port that was really bound, which can differ from the setting when
    // that asks for any free one. After a failed bind they are told nothing, and the caller sees a
    // result that is not positive.
    if (port > 0) p.pages.listeningOn(p.settings.listenHost, port);
    return port;
}

bool ServiceServer::serve() {
    parts_->http.serve();
    return true;
}

void ServiceServer::stop() {
    parts_->http.stop();
}
