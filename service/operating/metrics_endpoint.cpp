/*
 * Answers with whatever text_ gives at that moment, but only on a path the route table assigns to
 * the metrics; other paths get a 404, and refusals an empty body.
 */
#include "service/operating/metrics_endpoint.h"

#include "service/site/route_table.h"

namespace service {

WebResponse MetricsEndpoint::answer(const HttpRequest& request) {
    const Route* route = routeOf(request.path);
    if (!route || route->by != Answerer::Metrics)
        return {404, "text/plain; charset=utf-8", "Sidan finns inte.", {}};
    return {200, "text/plain; version=0.0.4", text_(), {}};
}

WebResponse MetricsEndpoint::refusal(const HttpRequest&, int status) {
    return {status, "text/plain; charset=utf-8", "", {}};
}

}  // namespace service
