// A request as the pages read it: the fields of its query and of a posted form
// decoded, its cookies apart.
#pragma once

#include "service/http/http_server.h"
#include "service/http/web_exchange.h"

namespace service {

// HEAD is read as GET: the server leaves out the body of its answer.
WebRequest webRequestOf(const HttpRequest& request);

}  // namespace service
