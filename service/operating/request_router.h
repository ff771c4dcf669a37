// The front door of the service: each request goes, by the route table, to the
// score desk, the pages, the browser game or the health check, past the flood
// guards, on the pool of its kind; and each answer is counted and logged.
#pragma once

#include <chrono>
#include <cstddef>

#include "service/http/access_log.h"
#include "service/http/flood_guard.h"
#include "service/http/http_server.h"
#include "service/http/service_metrics.h"
#include "service/http/worker_pool.h"
#include "service/operating/service_settings.h"
#include "service/scores/score_desk.h"
#include "service/site/game_files.h"
#include "service/site/web_pages.h"
#include "service/storage/storage.h"

namespace service {

class RequestRouter final : public HttpHandler {
public:
    // What answers the requests, and what they are counted and logged with.
    struct Answerers {
        ScoreDesk& desk;
        WebPages& pages;
        const GameFiles& game;
        Storage& storage;  // the forms' flood guard, and what the health check asks
    };
    // A form costs a password hash: forms have threads of their own, so that a flood of
    // them leaves the pages readable.
    struct Pools {
        WorkerPool& forms;
        WorkerPool& pages;
    };
    RequestRouter(const ServiceSettings& settings, Answerers answerers, Pools pools, FloodGuard& readGuard,
                  ServiceMetrics& metrics, AccessLog& log)
        : settings_(settings),
          answerers_(answerers),
          pools_(pools),
          readGuard_(readGuard),
          metrics_(metrics),
          log_(log),
          fileGuard_(settings.readsPerMinute * StaticFilesPerPage) {}

    WorkerPool& poolFor(const HttpRequest& request) override;
    WebResponse answer(const HttpRequest& request) override;
    WebResponse refusal(const HttpRequest& request, int status) override;
    void answered(const HttpRequest& request, int status, std::size_t bodyBytes,
                  std::chrono::steady_clock::duration took) override;

private:
    WebResponse route(const HttpRequest& request);
    WebResponse scoreForm(const HttpRequest& request);
    WebResponse seedTicket();
    WebResponse health();
    WebResponse page(const HttpRequest& request);
    // The game's answer, or the styled page of the status.
    WebResponse refused(const HttpRequest& request, int status) const;
    // Every reply: its type is the one it says, no address goes on in a Referer, and a page is
    // asked for afresh, framed by no one and runs only its own files; behind TLS, browsers
    // keep to HTTPS for a year.
    WebResponse secured(WebResponse response) const;

    const ServiceSettings& settings_;
    Answerers answerers_;
    Pools pools_;
    // The forms' flood guard is in the database, shared by every process; this one, for
    // what is read, at a higher rate, counts here and adds to the database's count in arrears.
    FloodGuard& readGuard_;
    ServiceMetrics& metrics_;
    AccessLog& log_;
    // How many files a page may bring with it (style sheet, pictures, icon).
    static constexpr unsigned StaticFilesPerPage = 8;
    // The style sheet, the pictures and the game's files come with the pages that name them:
    // they have an allowance of their own, larger, so that players behind one shared address
    // do not lose the style first. Counted in this process alone.
    FloodGuard fileGuard_;
};

}  // namespace service
