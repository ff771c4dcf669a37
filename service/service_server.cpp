#include "service/service_server.h"

#include <httplib.h>

#include <chrono>
#include <cstdio>

#include "online/protocol/score_protocol.h"
#include "service/flood_guard.h"
#include "service/leaderboard_page.h"
#include "service/score_desk.h"

namespace {

// The game's form is under a kilobyte and the pages' forms are small.
constexpr std::size_t MaxRequestBody = 16384;

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void logProblem(const char* where, const std::exception& problem) {
    std::fprintf(stderr, "frosto_service: %s: %s\n", where, problem.what());
}

}  // namespace

struct ServiceServer::Parts {
    Parts(const ServiceSettings& settings, Storage& storage, const PasswordHasher& hasher,
          const Competition& competition)
        : settings(settings),
          storage(storage),
          competition(competition),
          desk(storage, hasher, settings, competition),
          floodGuard(settings.formsPerMinute) {}

    const ServiceSettings& settings;
    Storage& storage;
    const Competition& competition;
    ScoreDesk desk;
    FloodGuard floodGuard;
    httplib::Server http;
};

ServiceServer::ServiceServer(const ServiceSettings& settings, Storage& storage, const PasswordHasher& hasher,
                             const Competition& competition)
    : parts_(std::make_unique<Parts>(settings, storage, hasher, competition)) {
    Parts& p = *parts_;
    const unsigned threads = settings.threads;
    p.http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    p.http.set_payload_max_length(MaxRequestBody);
    p.http.set_read_timeout(std::chrono::seconds(10));
    p.http.set_write_timeout(std::chrono::seconds(10));
    p.http.set_keep_alive_max_count(100);

    // Every form, the game's and the pages', passes the flood guard first.
    p.http.set_pre_routing_handler([&p](const httplib::Request& request, httplib::Response& response) {
        if (request.method != "POST" || p.floodGuard.allow(request.remote_addr))
            return httplib::Server::HandlerResponse::Unhandled;
        response.status = 429;
        response.set_header("Retry-After", "60");
        if (request.path == ScoreFormPath) {
            response.set_content(std::to_string(StatusTryLater), "text/plain");
        } else {
            response.set_content("För många försök på kort tid. Vänta en stund och försök igen.",
                                 "text/plain; charset=utf-8");
        }
        return httplib::Server::HandlerResponse::Handled;
    });

    p.http.Post(ScoreFormPath, [&p](const httplib::Request& request, httplib::Response& response) {
        try {
            const ScoreReply reply = p.desk.receive(request.body, request.remote_addr, secondsNow());
            response.status = reply.httpStatus;
            response.set_content(reply.body, "text/plain");
        } catch (const std::exception& problem) {
            logProblem("a score form", problem);
            response.status = 503;
            response.set_content(std::to_string(StatusTryLater), "text/plain");
        }
    });

    p.http.Get("/", [&p](const httplib::Request&, httplib::Response& response) {
        try {
            response.set_content(leaderboardPage(p.storage, p.competition, secondsNow()),
                                 "text/html; charset=utf-8");
        } catch (const std::exception& problem) {
            logProblem("the leaderboards", problem);
            response.status = 503;
            response.set_content("Topplistorna kan inte visas just nu.", "text/plain; charset=utf-8");
        }
    });
}

ServiceServer::~ServiceServer() = default;

int ServiceServer::bind() {
    Parts& p = *parts_;
    if (p.settings.listenPort == 0) return p.http.bind_to_any_port(p.settings.listenHost);
    return p.http.bind_to_port(p.settings.listenHost, p.settings.listenPort) ? p.settings.listenPort : -1;
}

bool ServiceServer::serve() {
    return parts_->http.listen_after_bind();
}

void ServiceServer::stop() {
    parts_->http.stop();
}
