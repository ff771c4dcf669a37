// The scaled picture in the form the X server takes it, and the hand-over of
// its rows. Where the server offers shared memory (MIT-SHM) and the screen is
// true colour with 32-bit pixels, the picture lives in segments the server
// reads itself, which tells when it has read one (ShmCompletion); otherwise FLTK
// converts and sends it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/frame_scaler.h"

namespace desktop {

// A shared picture of at most this many bytes is kept twice, one written while
// the server may still read the other. That spares a wait only when frames come
// back to back; the game presents every 40 ms, long after the server has read
// the one picture, and there a second picture is only colder memory to write:
// measured paced, one picture presents faster at every scale (see
// bench/desktop_present_bench.cpp), so the game keeps one.
inline constexpr std::size_t DefaultTwoPictureBytes = 0;
// For the benchmark's comparisons: pictures made after this take the new limit.
void setTwoPictureBytes(std::size_t bytes);

class ScreenImage {
public:
    ScreenImage();
    ~ScreenImage();
    ScreenImage(const ScreenImage&) = delete;
    ScreenImage& operator=(const ScreenImage&) = delete;

    // Makes room for a picture of width x height; its contents are then
    // undefined. False when no memory can be had.
    bool resize(int width, int height);
    int width() const;
    int height() const;

    // Where the picture is written, and in which layout of the channels.
    platform::ScaledView view();
    platform::PixelLayout layout() const;

    // Before the picture is written again: where the server reads shared
    // memory there are two pictures, used in turn, and this takes the one it is
    // not reading (waiting for it only when it still reads both). Returns which
    // picture is now written, 0 or 1 (always 0 with one), so the writer knows
    // what that one has missed.
    int settle();

    // Sends rows first up to, not including, end of the picture to the current
    // FLTK window, the picture's top left at (x, y) of the window.
    void show(int first, int end, int x, int y);

    // True when the server reads the picture from shared memory.
    bool shared() const;

private:
    struct Store;
    std::unique_ptr<Store> store_;
};

}  // namespace desktop
