// The files of the browser game at /spela/: their types, their gzip form for the
// browsers that take it, how long a browser may keep them, and nothing else.
#include <gtest/gtest.h>

#include <fstream>

#include "service/site/game_files.h"
#include "service/site/route_table.h"
#include "tests/support/temp_folder.h"

namespace {

using service::GameFiles;
using service::WebResponse;

// Names are compared exactly, case included, and the first match wins. A missing header gives "",
// so a case that expects "" passes whether the header is absent or empty.
std::string headerOf(const WebResponse& reply, const std::string& name) {
    for (const auto& [header, value] : reply.headers) {
        if (header == name) return value;
    }
    return "";
}

class GameFilesTest : public ::testing::Test {
protected:
    // Binary mode keeps the bytes as given, zeros included. The stream is a temporary, so the file
    // is flushed and closed before the next statement reads the folder.
    void write(const std::string& name, const std::string& bytes) {
        std::ofstream(folder.path() / name, std::ios::binary) << bytes;
    }

    support::TempFolder folder;
};

TEST_F(GameFilesTest, EachFileGoesOutWithItsTypeItsGzipFormAndHowLongItMayBeKept) {
    write("index.html", "<style>b{}</style><p>sida</p>");
    // Not real gzip data: the marker text shows in the reply's body which of the two files was
    // sent, and that it went out unchanged.
    write("index.html.gz", "GZ-PAGE");
    // The length is given because the bytes begin with a zero; without it the string would end
    // there and the file would be empty.
    write("frosto-00ff.wasm", std::string("\0asm\1\0\0\0", 8));
    write("frosto-00ff.wasm.gz", "GZ-WASM");
    // Has no .gz beside it, so even a browser that takes gzip must get the plain bytes and no
    // Content-Encoding.
    write("frosto-11aa.js", "var Module;");
    write("frosto-22bb.png", "PNG");
    write("frosto.webmanifest", "{}");
    write("service_worker.js", "self;");
    write("notes.txt", "not served");
    std::string problem;
    // The folder is filled first, since the constructor already reports on what it finds there.
    const GameFiles files(folder.path(), problem);
    ASSERT_EQ(problem, "");

    struct Case {
        std::string path;
        std::string acceptEncoding;
        int status;
        std::string type;
        std::string body;
        std::string encoding;
        std::string caching;
    };
    // Names with a hex part may be kept for a year (31536000 s is 365 days); the fixed names must
    // be checked again at each use. "gzip;q=0" names gzip only to refuse it, so that row gets the
    // plain bytes.
    const Case cases[] = {
        {"/spela/", "", 200, "text/html; charset=utf-8", "<style>b{}</style><p>sida</p>", "", "no-cache"},
        {"/spela/", "gzip, deflate, br", 200, "text/html; charset=utf-8", "GZ-PAGE", "gzip", "no-cache"},
        {"/spela/frosto-00ff.wasm", "gzip", 200, "application/wasm", "GZ-WASM", "gzip",
         "public, max-age=31536000, immutable"},
        {"/spela/frosto-00ff.wasm", "gzip;q=0, br", 200, "application/wasm", std::string("\0asm\1\0\0\0", 8),
         "", "public, max-age=31536000, immutable"},
        {"/spela/frosto-11aa.js", "gzip", 200, "text/javascript; charset=utf-8", "var Module;", "",
         "public, max-age=31536000, immutable"},
        {"/spela/frosto-22bb.png", "", 200, "image/png", "PNG", "", "public, max-age=31536000, immutable"},
        {"/spela/frosto.webmanifest", "", 200, "application/manifest+json", "{}", "", "no-cache"},
        {"/spela/service_worker.js", "", 200, "text/javascript; charset=utf-8", "self;", "", "no-cache"},
        {"/spela/notes.txt", "", 404, "text/plain; charset=utf-8", "Spelet finns inte på den här servern.",
         "", ""},
        {"/spela/../index.html", "", 404, "text/plain; charset=utf-8",
         "Spelet finns inte på den här servern.", "", ""},
        {"/spela/frosto-00ff.wasm.gz", "", 404, "text/plain; charset=utf-8",
         "Spelet finns inte på den här servern.", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + c.acceptEncoding);
        // The refused paths are routed here too, so their 404 is the game files' own answer.
        EXPECT_EQ(service::routeOf(c.path)->by, service::Answerer::GameFiles);
        const WebResponse reply = files.answer(c.path, c.acceptEncoding);
        EXPECT_EQ(reply.status, c.status);
        EXPECT_EQ(reply.contentType, c.type);
        EXPECT_EQ(reply.body, c.body);
        EXPECT_EQ(headerOf(reply, "Content-Encoding"), c.encoding);
        EXPECT_EQ(headerOf(reply, "Cache-Control"), c.caching);
    }
    // The page's own style sheet is allowed by its hash, and nothing else inline.
    EXPECT_EQ(
        headerOf(files.answer("/spela/", ""), "Content-Security-Policy"),
        "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self' 'sha256-7yqHVAesot11p6HczDsgKRipvI5UPgs97z80zNXlans='");
    // Without the closing slash the browser would resolve the page's relative links against the
    // root.
    const WebResponse bare = files.answer("/spela", "");
    EXPECT_EQ(bare.status, 301);
    EXPECT_EQ(headerOf(bare, "Location"), "/spela/");
    // Sharing the first letters is not enough to be routed to the game.
    EXPECT_EQ(service::routeOf("/spelaren/"), nullptr);
}

TEST_F(GameFilesTest, AFolderWithoutThePageServesNoGameAndSaysWhy) {
    write("frosto-00ff.wasm", "wasm");
    std::string problem;
    const GameFiles files(folder.path(), problem);
    EXPECT_NE(problem.find("holds no index.html"), std::string::npos) << problem;
    // The file is there, but without the page nothing is served.
    EXPECT_EQ(files.answer("/spela/frosto-00ff.wasm", "").status, 404);

    std::string none;
    // A folder that does not exist is reported through the string as well, and the object can
    // still be asked.
    const GameFiles missing(folder.path() / "saknas", none);
    EXPECT_NE(none.find("cannot be read"), std::string::npos) << none;
    EXPECT_EQ(missing.answer("/spela/", "").status, 404);
}

}  // namespace
