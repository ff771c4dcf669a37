// The pages and the style sheet go out gzip-compressed to a browser that takes it so.
#pragma once

#include <string>
#include <string_view>

#include "service/http/web_exchange.h"

namespace service {

// "gzip" or "*" among the codings of an Accept-Encoding, with no zero weight ("gzip;q=0" refuses it).
bool acceptsGzip(std::string_view acceptEncoding);

// The bytes as one gzip member.
std::string gzipped(std::string_view bytes);

// Compresses a style sheet, or a page, for a browser whose Accept-Encoding is `acceptEncoding`.
// A page that carries a form's token goes as it is: compressed beside what a visitor typed,
// its length would give the token away a byte at a time (the attack known as BREACH).
void compressForBrowser(WebResponse& response, std::string_view acceptEncoding);

}  // namespace service
