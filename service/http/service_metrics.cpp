/*
 * Running totals are kept under one mutex and rendered on demand as Prometheus text, where the
 * counts last as long as the object and the gauges come from the caller at each rendering.
 */
#include "service/http/service_metrics.h"

#include <sstream>

namespace service {

void ServiceMetrics::countRequest(const std::string& route, int status,
                                  std::chrono::steady_clock::duration took) {
    const double seconds = std::chrono::duration<double>(took).count();
    const std::lock_guard lock(mutex_);
    ++requests_[{route, status}];
    // Buckets are cumulative, so there is no break at the first match: 0.03 s raises the six from
    // 0.05 up. 7 s raises none and shows only in count_, which text() prints as +Inf.
    for (std::size_t i = 0; i < Bounds.size(); ++i) {
        if (seconds <= Bounds[i]) ++buckets_[i];
    }
    ++count_;
    seconds_ += seconds;
}

void ServiceMetrics::countRegistration(int reply) {
    const std::lock_guard lock(mutex_);
    ++registrations_[reply];
}

std::string ServiceMetrics::text(const std::vector<Gauge>& gauges) const {
    std::ostringstream out;
    // Held for the whole rendering, so that buckets, sum and count describe the same requests.
    const std::lock_guard lock(mutex_);
    out << "# HELP frosto_requests_total Requests answered, by route and HTTP status.\n"
           "# TYPE frosto_requests_total counter\n";
    // Labels are written unescaped, so a route must hold no quote, backslash or newline.
    for (const auto& [key, count] : requests_)
        out << "frosto_requests_total{route=\"" << key.first << "\",status=\"" << key.second << "\"} "
            << count << "\n";
    out << "# HELP frosto_request_seconds From a request read whole to its answer sent.\n"
           "# TYPE frosto_request_seconds histogram\n";
    for (std::size_t i = 0; i < Bounds.size(); ++i)
        out << "frosto_request_seconds_bucket{le=\"" << Bounds[i] << "\"} " << buckets_[i] << "\n";
    out << "frosto_request_seconds_bucket{le=\"+Inf\"} " << count_ << "\n"
        << "frosto_request_seconds_sum " << seconds_ << "\n"
        << "frosto_request_seconds_count " << count_ << "\n";
    out << "# HELP frosto_registrations_total Score forms, by the reply the game got.\n"
           "# TYPE frosto_registrations_total counter\n";
    for (const auto& [reply, count] : registrations_)
        out << "frosto_registrations_total{reply=\"" << reply << "\"} " << count << "\n";
    std::string described;
    for (const Gauge& gauge : gauges) {
        const std::string family = gauge.name.substr(0, gauge.name.find('{'));
        // HELP and TYPE may appear once per family, so gauges differing only in labels must stand
        // next to each other in the list.
        if (family != described) {
            out << "# HELP " << family << " " << gauge.help << "\n# TYPE " << family << " "
                << (gauge.counter ? "counter" : "gauge") << "\n";
            described = family;
        }
        out << gauge.name << " " << gauge.value << "\n";
    }
    return out.str();
}

}  // namespace service
