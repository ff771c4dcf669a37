// The floor of a start: a bare FLTK window of the game's size and name that
// draws one picture with fl_draw_image and ends a second later. The start
// figures time it beside the game (bench/start_figures.sh).
#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>

#include <cstdint>
#include <vector>

namespace {

constexpr int Width = 421;
constexpr int Height = 271;

class PictureWindow : public Fl_Window {
public:
    PictureWindow()
        : Fl_Window(Width, Height, "Frosto"), pixels_(static_cast<std::size_t>(Width) * Height * 3) {
        for (std::size_t i = 0; i < pixels_.size(); ++i) pixels_[i] = static_cast<std::uint8_t>(i * 7);
    }

    void draw() override {
        fl_draw_image(pixels_.data(), 0, 0, Width, Height, 3);
        Fl::add_timeout(1.0, [](void*) { Fl::first_window()->hide(); });
    }

private:
    std::vector<std::uint8_t> pixels_;
};

}  // namespace

int main() {
    PictureWindow window;
    window.show();
    return Fl::run();
}
