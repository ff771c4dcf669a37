/*
 * Draws a guarded number as a row of digits or of icons. The constructor used settles the mode,
 * and draw goes to drawDigits or drawIcons accordingly. Both read the number through value, so
 * drawing also checks the guard, and both let rowStart place the row about anchorX.
 */
#include "world/counter_display.h"

#include <charconv>

inline namespace game {
CounterDisplay bestScore;
}  // namespace game

CounterDisplay::CounterDisplay(const std::array<Image*, 10>& digitPictures, FrameSurface* frame)
    : digits(digitPictures), surface(frame) {}

CounterDisplay::CounterDisplay(Image* iconPicture, std::int32_t maximumIcons, FrameSurface* frame)
    : maxIcons(maximumIcons), spacing(3), iconMode(true), icon(iconPicture), surface(frame) {}

void CounterDisplay::setPosition(std::int32_t x, std::int32_t y) {
    anchorX = x;
    anchorY = y;
}

void CounterDisplay::draw() const {
    if (surface == nullptr) return;
    if (iconMode) {
        drawIcons();
    } else {
        drawDigits();
    }
}

// The step includes the gap after the last picture, so that gap counts in the alignment: three
// digits with a step of 10, centred on 389, start at 389 - 15 = 374.
std::int32_t CounterDisplay::rowStart(std::int32_t step, std::int32_t count) const {
    if (alignment == Centre) return anchorX - (step * count) / 2;
    if (alignment == Right) return anchorX - step * count;
    return anchorX;
}

void CounterDisplay::drawIcons() const {
    std::int32_t n = value();
    if (n > maxIcons) n = maxIcons;
    if (n <= 0) return;
    const std::int32_t step = icon->width + spacing;
    const std::int32_t x0 = rowStart(step, n);
    for (std::int32_t i = 0; i < n; ++i) surface->blit(*icon, x0 + i * step, anchorY);
}

void CounterDisplay::drawDigits() const {
    // The longest 32-bit number, -2147483648, takes 11 characters, so to_chars cannot run out of
    // room.
    char text[12];
    const auto written = std::to_chars(text, text + sizeof text, value());
    const auto length = static_cast<std::int32_t>(written.ptr - text);
    // Every digit takes the width of the 0, whatever its own picture's width.
    const std::int32_t step = digits[0]->width + spacing;
    const std::int32_t x0 = rowStart(step, length);
    for (std::int32_t i = 0; i < length; ++i) {
        // There is no picture for a minus sign: its place stays empty.
        if (text[i] == '-') continue;
        surface->blit(*digits[text[i] - '0'], x0 + i * step, anchorY);
    }
}
