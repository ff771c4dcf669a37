// A guarded counter that draws itself into the frame, as decimal digits or as a
// row of icons. It borrows its pictures and its surface from the World.
#pragma once

#include <array>
#include <cstdint>

#include "graphics/frame_surface.h"
#include "graphics/image.h"
#include "world/guarded_counter.h"

class CounterDisplay : public GuardedCounter {
public:
    // How the row stands about anchorX; any other value acts as Left.
    static constexpr std::int32_t Centre = 0;
    static constexpr std::int32_t Left = 1;
    static constexpr std::int32_t Right = 2;

    // Only for bestScore, which is never drawn.
    CounterDisplay() = default;
    CounterDisplay(const std::array<Image*, 10>& digitPictures, FrameSurface* frame);
    CounterDisplay(Image* iconPicture, std::int32_t maximumIcons, FrameSurface* frame);
    ~CounterDisplay() override = default;

    void setPosition(std::int32_t x, std::int32_t y);
    void draw() const;

    std::int32_t maxIcons = 0;
    std::int32_t spacing = 0;
    std::int32_t alignment = Left;
    bool iconMode = false;
    std::int32_t anchorX = 0;
    std::int32_t anchorY = 0;
    std::array<Image*, 10> digits{};
    Image* icon = nullptr;
    FrameSurface* surface = nullptr;

private:
    std::int32_t rowStart(std::int32_t step, std::int32_t count) const;
    void drawIcons() const;
    void drawDigits() const;
};

inline namespace game {
// The best score of the run; lives for the whole program.
extern CounterDisplay bestScore;
}  // namespace game
