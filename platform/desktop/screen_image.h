// The scaled picture in the form the X server takes it, and the hand-over of
// its rows. Where the server offers shared memory (MIT-SHM) and the screen is
// true colour with 32-bit pixels, the picture lives in a segment the server
// reads itself, which tells when it has read it (ShmCompletion); otherwise FLTK
// converts and sends it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/frame_scaler.h"

namespace desktop {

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
    // memory, waits until it has read the last put. The game presents every
    // 40 ms, long after that, so one picture is enough (a second, written in
    // turn, was measured slower: colder memory to write).
    void settle();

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
