#include "service/service_server.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "online/protocol/score_protocol.h"
#include "service/flood_guard.h"
#include "service/mailer.h"
#include "service/score_desk.h"
#include "service/web_pages.h"

namespace {

// The game's form is under a kilobyte and the pages' forms are small (the HTTP library
// holds form bodies to 8 KiB of its own accord).
constexpr std::size_t MaxRequestBody = 16384;

std::int64_t secondsNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void logProblem(const char* where, const std::exception& problem) {
    std::fprintf(stderr, "frosto_service: %s: %s\n", where, problem.what());
}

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

// The address of whoever sent the request: the peer, or when the peer is one of the
// configured proxies (a load balancer in front), the last address it forwards for.
std::string clientOf(const httplib::Request& request, const std::vector<std::string>& proxies) {
    if (std::find(proxies.begin(), proxies.end(), request.remote_addr) == proxies.end())
        return request.remote_addr;
    std::string forwarded = request.get_header_value("X-Forwarded-For");
    const std::size_t comma = forwarded.rfind(',');
    if (comma != std::string::npos) forwarded.erase(0, comma + 1);
    forwarded.erase(0, forwarded.find_first_not_of(' '));
    if (forwarded.empty() || forwarded.size() > 64) return request.remote_addr;
    return forwarded;
}

WebRequest webRequest(const httplib::Request& request, const std::string& client) {
    WebRequest web;
    web.method = request.method;
    web.path = request.path;
    web.fields.insert(request.params.begin(), request.params.end());
    web.cookies = cookiesOf(request.get_header_value("Cookie"));
    web.origin = request.get_header_value("Origin");
    web.client = client;
    return web;
}

}  // namespace

struct ServiceServer::Parts {
    Parts(const ServiceSettings& settings, Storage& storage, const PasswordHasher& hasher,
          const Competition& competition)
        : settings(settings),
          desk(storage, hasher, settings, competition),
          mailer(makeSmtpMailer(settings.smtpUrl, settings.mailFrom)),
          pages(storage, hasher, settings, competition, mailer.get()),
          floodGuard(settings.formsPerMinute) {}

    const ServiceSettings& settings;
    ScoreDesk desk;
    std::unique_ptr<Mailer> mailer;
    WebPages pages;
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
    // Each connection holds a thread while it is kept alive: a few requests each keep
    // the threads going round the waiting clients.
    p.http.set_keep_alive_max_count(5);

    // What the HTTP library refuses by itself (a body too long, a path unknown) still gets
    // a reply the game or the visitor can read.
    p.http.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
        if (!response.body.empty()) return;
        if (request.path == ScoreFormPath) {
            response.set_content(std::to_string(StatusNotUnderstood), "text/plain");
        } else {
            response.set_content("Sidan finns inte.", "text/plain; charset=utf-8");
        }
    });

    // Every form, the game's and the pages', passes the flood guard first.
    p.http.set_pre_routing_handler([&p](const httplib::Request& request, httplib::Response& response) {
        if (request.method != "POST" || p.floodGuard.allow(clientOf(request, p.settings.proxies)))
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
            const ScoreReply reply =
                p.desk.receive(request.body, clientOf(request, p.settings.proxies), secondsNow());
            response.status = reply.httpStatus;
            response.set_content(reply.body, "text/plain");
        } catch (const std::exception& problem) {
            logProblem("a score form", problem);
            response.status = 503;
            response.set_content(std::to_string(StatusTryLater), "text/plain");
        }
    });

    const auto servePage = [&p](const httplib::Request& request, httplib::Response& response) {
        try {
            const WebResponse answer =
                p.pages.answer(webRequest(request, clientOf(request, p.settings.proxies)), secondsNow());
            response.status = answer.status;
            for (const auto& [name, value] : answer.headers) response.set_header(name, value);
            response.set_header("X-Frame-Options", "DENY");
            response.set_header("Content-Security-Policy", "default-src 'self'; style-src 'unsafe-inline'");
            response.set_content(answer.body, answer.contentType);
        } catch (const std::exception& problem) {
            logProblem(request.path.c_str(), problem);
            response.status = 503;
            response.set_content("Sidan kan inte visas just nu. Försök igen om en stund.",
                                 "text/plain; charset=utf-8");
        }
    };
    for (const WebRoute& route : WebPages::routes()) {
        if (std::string_view(route.method) == "POST") {
            p.http.Post(route.path, servePage);
        } else {
            p.http.Get(route.path, servePage);
        }
    }
}

ServiceServer::~ServiceServer() = default;

int ServiceServer::bind() {
    Parts& p = *parts_;
    int port = p.settings.listenPort;
    if (port == 0) {
        port = p.http.bind_to_any_port(p.settings.listenHost);
    } else if (!p.http.bind_to_port(p.settings.listenHost, port)) {
        port = -1;
    }
    if (port > 0) p.pages.listeningOn(p.settings.listenHost, port);
    return port;
}

bool ServiceServer::serve() {
    return parts_->http.listen_after_bind();
}

void ServiceServer::stop() {
    parts_->http.stop();
}
