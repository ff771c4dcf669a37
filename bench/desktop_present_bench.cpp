// The desktop's whole present at scales 1 to 4, as the game window does it: the
// changed rows found, looked up in the screen-pixel table, scaled and handed to
// the X server (shared memory where it offers it). Beside it, a memcpy of the
// scaled 32-bit picture of the same size, the floor any present stands on.
// Needs an X display: run it under Xvfb (bench/desktop_figures.sh does).
#include <benchmark/benchmark.h>

#include <FL/Fl.H>
#include <FL/Fl_Window.H>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "graphics/frame_surface.h"
#include "platform/desktop/frame_widget.h"

namespace {

struct Frames {
    std::vector<std::uint8_t> first;
    std::vector<std::uint8_t> second;  // differs from the first in every row
    platform::Palette palette;
};

Frames makeFrames() {
    Frames frames;
    frames.first.resize(static_cast<std::size_t>(FrameStride) * FrameHeight);
    for (std::size_t i = 0; i < frames.first.size(); ++i)
        frames.first[i] = static_cast<std::uint8_t>(i * 7 % 236);
    frames.second = frames.first;
    for (int y = 0; y < FrameHeight; ++y)
        frames.second[static_cast<std::size_t>(y) * FrameStride + y % FrameWidth] ^= 1;
    for (std::size_t i = 0; i < frames.palette.size(); ++i) {
        frames.palette[i] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i),
                             static_cast<std::uint8_t>(i * 3)};
    }
    return frames;
}

// A window showing nothing but the picture at `scale`.
struct PictureWindow {
    explicit PictureWindow(int scale) : window(FrameWidth * scale, FrameHeight * scale) {
        frame = new desktop::FrameWidget(0, 0, window.w(), window.h(), FrameWidth, FrameHeight);
        window.end();
        window.show();
        while (!window.visible()) Fl::wait(0.1);
        Fl::check();
    }
    Fl_Window window;
    desktop::FrameWidget* frame = nullptr;
};

// The window at `scale` with every row of its picture changing from one frame to the next.
struct ChangingPicture {
    explicit ChangingPicture(int scale) : frames(makeFrames()), shown(scale) {}
    void presentNext() {
        const auto& pixels = odd ? frames.second : frames.first;
        shown.frame->present({pixels.data(), FrameStride, FrameWidth, FrameHeight}, frames.palette);
        odd = !odd;
    }
    Frames frames;
    PictureWindow shown;
    bool odd = false;
};

// The headline: as the game presents, one frame every 40 ms, the toolkit's
// events taken after each. Only the present and the event handling are timed, not the sleep between.
void presentAtTheGamesPace(benchmark::State& state) {
    ChangingPicture picture(static_cast<int>(state.range(0)));
    auto due = std::chrono::steady_clock::now();
    for (auto _ : state) {
        picture.presentNext();
        Fl::check();
        state.PauseTiming();
        due += std::chrono::milliseconds(40);
        std::this_thread::sleep_until(due);
        state.ResumeTiming();
    }
}

// Frames back to back: cheaper than at the game's pace (caches stay warm, the
// server never idles), so a floor for the present, not its cost in play.
void presentBackToBack(benchmark::State& state) {
    ChangingPicture picture(static_cast<int>(state.range(0)));
    for (auto _ : state) picture.presentNext();
    state.SetItemsProcessed(state.iterations() * FrameWidth * FrameHeight);
}

void presentNothingChanged(benchmark::State& state) {
    const Frames frames = makeFrames();
    PictureWindow shown(static_cast<int>(state.range(0)));
    const platform::FrameView first{frames.first.data(), FrameStride, FrameWidth, FrameHeight};
    for (auto _ : state) shown.frame->present(first, frames.palette);
}

// The table lookup and scaling alone, into ordinary memory: the present's own work without the hand-over.
void scaleEveryRow(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const Frames frames = makeFrames();
    const platform::FrameView first{frames.first.data(), FrameStride, FrameWidth, FrameHeight};
    const platform::PixelTable table = platform::makePixelTable(frames.palette, {});
    const std::size_t stride = static_cast<std::size_t>(FrameWidth) * scale;
    std::vector<std::uint32_t> out(stride * FrameHeight * scale);
    for (auto _ : state) {
        platform::scaleRows(first, table, scale, {out.data(), stride}, 0, FrameHeight);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
}

void memcpyScaledPicture(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    const std::size_t bytes = static_cast<std::size_t>(FrameWidth) * scale * FrameHeight * scale * 4;
    std::vector<std::uint8_t> from(bytes, 1);
    std::vector<std::uint8_t> to(bytes);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), bytes);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(presentAtTheGamesPace)->DenseRange(1, 4)->Iterations(25)->Repetitions(3);
BENCHMARK(presentBackToBack)->DenseRange(1, 4)->Repetitions(3);
BENCHMARK(scaleEveryRow)->DenseRange(1, 4)->Repetitions(3);
BENCHMARK(memcpyScaledPicture)->DenseRange(1, 4)->Repetitions(3);
BENCHMARK(presentNothingChanged)->Arg(3);
