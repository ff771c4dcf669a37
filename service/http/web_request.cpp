/*
 * Turns the server's request into the form the pages read. The query and a posted form pass
 * through the same decoding into one multimap, while cookies are cut apart but not decoded.
 * Repeated field names are all kept, which is how WebRequest::field can tell an ambiguous one.
 */
#include "service/http/web_request.h"

namespace service {

namespace {

std::map<std::string, std::string> cookiesOf(const std::string& header) {
    std::map<std::string, std::string> cookies;
    std::size_t start = 0;
    while (start < header.size()) {
        std::size_t end = header.find(';', start);
        if (end == std::string::npos) end = header.size();
        std::string pair = header.substr(start, end - start);
        pair.erase(0, pair.find_first_not_of(' '));
        const std::size_t equals = pair.find('=');
        // Only the first '=' splits, so "a=b=c" gives a the value "b=c". A piece without '=' is
        // dropped, and emplace keeps the earlier of two cookies with the same name.
        if (equals != std::string::npos) cookies.emplace(pair.substr(0, equals), pair.substr(equals + 1));
        start = end + 1;
    }
    return cookies;
}

// "a=1&b=x+y" into the fields, each name and value decoded.
void addFields(std::string_view text, std::multimap<std::string, std::string>& fields) {
    // Cutting comes before decoding, so "a=1%262" stays one field with the value "1&2".
    while (!text.empty()) {
        const std::size_t amp = text.find('&');
        const std::string_view pair = text.substr(0, amp);
        text = amp == std::string_view::npos ? std::string_view() : text.substr(amp + 1);
        if (pair.empty()) continue;
        const std::size_t equals = pair.find('=');
        fields.emplace(percentDecoded(pair.substr(0, equals), true),
                       equals == std::string_view::npos ? "" : percentDecoded(pair.substr(equals + 1), true));
    }
}

}  // namespace

WebRequest webRequestOf(const HttpRequest& request) {
    WebRequest web;
    web.method = request.method == "HEAD" ? "GET" : request.method;
    web.path = request.path;
    web.query = request.query;
    addFields(request.query, web.fields);
    // A name in both query and form counts twice, so field() returns empty for it. The prefix test
    // also admits a type followed by "; charset=utf-8".
    if (request.method == "POST" &&
        request.header("Content-Type").starts_with("application/x-www-form-urlencoded"))
        addFields(request.body, web.fields);
    web.cookies = cookiesOf(request.header("Cookie"));
    web.origin = request.header("Origin");
    web.ifNoneMatch = request.header("If-None-Match");
    web.client = request.client;
    return web;
}

}  // namespace service
