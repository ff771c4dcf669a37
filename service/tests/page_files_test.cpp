// The pages' own files as a browser fetches them: the style sheet, the pictures
// and the site's icon, each with the type it is, the bytes of its kind, and a day
// in the browser's cache.
#include <gtest/gtest.h>

#include "service/tests/pages_fixture.h"

namespace service {

namespace {

using namespace servicetest;

class PageFilesTest : public PagesFixture {
protected:
    void SetUp() override { startService(); }
};

TEST_F(PageFilesTest, EachFileGoesOutWithItsTypeAndTheBytesOfItsKind) {
    const struct {
        const char* path;
        const char* type;
        std::string start;
    } files[] = {
        {"/filer/stil.css", "text/css; charset=utf-8", ""},
        {"/filer/pingvin.png", "image/png", "\x89PNG\r\n"},
        {"/filer/logo.png", "image/png", "\x89PNG\r\n"},
        // Browsers ask for it at the root, for the pages and the game's page alike.
        {"/favicon.ico", "image/vnd.microsoft.icon", std::string("\0\0\1\0", 4)},
    };
    auto client = service->client();
    for (const auto& file : files) {
        SCOPED_TRACE(file.path);
        const auto reply = client.Get(file.path);
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 200);
        EXPECT_EQ(reply->get_header_value("Content-Type"), file.type);
        EXPECT_EQ(reply->get_header_value("Cache-Control"), "public, max-age=86400");
        EXPECT_GT(reply->body.size(), 100u);
        EXPECT_EQ(reply->body.substr(0, file.start.size()), file.start);
    }
    EXPECT_EQ(client.Get("/filer/saknas.png")->status, 404);
    EXPECT_EQ(client.Get("/favicon.ico/mer")->status, 404);
}

// The icon a browser shows in its tab and its bookmarks: the game's penguin at
// 16, 32 and 48 pixels, each a 32-bit image with its transparency.
TEST_F(PageFilesTest, TheFaviconHoldsThePenguinAtTheSizesBrowsersShow) {
    auto client = service->client();
    const auto reply = client.Get("/favicon.ico");
    ASSERT_TRUE(reply);
    const std::string& icon = reply->body;
    const auto little = [&](std::size_t at, int bytes) {
        std::uint32_t value = 0;
        for (int i = bytes - 1; i >= 0; --i)
            value = value << 8 | static_cast<std::uint8_t>(icon.at(at + static_cast<std::size_t>(i)));
        return value;
    };
    ASSERT_GE(icon.size(), 6u);
    ASSERT_EQ(little(4, 2), 3u);
    const std::uint32_t sides[] = {16, 32, 48};
    for (std::size_t i = 0; i < std::size(sides); ++i) {
        SCOPED_TRACE(sides[i]);
        const std::size_t entry = 6 + 16 * i;
        EXPECT_EQ(little(entry, 1), sides[i]);
        EXPECT_EQ(little(entry + 1, 1), sides[i]);
        EXPECT_EQ(little(entry + 6, 2), 32u);  // bits per pixel
        const std::uint32_t size = little(entry + 8, 4);
        const std::uint32_t offset = little(entry + 12, 4);
        ASSERT_LE(offset + size, icon.size());
        // A bitmap of the side's colour rows and mask rows, transparent in its corner.
        EXPECT_EQ(little(offset + 4, 4), sides[i]);
        EXPECT_EQ(little(offset + 8, 4), 2 * sides[i]);
        EXPECT_EQ(static_cast<std::uint8_t>(icon.at(offset + 40 + 3)), 0) << "the corner is not transparent";
    }
}

}  // namespace

}  // namespace service
