/*
 * Decides whether a response may go out compressed, and compresses it with zlib.
 * compressForBrowser is the way in: it sorts out by content type and form token, asks acceptsGzip
 * about the browser, and replaces the body with what gzipped makes of it. Nothing is kept between
 * calls.
 */
#include "service/site/page_compression.h"

#include <zlib.h>

#include <algorithm>
#include <stdexcept>

namespace service {

namespace {

// The result points into the text given, so it must not outlive it; blank text gives an empty
// view.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

}  // namespace

// Goes through the list item by item: in "br, gzip;q=0.5" the first is passed over and the second
// accepts.
bool acceptsGzip(std::string_view acceptEncoding) {
    while (!acceptEncoding.empty()) {
        const std::size_t comma = acceptEncoding.find(',');
        const std::string_view item = acceptEncoding.substr(0, comma);
        acceptEncoding =
            comma == std::string_view::npos ? std::string_view() : acceptEncoding.substr(comma + 1);
        const std::size_t semicolon = item.find(';');
        const std::string_view coding = trimmed(item.substr(0, semicolon));
        if (coding != "gzip" && coding != "*") continue;
        const std::string_view weight =
            semicolon == std::string_view::npos ? std::string_view() : trimmed(item.substr(semicolon + 1));
        // Zero may be written "q=0", "q=0.0" or "q=0.000": after "q=0" only dots and zeros may
        // follow. In "q=0.5" the 5 is found, so the weight counts.
        const bool zero =
            weight.starts_with("q=0") && weight.substr(3).find_first_not_of(".0") == std::string_view::npos;
        if (!zero) return true;
    }
    return false;
}

std::string gzipped(std::string_view bytes) {
    z_stream stream{};
    // 15 bits of window, and 16 more for a gzip header and trailer around the deflate stream.
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("zlib could not start");
    // deflateBound gives the most the output can take, so a single call with Z_FINISH has room to
    // complete.
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    // total_out is read before deflateEnd, and deflateEnd runs before the result is judged, so the
    // throw below leaves no zlib state behind.
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw std::runtime_error("zlib could not compress a page");
    return out;
}

void compressForBrowser(WebResponse& response, std::string_view acceptEncoding) {
    const bool styleSheet = response.contentType.starts_with("text/css");
    const bool page = response.contentType.starts_with("text/html");
    if (!styleSheet && !page) return;
    if (page && response.body.find("name=\"formtoken\"") != std::string::npos) return;
    // Set even when the body then goes uncompressed, so a cache keeps the two forms apart.
    response.headers.emplace_back("Vary", "Accept-Encoding");
    if (response.body.empty() || !acceptsGzip(acceptEncoding)) return;
    response.body = gzipped(response.body);
    response.headers.emplace_back("Content-Encoding", "gzip");
}

}  // namespace service
