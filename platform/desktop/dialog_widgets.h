// The few dialog controls that FLTK has no ready widget for.
#pragma once

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Group.H>
#include <FL/Fl_Scrollbar.H>

#include <string>
#include <utility>
#include <vector>

namespace desktop {

// A push button whose bevel and focus mark grow with the dialog's scale.
class PushButton : public Fl_Button {
public:
    PushButton(int x, int y, int width, int height, int scale);

protected:
    void draw() override;
    int scale() const { return scale_; }

private:
    int scale_;
};

// A push button that Enter presses: drawn with a dark outline.
class DefaultPushButton : public PushButton {
public:
    using PushButton::PushButton;

protected:
    void draw() override;
};

// A frame with its caption set into the top edge; its line grows with the scale.
class GroupBox : public Fl_Box {
public:
    GroupBox(int x, int y, int width, int height, int scale);

protected:
    void draw() override;

private:
    int scale_;
};

// A read-only text of paragraphs (one per line of the text), wrapped at word
// boundaries to the field's width and scrolled vertically, never horizontally.
// On "paper" the text stands on one white page inside a light grey margin.
// The player selects with the mouse (or Ctrl+A) and copies with Ctrl+C.
class WrappedTextField : public Fl_Group {
public:
    WrappedTextField(int x, int y, int width, int height, Fl_Boxtype frame, bool scrollBar, bool paper,
                     int scale);

    void text(const std::string& utf8);  // lines end with '\n'
    const std::string& text() const { return text_; }
    // The lines the text takes at the field's width, and how many of them it shows at once.
    int lineCount();
    int visibleLines() const;

    int handle(int event) override;

protected:
    void draw() override;

private:
    void wrap();
    void wrapParagraph(std::size_t start, std::size_t end, int room);
    void scrollTo(int line);
    std::size_t offsetAt(int mouseX, int mouseY);
    void drawLine(std::size_t start, std::size_t length, int left, int baseline, int top, int height) const;
    std::string selection() const;
    static void scrolled(Fl_Widget* bar, void* field);

    Fl_Scrollbar* scrollBar_ = nullptr;
    bool paper_;
    int margin_;
    std::string text_;
    std::vector<std::pair<std::size_t, std::size_t>> lines_;  // start and length in text_
    bool wrapped_ = false;
    int topLine_ = 0;
    std::size_t anchor_ = 0;  // the selection runs from anchor_ to caret_, bytes in text_
    std::size_t caret_ = 0;
};

}  // namespace desktop
