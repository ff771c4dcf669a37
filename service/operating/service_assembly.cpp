/*
 * Builds the parts of the service in one object, ties them together by reference and runs them on
 * their threads. bind comes before serve, as it takes the socket and tells the pages where they
 * are reached. serve then blocks in the HTTP server, with threads beside it for the metrics, the
 * shared read count and the earlier games, and winds those down once stop has ended the server.
 */
#include "service/operating/service_assembly.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "service/mail/mail_queue.h"
#include "service/operating/metrics_endpoint.h"
#include "service/operating/request_router.h"
#include "service/operating/supervisor_link.h"
#include "service/scores/earlier_games.h"
#include "service/scores/score_form_reader.h"
#include "service/site/route_table.h"

namespace service {

namespace {

// How many requests may wait for each pool's threads, per thread, before the next
// is told to try later.
constexpr std::size_t WaitingPerThread = 32;

std::int64_t millisecondsNow() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The metrics' limits: no proxy stands in front of them.
HttpLimits metricsLimitsOf(const ServiceSettings& settings) {
    HttpLimits limits;
    limits.idle = settings.idleTimeout;
    limits.request = settings.requestTimeout;
    limits.connections = settings.connections;
    limits.connectionsPerClient = settings.connectionsPerClient;
    return limits;
}

// Starts from the metrics' limits, so that both addresses keep the same timeouts and connection
// caps, and adds the proxies and the body limit for the score form's path.
HttpLimits limitsOf(const ServiceSettings& settings) {
    HttpLimits limits = metricsLimitsOf(settings);
    limits.proxies = settings.proxies;
    limits.proxyProtocol = settings.proxyProtocol;
    limits.longBodyPath = ScoreFormPath;
    limits.longBodyBytes = MaxScoreFormBody;
    return limits;
}

}  // namespace

// Members are built in the order they are declared and destroyed in reverse, whatever the
// initialiser list says. So the mailer stands before the desk and the pages, which are given its
// pointer. The router is handed references to the two pools before these are built, and its
// constructor may only store them. The settings, the storage and the hasher are not owned and must
// outlive this object.
struct ServiceAssembly::Assembled {
    Assembled(const ServiceSettings& settings, Storage& storage, const PasswordHasher& hasher,
              const Competition& competition)
        : settings(settings),
          storage(storage),
          verifier(replayCheckBesideService(), settings.replayWorkers, settings.replayTimeLimit),
          mailer(settings.smtpUrl.empty()
                     ? nullptr
                     : std::make_unique<MailQueue>(storage, settings.smtpUrl, settings.mailFrom,
                                                   settings.mailRetrySeconds, settings.mailFromName())),
          desk(storage, hasher, settings, competition, verifier, mailer.get()),
          pages(storage, hasher, settings, competition, mailer.get()),
          readGuard(
              settings.readsPerMinute,
              [&storage, perMinute = settings.readsPerMinute](const std::string& client, unsigned taken) {
                  return storage.takeReadTokens(client, perMinute, taken, millisecondsNow());
              }),
          accessLog(settings.accessLog),
          game(settings.gameFiles, gameProblem),
          router(settings, {desk, pages, game, storage}, {forms, reads}, readGuard, metrics, accessLog),
          http(limitsOf(settings), router),
          forms(settings.threads, settings.threads * WaitingPerThread),
          reads(settings.threads, settings.threads * WaitingPerThread) {
        // Made in the body, when every member exists, because metricsText reads the server and
        // both pools. Without a metrics host the pointer stays null, which bindMetrics and serve
        // check.
        if (!settings.metricsHost.empty())
            metricsEndpoint = std::make_unique<MetricsEndpoint>(metricsLimitsOf(settings),
                                                                [this] { return metricsText(); });
    }

    // The connection counts are fetched once, so that the three outcomes come from one reading;
    // they share a metric name, and the first carries its help text. Values marked true are
    // running totals, the others levels that rise and fall.
    std::string metricsText() const {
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

    // Once a second while serving, the pages read that wait to be told to the shared
    // count, so that none waits for its client's next page; once serving ends, the rest.
    void tellPagesRead() {
        std::unique_lock lock(tellingMutex);
        // The wait gives false after a second with serving still true, and true once serving is
        // false, even if that happened before the wait began. The telling in the loop runs with
        // the mutex held, so endServing may have to wait for a round to finish.
        while (!servingEnded.wait_for(lock, std::chrono::seconds(1), [this] { return !serving; }))
            tellWaiting(false);
        lock.unlock();
        tellWaiting(true);
    }

    // A failure is logged and goes no further: an exception leaving the telling thread would end
    // the whole process, and the next round calls the guard again.
    void tellWaiting(bool everything) {
        try {
            readGuard.tellWaiting(everything);
        } catch (const std::exception& problem) {
            std::fprintf(stderr, "frosto_service: telling the pages read: %s\n", problem.what());
        }
    }

    // The flag changes under the mutex the waiting thread checks it with, so the notice cannot
    // fall between that check and its sleep and be lost.
    void endServing() {
        const std::lock_guard lock(tellingMutex);
        serving = false;
        servingEnded.notify_all();
    }

    const ServiceSettings& settings;
    Storage& storage;
    ProcessReplayVerifier verifier;
    std::unique_ptr<Mailer> mailer;
    ScoreDesk desk;
    WebPages pages;
    FloodGuard readGuard;
    std::mutex tellingMutex;
    std::condition_variable servingEnded;
    bool serving = true;
    AccessLog accessLog;
    ServiceMetrics metrics;
    // Stands before game, whose constructor is handed it; declared after, it would not yet exist
    // at that point. Text in it means the game could not be offered.
    std::string gameProblem;
    GameFiles game;
    RequestRouter router;
    HttpServer http;
    std::unique_ptr<MetricsEndpoint> metricsEndpoint;
    // After the server: the pools finish their work while the server still takes the answers.
    WorkerPool forms;
    WorkerPool reads;
};

ServiceAssembly::ServiceAssembly(const ServiceSettings& settings, Storage& storage,
                                 const PasswordHasher& hasher, const Competition& competition)
    : assembled_(std::make_unique<Assembled>(settings, storage, hasher, competition)) {
    // A problem with the game's files is reported but does not stop the rest of the service from
    // starting.
    if (!assembled_->gameProblem.empty())
        std::fprintf(stderr, "frosto_service: no game at %s: %s\n", GamePath,
                     assembled_->gameProblem.c_str());
}

// Defined here, where Assembled is a complete type, as the unique_ptr needs that to delete it.
ServiceAssembly::~ServiceAssembly() = default;

int ServiceAssembly::bind() {
    Assembled& a = *assembled_;
    // A descriptor of 0 or more is a socket already opened for the service and is adopted;
    // otherwise the configured host and port are bound.
    const int handed = takeActivatedSocket();
    const int port =
        handed >= 0 ? a.http.adopt(handed) : a.http.bind(a.settings.listenHost, a.settings.listenPort);
    if (port > 0) {
        const std::string address = a.http.address();
        // The last colon parts host from port, so that colons within an IPv6 host stay:
        // "[::1]:8080" would give "[::1]".
        a.pages.listeningOn(address.substr(0, address.rfind(':')), port);
    }
    return port;
}

std::string ServiceAssembly::address() const {
    return assembled_->http.address();
}

int ServiceAssembly::bindMetrics() {
    Assembled& a = *assembled_;
    // Here 0 means that no metrics address is configured.
    if (!a.metricsEndpoint) return 0;
    return a.metricsEndpoint->server().bind(a.settings.metricsHost, a.settings.metricsPort);
}

bool ServiceAssembly::serve() {
    Assembled& a = *assembled_;
    std::thread metrics;
    if (a.metricsEndpoint) metrics = std::thread([&a] { a.metricsEndpoint->server().serve(); });
    std::thread telling([&a] { a.tellPagesRead(); });
    // Lets this thread tell the claiming thread to end. Both it and the assembly are captured by
    // reference, so the thread must be joined before serve returns.
    std::atomic<bool> claiming{true};
    std::thread earlier([&a, &claiming] {
        try {
            claimEarlierGames(a.storage, a.verifier, [&claiming] { return claiming.load(); });
        } catch (const std::exception& problem) {
            std::fprintf(stderr, "frosto_service: the earlier games' openings: %s\n", problem.what());
        }
    });
    const SupervisorLink supervisor;
    // The ping is set up, and READY sent, before http.serve, which does not return until serving
    // ends.
    if (supervisor.watchdogPing())
        a.http.everyWhileServing(*supervisor.watchdogPing(),
                                 [&supervisor] { supervisor.tell("WATCHDOG=1"); });
    supervisor.tell("READY=1");
    a.http.serve();
    supervisor.tell("STOPPING=1");
    // Both threads are told to end before either is waited for, so that they wind down side by
    // side. Joining first would wait forever for the telling thread, which ends only when serving
    // is false.
    claiming = false;
    a.endServing();
    telling.join();
    earlier.join();
    // The metrics stop last and can still be read while the other threads finish.
    if (a.metricsEndpoint) {
        a.metricsEndpoint->server().stop();
        metrics.join();
    }
    return true;
}

// Only the main server is stopped here; the threads beside it are ended by serve, after its
// http.serve returns.
void ServiceAssembly::stop() {
    assembled_->http.stop();
}

void ServiceAssembly::reopenLog() {
    assembled_->accessLog.reopen();
}

}  // namespace service
