// A request to one of the service's web pages and the answer to it, apart from
// the HTTP library.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace service {

struct WebRequest {
    std::string method;  // "GET" or "POST"
    std::string path;
    std::string query;                               // as sent, after the '?'
    std::multimap<std::string, std::string> fields;  // the query's or the posted form's
    std::map<std::string, std::string> cookies;
    std::string origin;       // the Origin header, or empty
    std::string ifNoneMatch;  // the If-None-Match header: the ETags of what the browser keeps
    std::string client;       // the sender's address

    // The field's value; empty when it is absent or given more than once.
    std::string field(const std::string& name) const {
        if (fields.count(name) != 1) return "";
        return fields.find(name)->second;
    }
};

struct WebResponse {
    int status = 200;
    std::string contentType = "text/html; charset=utf-8";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;
};

}  // namespace service
