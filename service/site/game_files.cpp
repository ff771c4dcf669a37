#include "service/site/game_files.h"

#include "service/site/page_compression.h"

#include <sodium.h>

#include <fstream>
#include <iterator>
#include <string_view>

#include "service/site/route_table.h"

namespace service {

namespace {

// The browser build is a few hundred KiB: a file far larger is no part of it.
constexpr std::uintmax_t MaxFileBytes = 16 * 1024 * 1024;
constexpr std::size_t MaxFiles = 64;
constexpr const char* PageName = "index.html";

std::string contentTypeOf(const std::filesystem::path& name) {
    const std::string extension = name.extension().string();
    if (extension == ".html") return "text/html; charset=utf-8";
    if (extension == ".js") return "text/javascript; charset=utf-8";
    if (extension == ".wasm") return "application/wasm";
    if (extension == ".css") return "text/css; charset=utf-8";
    if (extension == ".png") return "image/png";
    if (extension == ".webmanifest") return "application/manifest+json";
    return "";
}

// The files named by a hash of their contents ("frosto-" and the hash) never
// change under their names; the page, the manifest and the worker keep theirs.
bool namedByContents(const std::string& name) {
    return name.starts_with("frosto-");
}

// The policy's sources for the page's own style sheets: the SHA-256 of each
// <style> element's text, as 'sha256-...'.
std::string styleHashes(const std::string& page) {
    std::string sources;
    for (std::size_t at = page.find("<style>"); at != std::string::npos; at = page.find("<style>", at)) {
        at += std::string_view("<style>").size();
        const std::size_t end = page.find("</style>", at);
        if (end == std::string::npos) break;
        unsigned char digest[crypto_hash_sha256_BYTES];
        crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(page.data() + at), end - at);
        char base64[sodium_base64_ENCODED_LEN(crypto_hash_sha256_BYTES, sodium_base64_VARIANT_ORIGINAL)];
        sodium_bin2base64(base64, sizeof base64, digest, sizeof digest, sodium_base64_VARIANT_ORIGINAL);
        sources += std::string(" 'sha256-") + base64 + "'";
        at = end;
    }
    return sources;
}

bool readWhole(const std::filesystem::path& path, std::string& bytes) {
    std::error_code failure;
    const std::uintmax_t size = std::filesystem::file_size(path, failure);
    if (failure || size > MaxFileBytes) return false;
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

WebResponse notFound() {
    return {404, "text/plain; charset=utf-8", "Spelet finns inte på den här servern.", {}};
}

}  // namespace

GameFiles::GameFiles(const std::filesystem::path& folder, std::string& problem) {
    if (folder.empty()) return;
    std::error_code failure;
    std::filesystem::directory_iterator entries(folder, failure);
    if (failure) {
        problem = "the game's folder " + folder.string() + " cannot be read";
        return;
    }
    for (const auto& entry : entries) {
        const std::filesystem::path name = entry.path().filename();
        const bool compressed = name.extension() == ".gz";
        const std::filesystem::path served = compressed ? name.stem() : name;
        if (!entry.is_regular_file() || contentTypeOf(served).empty()) continue;
        if (files_.size() >= MaxFiles && !files_.contains(served.string())) break;
        File& file = files_[served.string()];
        file.contentType = contentTypeOf(served);
        if (!readWhole(entry.path(), compressed ? file.gzip : file.plain)) {
            problem = "the game's file " + entry.path().string() + " cannot be read";
            files_.clear();
            return;
        }
    }
    // A compressed form without its plain one cannot go to every browser.
    std::erase_if(files_, [](const auto& named) { return named.second.plain.empty(); });
    if (!files_.contains(PageName)) {
        problem = "the game's folder " + folder.string() + " holds no " + PageName;
        files_.clear();
        return;
    }
    // The page's policy: its scripts and everything else from here, the program
    // compiled by the page's own script, and its own style sheet.
    pagePolicy_ = "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'" +
                  styleHashes(files_.at(PageName).plain);
}

WebResponse GameFiles::answer(const std::string& path, const std::string& acceptEncoding) const {
    if (files_.empty()) return notFound();
    if (!path.starts_with(GamePath)) return {301, "text/plain; charset=utf-8", "", {{"Location", GamePath}}};
    const std::string name = path == GamePath ? PageName : path.substr(std::string(GamePath).size());
    const auto found = files_.find(name);
    if (found == files_.end() || name.find('/') != std::string::npos) return notFound();
    const File& file = found->second;
    WebResponse reply{200, file.contentType, file.plain, {}};
    if (!file.gzip.empty()) {
        reply.headers.emplace_back("Vary", "Accept-Encoding");
        if (acceptsGzip(acceptEncoding)) {
            reply.body = file.gzip;
            reply.headers.emplace_back("Content-Encoding", "gzip");
        }
    }
    reply.headers.emplace_back("Cache-Control",
                               namedByContents(name) ? "public, max-age=31536000, immutable" : "no-cache");
    if (name == PageName) {
        reply.headers.emplace_back("Content-Security-Policy", pagePolicy_);
        reply.headers.emplace_back("X-Frame-Options", "DENY");
    }
    return reply;
}

}  // namespace service
