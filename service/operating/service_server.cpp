/*
 * Answers score forms, web pages, the browser game's files and health checks over HTTP, and runs
 * the threads around that. A request goes to one of two thread pools by its method, passes a flood
 * guard, is routed by its path and gets the common headers; once answered it is counted and
 * logged. The parts share one storage and one set of settings by reference, so both must outlive
 * the server. Call bind() first, bindMetrics() if metrics are wanted, then serve(), which blocks
 * until stop() is called from elsewhere.
 */
#include "service/operating/service_server.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "protocol/score_protocol.h"
#include "service/http/access_log.h"
#include "service/http/flood_guard.h"
#include "service/http/http_server.h"
#include "service/http/service_metrics.h"
#include "service/http/worker_pool.h"
#include "service/mail/mail_queue.h"
#include "service/operating/supervisor_link.h"
#include "service/scores/score_desk.h"
#include "service/site/boards_cache.h"
#include "service/site/game_files.h"
#include "service/site/web_pages.h"

namespace service {

namespace {

// What a load balancer asks to know that this instance can take a score: its database
// takes a write. The liveness answer says only that the service answers, whatever its
// database does, for a watchdog or an operator.
constexpr const char* HealthPath = "/health";
constexpr const char* LivenessPath = "/health/live";

// Both paths are compared whole: /health/ with a slash at its end is no health check and meets the
// read guard like a page.
bool isHealthPath(const std::string& path) {
    return path == HealthPath || path == LivenessPath;
}

// How many requests may wait for each pool's threads, per thread, before the next
// is told to try later.
constexpr std::size_t WaitingPerThread = 32;

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The time given to both flood counts. It is the wall clock because the counts lie in a database
// shared by several processes, and a steady clock's zero may differ from one machine to the next.
std::int64_t millisecondsNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// Writes to standard error and returns, so a catch block that calls it still has to make the
// reply.
void logProblem(const char* where, const std::exception& problem) {
    std::fprintf(stderr, "frosto_service: %s: %s\n", where, problem.what());
}

WebResponse plainText(int status, std::string text) {
    return {status, "text/plain; charset=utf-8", std::move(text), {}};
}

WebResponse gameReply(int status, int gameStatus) {
    return {status, "text/plain", std::to_string(gameStatus), {}};
}

// Takes "a=1; b=2" apart at the semicolons: the first round gives a with 1, the second drops the
// space before b and gives b with 2. A piece without an equals sign is skipped; one inside a value
// stays, since the pair is cut at the first.
std::map<std::string, std::string> cookiesOf(const std::string& header) {
    std::map<std::string, std::string> cookies;
    std::size_t start = 0;
    while (start < header.size()) {
        std::size_t end = header.find(';', start);
        if (end == std::string::npos) end = header.size();
        std::string pair = header.substr(start, end - start);
        pair.erase(0, pair.find_first_not_of(' '));
        const std::size_t equals = pair.find('=');
        // emplace leaves an entry that is there as it is, so of two cookies with one name the
        // first counts.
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
        // Moved past the pair before the pair is looked at, so that the continue for an empty one,
        // as in "a=1&&b=2", cannot loop for ever.
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t equals = pair.find('=');
        // Decoding comes after the splitting, so an encoded & or = inside a value does not cut it
        // in two. A name without an equals sign gets an empty value.
        fields.emplace(percentDecoded(pair.substr(0, equals), true),
                       equals == std::string_view::npos ? "" : percentDecoded(pair.substr(equals + 1), true));
    }
}

// HEAD is shown to the pages as GET, so they need no case for it. The query's fields go in before
// those of a form's body, and the multimap keeps both when a name occurs in each.
WebRequest webRequest(const HttpRequest& request) {
    WebRequest web;
    web.method = request.method == "HEAD" ? "GET" : request.method;
    web.path = request.path;
    web.query = request.query;
    addFields(request.query, web.fields);
    if (request.method == "POST" &&
        request.header("Content-Type").starts_with("application/x-www-form-urlencoded"))
        addFields(request.body, web.fields);
    web.cookies = cookiesOf(request.header("Cookie"));
    web.origin = request.header("Origin");
    web.client = request.client;
    return web;
}

// Asks the pages' own route table, so a route added there is let through by route() and counted as
// a page with no change here.
bool isPagePath(const std::string& path) {
    const auto& routes = WebPages::routes();
    return std::any_of(routes.begin(), routes.end(),
                       [&](const WebRoute& route) { return route.matches(path); });
}

// A route's name for the metrics: a few fixed names, whatever paths are asked for.
std::string routeOf(const HttpRequest& request) {
    if (request.path == ScoreFormPath) return "form";
    if (isHealthPath(request.path)) return "health";
    if (isPagePath(request.path)) return "page";
    // Unknown paths share one name; with the path as the name, a client asking for random ones
    // would make a new series for each.
    return "other";
}

// The metrics, on an address of their own, so that they need not face the internet.
class MetricsEndpoint final : public HttpHandler {
public:
    explicit MetricsEndpoint(std::function<std::string()> text) : text_(std::move(text)) {}

    WorkerPool& poolFor(const HttpRequest&) override { return pool_; }
    WebResponse answer(const HttpRequest& request) override {
        if (request.path != "/metrics") return plainText(404, "Sidan finns inte.");
        return {200, "text/plain; version=0.0.4", text_(), {}};
    }
    WebResponse refusal(const HttpRequest&, int status) override { return plainText(status, ""); }
    // Empty, so that reading the metrics is neither counted in them nor logged.
    void answered(const HttpRequest&, int, std::size_t, std::chrono::steady_clock::duration) override {}

    HttpServer& server() { return server_; }

private:
    std::function<std::string()> text_;
    HttpServer server_{HttpLimits{}, *this};
    // One thread, with room for 16 waiting requests. Declared after the server, so that it is
    // destroyed before it.
    WorkerPool pool_{1, 16};
};

HttpLimits limitsOf(const ServiceSettings& settings) {
    HttpLimits limits;
    limits.idle = settings.idleTimeout;
    limits.request = settings.requestTimeout;
    limits.connections = settings.connections;
    limits.connectionsPerClient = settings.connectionsPerClient;
    limits.proxies = settings.proxies;
    limits.proxyProtocol = settings.proxyProtocol;
    return limits;
}

}  // namespace

// The routes: the game's form, the pages, and the flood guard in front of every form.
struct ServiceServer::Parts final : HttpHandler {
    // Members are built in the order of their declaration, not of this list, so what a part is
    // given by reference or pointer must be declared before it. The desk and the pages get a null
    // mailer when no relay is set.
    Parts(const ServiceSettings& settings, Storage& storage, const PasswordHasher& hasher,
          const Competition& competition)
        : settings(settings),
          verifier(replayCheckBesideService(), settings.replayWorkers, settings.replayTimeLimit),
          mailer(settings.smtpUrl.empty()
                     ? nullptr
                     : std::make_unique<MailQueue>(storage, settings.smtpUrl, settings.mailFrom,
                                                   settings.mailRetrySeconds)),
          desk(storage, hasher, settings, competition, verifier, mailer.get()),
          pages(storage, hasher, settings, competition, mailer.get()),
          readGuard(
              settings.readsPerMinute,
              [&storage, perMinute = settings.readsPerMinute](const std::string& client, unsigned taken) {
                  // taken is what the guard has counted in memory for this client, so one call to
                  // the database can stand for several pages.
                  return storage.takeReadTokens(client, perMinute, taken, millisecondsNow());
              }),
          accessLog(settings.accessLog),
          storage(storage),
          game(settings.gameFiles, gameProblem),
          http(limitsOf(settings), *this),
          forms(settings.threads, settings.threads * WaitingPerThread),
          reads(settings.threads, settings.threads * WaitingPerThread) {
        if (!settings.metricsHost.empty())
            metricsEndpoint = std::make_unique<MetricsEndpoint>([this] { return metricsText(); });
    }
    // A form costs a password hash: forms have threads of their own, so that
    // a flood of them leaves the pages readable.
    WorkerPool& poolFor(const HttpRequest& request) override {
        // GET, HEAD and unknown methods go to the reading threads; route() turns the unknown ones
        // away there.
        return request.method == "POST" ? forms : reads;
    }

    WebResponse answer(const HttpRequest& request) override { return secured(route(request)); }
    WebResponse refusal(const HttpRequest& request, int status) override {
        return secured(refused(request, status));
    }

    // Every reply: its type is the one it says; behind TLS, browsers keep to HTTPS for a year.
    WebResponse secured(WebResponse response) const {
        response.headers.emplace_back("X-Content-Type-Options", "nosniff");
        if (settings.behindTls)
            response.headers.emplace_back("Strict-Transport-Security", "max-age=31536000");
        return response;
    }

    // The guard comes before the routing, so a client over its rate costs neither a password hash
    // nor a page.
    WebResponse route(const HttpRequest& request) {
        const bool post = request.method == "POST";
        // A POST takes a token from the database's count whatever its path, a health path
        // included. Other methods meet the guard in memory, except on the health paths: a balancer
        // that asks often must not get 429 and take the instance for a sick one.
        const bool allowed =
            post ? storage.takeFormToken(request.client, settings.formsPerMinute, millisecondsNow())
                 : isHealthPath(request.path) || readGuard.allow(request.client);
        if (!allowed) {
            WebResponse slowed =
                request.path == ScoreFormPath
                    ? gameReply(429, StatusTryLater)
                    : plainText(429, "För många försök på kort tid. Vänta en stund och försök igen.");
            slowed.headers.emplace_back("Retry-After", "60");
            return slowed;
        }
        if (request.path == ScoreFormPath) {
            // The form's address is no page: a GET here gets 404 with a game status as its body,
            // and has already been counted as a read.
            if (request.method != "POST") return gameReply(404, StatusNotUnderstood);
            return scoreForm(request);
        }
        if (request.path == HealthPath) return health();
        if (request.path == LivenessPath) return plainText(200, "ok");
        if (GameFiles::covers(request.path)) {
            if (request.method != "GET" && request.method != "HEAD")
                return plainText(405, "Sidan tar inga formulär.");
            return game.answer(request.path, request.header("Accept-Encoding"));
        }
        // HEAD is named here because webRequest() turns it into GET only later. Other methods,
        // such as PUT, get the same 404 as an unknown path.
        const bool known = request.method == "GET" || request.method == "HEAD" || request.method == "POST";
        if (!known || !isPagePath(request.path)) return plainText(404, "Sidan finns inte.");
        return page(request);
    }

    // Needs neither the database nor the pages, so it can answer when one of them has failed. On
    // the form's address the HTTP status stays and the body is a game status: 413 goes with
    // StatusNotUnderstood, 503 with StatusTryLater.
    static WebResponse refused(const HttpRequest& request, int status) {
        // 400, 413, 431, 505: the request could not be read; 503: the service is busy.
        const bool unreadable = status != 503;
        if (request.path == ScoreFormPath)
            return gameReply(status, unreadable ? StatusNotUnderstood : StatusTryLater);
        if (status == 413) return plainText(status, "Formuläret är för stort.");
        if (unreadable) return plainText(status, "Förfrågan kunde inte läsas.");
        return plainText(status, "Sidan kan inte visas just nu. Försök igen om en stund.");
    }

    void answered(const HttpRequest& request, int status, std::size_t bodyBytes,
                  std::chrono::steady_clock::duration took) override {
        metrics.countRequest(routeOf(request), status, took);
        // enabled() is asked first, to spare the making of a line that is not kept. The time in
        // the line is that of the answer, not of the request's arrival.
        if (accessLog.enabled()) accessLog.write(accessLogLine(request, status, bodyBytes, secondsNow()));
    }

    std::string metricsText() const {
        // One reading serves the three outcomes, so they belong together. The other numbers are
        // read one after the other while requests go on, and may differ by a little.
        const ConnectionCounts connections = http.connectionCounts();
        return metrics.text({
            {"frosto_connections_total{outcome=\"evicted\"}",
             "Connections closed early: to make room in a full table, refused at the caps, or past a deadline.",
             static_cast<double>(connections.evicted), true},
            {"frosto_connections_total{outcome=\"refused\"}", "", static_cast<double>(connections.refused),
             true},
            {"frosto_connections_total{outcome=\"deadline\"}", "",
             static_cast<double>(connections.closedAtDeadline), true},
            {"frosto_access_log_dropped_lines_total",
             "Access log lines dropped: the log could not take them.",
             static_cast<double>(accessLog.droppedLines()), true},
            {"frosto_open_connections", "Connections open to the service.",
             static_cast<double>(http.openConnections())},
            {"frosto_waiting_requests{pool=\"forms\"}", "Requests waiting for a worker.",
             static_cast<double>(forms.waiting())},
            {"frosto_waiting_requests{pool=\"pages\"}", "Requests waiting for a worker.",
             static_cast<double>(reads.waiting())},
            {"frosto_mails_waiting", "Mails in the queue, not yet taken by the relay.",
             static_cast<double>(storage.mailsWaiting())},
            {"frosto_busy_workers{pool=\"forms\"}", "Workers at work.", static_cast<double>(forms.busy())},
            {"frosto_busy_workers{pool=\"pages\"}", "Workers at work.", static_cast<double>(reads.busy())},
        });
    }

    WebResponse health() {
        try {
            // A write of its own, each time: a database that answers questions may yet take no
            // score (disk full, read-only), and then the balancer must send the forms elsewhere.
            storage.beat(secondsNow());
            return plainText(200, "ok");
        } catch (const std::exception& problem) {
            logProblem("the health check", problem);
            return plainText(503, "the database takes no write");
        }
    }

    WebResponse scoreForm(const HttpRequest& request) {
        try {
            const ScoreReply reply = desk.receive(request.body, request.client, secondsNow());
            // The body's first character is taken as the game's status digit: '2' - '0' is 2. An
            // empty body is counted as -1, since there is no character to read.
            metrics.countRegistration(reply.body.empty() ? -1 : reply.body[0] - '0');
            return {reply.httpStatus, "text/plain", reply.body, {}};
        } catch (const std::exception& problem) {
            logProblem("a score form", problem);
            // A failure on the service's side tells the game to try later, not that its form was
            // wrong.
            return gameReply(503, StatusTryLater);
        }
    }

    WebResponse page(const HttpRequest& request) {
        try {
            const std::int64_t now = secondsNow();
            // The cache is given the boards' version and the number of the day since 1970:
            // 1000000000 s / 86400 is day 11574, and the number changes at midnight UTC. The
            // lambda renders with the same now, so a page made around midnight cannot show one day
            // and be kept under the other.
            if (request.method != "POST" && request.path == FrontPagePath)
                return boards.page(storage.boardsVersion(), now / SecondsPerDay,
                                   [&] { return renderedPage(request, now); });
            return renderedPage(request, now);
        } catch (const std::exception& problem) {
            logProblem(request.path.c_str(), problem);
            return refused(request, 503);
        }
    }

    // Once a second while serving, the pages read that wait to be told to the shared
    // count, so that none waits for its client's next page; once serving ends, the rest.
    void tellPagesRead() {
        std::unique_lock lock(tellingMutex);
        // The wait gives the lock back while it sleeps and returns what the condition says: false
        // after a second without endServing(), so the waiting counts are told and the loop goes
        // on, or true once serving is false, which ends it.
        while (!servingEnded.wait_for(lock, std::chrono::seconds(1), [this] { return !serving; }))
            tellWaiting(false);
        lock.unlock();
        tellWaiting(true);
    }

    void tellWaiting(bool everything) {
        // Called on a thread of its own, where an exception that got out would end the whole
        // process.
        try {
            readGuard.tellWaiting(everything);
        } catch (const std::exception& problem) {
            logProblem("telling the pages read", problem);
        }
    }

    void endServing() {
        // The flag changes under the lock, so that the change cannot fall between the other
        // thread's test and its sleep, where the wake-up would be lost. This waits while a telling
        // is under way, since the loop holds the lock through it.
        const std::lock_guard lock(tellingMutex);
        serving = false;
        servingEnded.notify_all();
    }

    WebResponse renderedPage(const HttpRequest& request, std::int64_t now) {
        WebResponse answer = pages.answer(webRequest(request), now);
        // Set here and not in secured(), so these two go on rendered pages and not on plain
        // replies or the game's numbers.
        answer.headers.emplace_back("X-Frame-Options", "DENY");
        answer.headers.emplace_back("Content-Security-Policy", "default-src 'self'");
        return answer;
    }

    const ServiceSettings& settings;
    ProcessReplayVerifier verifier;
    std::unique_ptr<Mailer> mailer;
    ScoreDesk desk;
    WebPages pages;
    // The forms' flood guard is in the database, shared by every process; this one, for
    // what is read, at a higher rate, counts here and adds to the database's count in arrears.
    FloodGuard readGuard;
    std::mutex tellingMutex;
    std::condition_variable servingEnded;
    bool serving = true;
    BoardsCache boards;
    AccessLog accessLog;
    Storage& storage;
    ServiceMetrics metrics;
    // Must stand before game, whose constructor is given it. A text in it afterwards is printed by
    // ServiceServer's constructor.
    std::string gameProblem;
    GameFiles game;
    HttpServer http;
    // Null when no metrics address is set; bindMetrics() and serve() test for that.
    std::unique_ptr<MetricsEndpoint> metricsEndpoint;
    // After the server: the pools finish their work while the server still takes the answers.
    WorkerPool forms;
    WorkerPool reads;
};

ServiceServer::ServiceServer(const ServiceSettings& settings, Storage& storage, const PasswordHasher& hasher,
                             const Competition& competition)
    : parts_(std::make_unique<Parts>(settings, storage, hasher, competition)) {
    // A problem with the game's files is reported and no more: forms and pages are served without
    // them.
    if (!parts_->gameProblem.empty())
        std::fprintf(stderr, "frosto_service: no game at %s: %s\n", GamePath, parts_->gameProblem.c_str());
}

// Written here because unique_ptr needs the whole of Parts to delete it, and the header only
// declares it.
ServiceServer::~ServiceServer() = default;

int ServiceServer::bind() {
    Parts& p = *parts_;
    // A socket from the supervisor goes before the address in the settings; a number below 0 means
    // that none was handed over.
    const int handed = takeActivatedSocket();
    const int port =
        handed >= 0 ? p.http.adopt(handed) : p.http.bind(p.settings.listenHost, p.settings.listenPort);
    if (port > 0) {
        // Cut at the last colon, so that an IPv6 address stays whole: "[::1]:8080" gives "[::1]".
        // The pages are told after the binding, because port 0 in the settings becomes a real
        // number only then.
        const std::string address = p.http.address();
        p.pages.listeningOn(address.substr(0, address.rfind(':')), port);
    }
    return port;
}

std::string ServiceServer::address() const {
    return parts_->http.address();
}

int ServiceServer::bindMetrics() {
    Parts& p = *parts_;
    if (!p.metricsEndpoint) return 0;
    return p.metricsEndpoint->server().bind(p.settings.metricsHost, p.settings.metricsPort);
}

// The helper threads start before http.serve() and are ended after it, so the metrics can be read,
// and the pages read are told, for as long as requests are answered.
bool ServiceServer::serve() {
    Parts& p = *parts_;
    std::thread metrics;
    if (p.metricsEndpoint) metrics = std::thread([&p] { p.metricsEndpoint->server().serve(); });
    std::thread telling([&p] { p.tellPagesRead(); });
    // The ping's lambda holds a reference to this local, which therefore has to live past the end
    // of http.serve().
    const SupervisorLink supervisor;
    if (supervisor.watchdogPing())
        p.http.everyWhileServing(*supervisor.watchdogPing(),
                                 [&supervisor] { supervisor.tell("WATCHDOG=1"); });
    supervisor.tell("READY=1");
    p.http.serve();
    supervisor.tell("STOPPING=1");
    // Must come before the join: the telling thread runs until serving is false, and the join
    // would wait for ever.
    p.endServing();
    telling.join();
    if (p.metricsEndpoint) {
        // Stopped first, then joined, for the same reason. A std::thread destroyed while still
        // joinable would end the program.
        p.metricsEndpoint->server().stop();
        metrics.join();
    }
    return true;
}

void ServiceServer::stop() {
    // Stops the main server alone; once its serve() returns, ServiceServer::serve() ends the other
    // threads.
    parts_->http.stop();
}

void ServiceServer::reopenLog() {
    parts_->accessLog.reopen();
}

}  // namespace service
