// The whole game, its own main loop and the desktop backend, on an X display of
// the test's own, played with nothing but a virtual gamepad plugged in while the
// game runs: its start button starts a game, its d-pad and left stick move the
// penguin, as screenshots of the game window show.
#include <FL/Fl.H>
#include <SDL.h>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/game_state.h"
#include "app/program.h"
#include "graphics/frame_surface.h"
#include "platform/desktop/game_window.h"
#include "platform/desktop/sdl_library.h"
#include "tests/desktop/virtual_pad.h"
#include "tests/support/child_process.h"
#include "tests/support/wait_until.h"

namespace {

using namespace std::chrono_literals;

using support::waitUntil;

struct Colour {
    int red;
    int green;
    int blue;
};

// A part of the frame, in frame pixels.
struct Area {
    int x;
    int y;
    int width;
    int height;
};
// Where things are in the frame and their colours, as the game's art draws them.
constexpr Area Maze{0, 0, 340, 271};
constexpr Area Banner{112, 58, 130, 22};  // "GAME OVER" over the maze
constexpr Colour PenguinBlack{24, 26, 38};
constexpr Colour BannerGold{250, 156, 44};

struct Point {
    double x;
    double y;
};

// The game window as a screenshot shows it, read in frame pixels below the menu bar.
class Screenshot {
public:
    // Parses ImageMagick's binary PPM; false for anything else.
    bool read(const std::string& ppm) {
        std::istringstream in(ppm);
        std::string magic;
        int maximum = 0;
        if (!(in >> magic >> width_ >> height_ >> maximum) || magic != "P6" || maximum != 255) return false;
        in.get();
        pixels_.assign(std::istreambuf_iterator<char>(in), {});
        scale_ = width_ / FrameWidth;
        barHeight_ = height_ - FrameHeight * scale_;
        return scale_ >= 1 && barHeight_ >= 0 && pixels_.size() == 3u * width_ * height_;
    }

    // The centre of the pixels of exactly this colour in the area, or none.
    std::optional<Point> centreOf(Colour colour, Area area) const {
        double x = 0;
        double y = 0;
        int count = 0;
        forEachPixel(area, [&](int px, int py, Colour found) {
            if (found.red != colour.red || found.green != colour.green || found.blue != colour.blue) return;
            x += px;
            y += py;
            ++count;
        });
        if (count == 0) return std::nullopt;
        return Point{x / count / scale_, y / count / scale_};
    }

    // Pixels in the area of about this colour.
    int countNear(Colour colour, Area area) const {
        int count = 0;
        forEachPixel(area, [&](int, int, Colour found) {
            const int dr = found.red - colour.red;
            const int dg = found.green - colour.green;
            const int db = found.blue - colour.blue;
            if (dr * dr + dg * dg + db * db <= 2800) ++count;
        });
        return count;
    }

private:
    // Every screen pixel of a frame area, at frame-relative screen coordinates.
    void forEachPixel(Area area, const std::function<void(int, int, Colour)>& visit) const {
        for (int y = area.y * scale_; y < (area.y + area.height) * scale_; ++y) {
            for (int x = area.x * scale_; x < (area.x + area.width) * scale_; ++x) {
                const std::size_t at = 3u * (static_cast<std::size_t>(y + barHeight_) * width_ + x);
                visit(x, y,
                      {static_cast<unsigned char>(pixels_[at]), static_cast<unsigned char>(pixels_[at + 1]),
                       static_cast<unsigned char>(pixels_[at + 2])});
            }
        }
    }

    int width_ = 0;
    int height_ = 0;
    int scale_ = 0;
    int barHeight_ = 0;
    std::string pixels_;
};

// The player: from a thread beside the game's main loop, it finds the window,
// clicks it into focus, plugs in a pad, plays and looks. Its pad calls are SDL's
// joystick calls, which take SDL's joystick lock; everything else is other programs.
class PadPlayer {
public:
    explicit PadPlayer(std::string display) : display_(std::move(display)) {}

    void play() {
        ASSERT_TRUE(waitUntil([&] { return !(window_ = findGameWindow()).empty(); }, 30s))
            << "no game window";
        run({"xdotool", "windowfocus", "--sync", window_});
        Screenshot shot;
        ASSERT_TRUE(waitUntil([&] { return look(shot) && bannerShown(shot); }, 20s))
            << "the finished-game screen never showed";
        ASSERT_TRUE(waitUntil([] { return gamepadsStarted(); }, 10s)) << "the game never started its pads";
        std::this_thread::sleep_for(300ms);  // frames read the pads with none plugged in

        VirtualPad pad;
        pad.press(SDL_CONTROLLER_BUTTON_START, true);
        std::this_thread::sleep_for(200ms);
        pad.press(SDL_CONTROLLER_BUTTON_START, false);
        ASSERT_TRUE(waitUntil([&] { return look(shot) && !bannerShown(shot); }, 5s))
            << "the pad's start button did not start a game";

        const std::optional<Point> started = shot.centreOf(PenguinBlack, Maze);
        ASSERT_TRUE(started) << "no penguin in the maze";
        std::this_thread::sleep_for(1s);
        const std::optional<Point> idle = penguinSeen();
        ASSERT_TRUE(idle);
        EXPECT_NEAR(idle->x, started->x, 0.5) << "the penguin moved with nothing held";
        EXPECT_NEAR(idle->y, started->y, 0.5) << "the penguin moved with nothing held";

        // Held until the penguin has gone a good way (a busy machine runs fewer frames).
        pad.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
        const std::optional<Point> wentLeft = penguinOnceItHas([&](Point p) { return p.x < idle->x - 8; });
        pad.press(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
        ASSERT_TRUE(wentLeft);
        EXPECT_LT(wentLeft->x, idle->x - 8) << "the d-pad's left did not take the penguin left";
        EXPECT_NEAR(wentLeft->y, idle->y, 1.0);

        // It goes on to the left by itself until it is turned round.
        pad.push(SDL_CONTROLLER_AXIS_LEFTX, 32767);
        const std::optional<Point> wentRight =
            penguinOnceItHas([&](Point p) { return p.x > wentLeft->x + 8; });
        pad.push(SDL_CONTROLLER_AXIS_LEFTX, 0);
        ASSERT_TRUE(wentRight);
        EXPECT_GT(wentRight->x, wentLeft->x + 8) << "the stick pushed right did not turn the penguin round";
        EXPECT_NEAR(wentRight->y, idle->y, 1.0);
    }

private:
    std::string run(const std::vector<std::string>& command) const {
        return support::runAndCapture(command, support::environmentWith({{"DISPLAY", display_}}), 10s);
    }

    std::string findGameWindow() const {
        const std::string found = run({"xdotool", "search", "--onlyvisible", "--name", "^Frosto$"});
        return found.substr(0, found.find('\n'));
    }

    bool look(Screenshot& shot) const {
        return shot.read(run({"import", "-window", window_, "-depth", "8", "ppm:-"}));
    }

    std::optional<Point> penguinSeen() const {
        Screenshot shot;
        if (!look(shot)) return std::nullopt;
        return shot.centreOf(PenguinBlack, Maze);
    }

    // Where the penguin is seen once it is where `arrived` says, or at last after five seconds.
    std::optional<Point> penguinOnceItHas(const std::function<bool(Point)>& arrived) const {
        std::optional<Point> seen;
        waitUntil([&] { return (seen = penguinSeen()) && arrived(*seen); }, 5s);
        return seen;
    }

    static bool bannerShown(const Screenshot& shot) { return shot.countNear(BannerGold, Banner) > 100; }

    static bool gamepadsStarted() {
        decltype(&SDL_WasInit) wasInit = nullptr;
        return desktop::sdl::bind(wasInit, "SDL_WasInit") && wasInit(SDL_INIT_GAMECONTROLLER) != 0;
    }

    std::string display_;
    std::string window_;
};

// Closes the game window, as its close box does, once the player is done.
void closeWhenPlayed(void* done) {
    if (!static_cast<std::atomic<bool>*>(done)->load()) {
        Fl::repeat_timeout(0.05, closeWhenPlayed, done);
        return;
    }
    if (desktop::gameWindow() != nullptr)
        desktop::queueWindowEvent({platform::WindowEvent::Kind::CloseRequest, 0});
}

TEST(GamepadPlayTest, APadPluggedInWhileTheGameRunsStartsAGameAndMovesThePenguinWithItsDpadAndStick) {
    std::string displayName;
    const auto display = support::startXvfb("1024x768x24", displayName);
    ASSERT_NE(display, nullptr) << "Xvfb did not start";
    setenv("DISPLAY", displayName.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Loaded here, before the player's thread looks SDL's functions up in it.
    std::string error;
    ASSERT_TRUE(desktop::sdl::load(error)) << error;
    resetGameState();

    std::atomic<bool> done = false;
    PadPlayer player(displayName);
    Fl::add_timeout(0.05, closeWhenPlayed, &done);
    std::thread playing([&] {
        player.play();
        done = true;
    });
    const int status = runProgram();
    playing.join();
    Fl::remove_timeout(closeWhenPlayed, &done);
    EXPECT_EQ(status, 0);
}

}  // namespace
