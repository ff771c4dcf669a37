// The kept front page: rendered once for many readers at once, again when the
// boards' version moves or the day turns, and never kept when it is no page.
#include "service/site/boards_cache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace service {

namespace {

TEST(BoardsCacheTest, ReadersAtOnceWaitForOneRenderingAndChangesRenderAgain) {
    BoardsCache cache;
    std::atomic<int> renderings{0};
    const auto render = [&](int status) {
        return [&renderings, status] {
            ++renderings;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
            return WebResponse{status, "text/html", "boards " + std::to_string(renderings.load()), {}};
        };
    };
    std::vector<std::thread> readers;
    std::atomic<int> right{0};
    for (int i = 0; i < 8; ++i)
        readers.emplace_back([&] { right += cache.page(1, 100, render(200)).body == "boards 1"; });
    for (auto& reader : readers) reader.join();
    EXPECT_EQ(renderings, 1);
    EXPECT_EQ(right, 8);

    EXPECT_EQ(cache.page(2, 100, render(200)).body, "boards 2");  // a score changed a board
    EXPECT_EQ(cache.page(2, 101, render(200)).body, "boards 3");  // the day turned
    EXPECT_EQ(cache.page(2, 101, render(200)).body, "boards 3");
    EXPECT_EQ(cache.page(3, 101, render(503)).status, 503);  // the database failed: nothing kept
    EXPECT_EQ(cache.page(3, 101, render(200)).body, "boards 5");
    EXPECT_EQ(renderings, 5);
}

}  // namespace

}  // namespace service
