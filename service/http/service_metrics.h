// The service's counts for Prometheus, in its plain text format: requests by
// route and status, how long they took, registrations by the game's reply, and
// the gauges the caller reads at the moment of asking.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace service {

class ServiceMetrics {
public:
    // `route` is one of a few fixed names ("form", "page", ...), never a path from outside.
    void countRequest(const std::string& route, int status, std::chrono::steady_clock::duration took);
    void countRegistration(int reply);

    struct Gauge {
        std::string name;  // with its labels, e.g. frosto_waiting_requests{pool="forms"}
        std::string help;
        double value = 0;
        bool counter = false;  // a count since the start, kept by the caller, not a value of the moment
    };
    std::string text(const std::vector<Gauge>& gauges) const;

private:
    static constexpr std::array<double, 11> Bounds = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05,
                                                      0.1,   0.25,   0.5,   1,    5};

    mutable std::mutex mutex_;
    std::map<std::pair<std::string, int>, std::uint64_t> requests_;
    std::array<std::uint64_t, Bounds.size()> buckets_{};  // each counts the requests at or under its bound
    std::uint64_t count_ = 0;
    double seconds_ = 0;
    std::map<int, std::uint64_t> registrations_;
};

}  // namespace service
