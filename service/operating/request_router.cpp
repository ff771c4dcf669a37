#include "service/operating/request_router.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "protocol/score_protocol.h"
#include "service/http/web_request.h"
#include "service/site/page_compression.h"
#include "service/site/route_table.h"

namespace service {

namespace {

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::int64_t millisecondsNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void logProblem(const char* where, const std::exception& problem) {
    std::fprintf(stderr, "frosto_service: %s: %s\n", where, problem.what());
}

WebResponse plainText(int status, std::string text) {
    return {status, "text/plain; charset=utf-8", std::move(text), {}};
}

WebResponse gameReply(int status, int gameStatus) {
    return {status, "text/plain", std::to_string(gameStatus), {}};
}

bool answeredBy(const Route* route, Answerer answerer) {
    return route && route->by == answerer;
}

bool isHealthCheck(const Route* route) {
    return answeredBy(route, Answerer::Health) || answeredBy(route, Answerer::Liveness);
}

// A route's name for the metrics: a few fixed names, whatever paths are asked for.
// The browser game's files are counted with the paths no route has.
const char* metricsName(const Route* route) {
    if (answeredBy(route, Answerer::ScoreForm)) return "form";
    if (answeredBy(route, Answerer::SeedTicket)) return "ticket";
    if (isHealthCheck(route)) return "health";
    if (answeredBy(route, Answerer::Page)) return "page";
    return "other";
}

// What comes with a page: the style sheet, the pictures, the icon, the game's files but its page.
bool isStaticFile(const Route* route, const std::string& path) {
    return (route && route->page == &WebPages::builtInFile) || path == FaviconPath ||
           (answeredBy(route, Answerer::GameFiles) && path != GamePath && path.starts_with(GamePath));
}

}  // namespace

// The answer to the game's form or to a page when the service cannot answer it now
// (503), or when the request could not be read (400, 413, 431, 505).
WebResponse RequestRouter::refused(const HttpRequest& request, int status) const {
    const bool unreadable = status != 503;
    if (answeredBy(routeOf(request.path), Answerer::ScoreForm))
        return gameReply(status, unreadable ? StatusNotUnderstood : StatusTryLater);
    return answerers_.pages.statusPage(status);
}

WorkerPool& RequestRouter::poolFor(const HttpRequest& request) {
    return request.method == "POST" ? pools_.forms : pools_.pages;
}

WebResponse RequestRouter::answer(const HttpRequest& request) {
    return secured(route(request));
}

WebResponse RequestRouter::refusal(const HttpRequest& request, int status) {
    return secured(refused(request, status));
}

WebResponse RequestRouter::secured(WebResponse response) const {
    response.headers.emplace_back("X-Content-Type-Options", "nosniff");
    // No address of a page (a link's token, a member's page) goes on to another site.
    response.headers.emplace_back("Referrer-Policy", "no-referrer");
    if (settings_.behindTls) response.headers.emplace_back("Strict-Transport-Security", "max-age=31536000");
    const auto has = [&](std::string_view name) {
        return std::any_of(response.headers.begin(), response.headers.end(),
                           [&](const auto& header) { return header.first == name; });
    };
    // The game's page says for itself what it runs.
    const bool page = response.contentType.starts_with("text/html");
    if (page && !has("Cache-Control")) response.headers.emplace_back("Cache-Control", "no-cache");
    if (page && !has("Content-Security-Policy")) {
        response.headers.emplace_back("X-Frame-Options", "DENY");
        response.headers.emplace_back("Content-Security-Policy", "default-src 'self'");
    }
    return response;
}

void RequestRouter::answered(const HttpRequest& request, int status, std::size_t bodyBytes,
                             std::chrono::steady_clock::duration took) {
    metrics_.countRequest(metricsName(routeOf(request.path)), status, took);
    if (log_.enabled()) log_.write(accessLogLine(request, status, bodyBytes, secondsNow()));
}

WebResponse RequestRouter::route(const HttpRequest& request) {
    const Route* route = routeOf(request.path);
    const bool allowed =
        request.method == "POST"
            ? answerers_.storage.takeFormToken(request.client, settings_.formsPerMinute, millisecondsNow())
        : isHealthCheck(route)              ? true
        : isStaticFile(route, request.path) ? fileGuard_.allow(request.client)
                                            : readGuard_.allow(request.client);
    if (!allowed) {
        if (!answeredBy(route, Answerer::ScoreForm)) return answerers_.pages.statusPage(429);
        WebResponse slowed = gameReply(429, StatusTryLater);
        slowed.headers.emplace_back("Retry-After", "60");
        return slowed;
    }
    const bool known = request.method == "GET" || request.method == "HEAD" || request.method == "POST";
    // The pages answer what no route has: a page's address without its slash, or their 404.
    if (!route) return known ? page(request) : answerers_.pages.statusPage(405);
    const bool read = request.method == "GET" || request.method == "HEAD";
    switch (route->by) {
        case Answerer::ScoreForm:
            if (request.method != "POST") return gameReply(404, StatusNotUnderstood);
            return scoreForm(request);
        case Answerer::SeedTicket:
            if (!read) return plainText(405, "Sidan tar inga formulär.");
            return seedTicket();
        case Answerer::Health:
            return health();
        case Answerer::Liveness:
            return plainText(200, "ok");
        case Answerer::GameFiles:
            if (!read) return answerers_.pages.statusPage(405);
            if (WebResponse file = answerers_.game.answer(request.path, request.header("Accept-Encoding"));
                file.status != 404)
                return file;
            return answerers_.pages.statusPage(404);
        case Answerer::Page:
            if (!known) return answerers_.pages.statusPage(405);
            return page(request);
        case Answerer::Metrics:  // on the metrics' own address only
            break;
    }
    return answerers_.pages.statusPage(404);
}

// A game starting asks for its seed; each answer is a new one, never kept by a cache.
WebResponse RequestRouter::seedTicket() {
    WebResponse ticket = plainText(200, answerers_.desk.dealTicket(secondsNow()));
    ticket.headers.emplace_back("Cache-Control", "no-store");
    return ticket;
}

WebResponse RequestRouter::health() {
    try {
        // A write of its own, each time: a database that answers questions may yet take no
        // score (disk full, read-only), and then the balancer must send the forms elsewhere.
        answerers_.storage.beat(secondsNow());
        return plainText(200, "ok");
    } catch (const std::exception& problem) {
        logProblem("the health check", problem);
        return plainText(503, "the database takes no write");
    }
}

WebResponse RequestRouter::scoreForm(const HttpRequest& request) {
    try {
        const ScoreReply reply = answerers_.desk.receive(request.body, request.client, secondsNow());
        metrics_.countRegistration(reply.body.empty() ? -1 : reply.body[0] - '0');
        return {reply.httpStatus, "text/plain", reply.body, {}};
    } catch (const std::exception& problem) {
        logProblem("a score form", problem);
        return gameReply(503, StatusTryLater);
    }
}

WebResponse RequestRouter::page(const HttpRequest& request) {
    try {
        WebResponse answer = answerers_.pages.answer(webRequestOf(request), secondsNow());
        compressForBrowser(answer, request.header("Accept-Encoding"));
        return answer;
    } catch (const std::exception& problem) {
        logProblem(request.path.c_str(), problem);
        return answerers_.pages.statusPage(500);
    }
}

}  // namespace service
