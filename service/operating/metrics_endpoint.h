// The metrics for Prometheus, on an address of their own, so that they need not
// face the internet.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

#include "service/http/http_server.h"
#include "service/http/worker_pool.h"

namespace service {

class MetricsEndpoint final : public HttpHandler {
public:
    // `text` gives the metrics at the moment of asking.
    MetricsEndpoint(const HttpLimits& limits, std::function<std::string()> text)
        : text_(std::move(text)), server_(limits, *this) {}

    WorkerPool& poolFor(const HttpRequest&) override { return pool_; }
    WebResponse answer(const HttpRequest& request) override;
    WebResponse refusal(const HttpRequest& request, int status) override;
    void answered(const HttpRequest&, int, std::size_t, std::chrono::steady_clock::duration) override {}

    HttpServer& server() { return server_; }

private:
    std::function<std::string()> text_;
    HttpServer server_;
    WorkerPool pool_{1, 16};
};

}  // namespace service
