// The game in the browser, served at /spela/: the page and the files of the
// browser build, read once at start-up from its folder (the build's web/site).
// The program, its scripts and its icons are named by a hash of their contents
// and may be kept by browsers for good; the page, its web app manifest and its
// service worker are asked for afresh.
// Each file goes out gzip-compressed to a browser that takes it so.
#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "service/http/web_exchange.h"

namespace service {

class GameFiles {
public:
    // An empty folder name serves no game; a folder that cannot be read, or holds
    // no page, serves none either, and `problem` says why.
    GameFiles(const std::filesystem::path& folder, std::string& problem);

    // The file at `path` (/spela/ and below, or /spela, which is sent on to /spela/) for a
    // request whose Accept-Encoding is `acceptEncoding`.
    WebResponse answer(const std::string& path, const std::string& acceptEncoding) const;

private:
    struct File {
        std::string contentType;
        std::string plain;
        std::string gzip;  // empty when the folder holds no compressed form
    };
    std::map<std::string, File> files_;  // by name, "index.html" for the page
    std::string pagePolicy_;             // the page's Content-Security-Policy
};

}  // namespace service
