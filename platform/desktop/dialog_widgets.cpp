/*
 * Draws and drives the push buttons, group frames and read-only wrapped text of a dialog, with
 * bevels, margins and lines that grow with a scale factor. The text field keeps one UTF-8 string
 * and refers to it by byte offsets: wrapped lines are start and length pairs, and the selection is
 * two offsets. Setting a text only marks the lines stale; the next drawing, line count or mouse
 * hit wraps them with the label font. Wheel, keys, scroll bar and dragging move the view through
 * one clamping function, which keeps the top line and the bar in step.
 */
#include "platform/desktop/dialog_widgets.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/fl_utf8.h>

#include <algorithm>

#include "platform/desktop/scaled_boxes.h"

namespace desktop {

namespace {

// Pixels at scale 1; the field's constructor multiplies margin and bar width by the scale.
constexpr int TextMargin = 3;
constexpr int ScrollBarWidth = 16;
constexpr int WheelLines = 3;
const Fl_Color FieldGrey = fl_rgb_color(192, 192, 192);

}  // namespace

PushButton::PushButton(int x, int y, int width, int height, int scale)
    : Fl_Button(x, y, width, height), scale_(scale) {
    box(raisedBox(scale));
}

// As FLTK's button draws itself, with the focus mark at the scale.
void PushButton::draw() {
    if (scale_ == 1) {
        Fl_Button::draw();
        return;
    }
    // A pressed button uses its own down box if one is set. Otherwise fl_down sets the low bit of
    // the box number, so the raised box type needs its pressed partner at the next odd number.
    const Fl_Boxtype shown = value() ? (down_box() != FL_NO_BOX ? down_box() : fl_down(box())) : box();
    draw_box(shown, value() ? selection_color() : color());
    draw_label();
    if (Fl::focus() == this) drawFocusMark(shown, x(), y(), w(), h(), scale_, color());
}

void DefaultPushButton::draw() {
    // The outline goes on last, because the base drawing fills the whole button and would cover
    // it.
    PushButton::draw();
    fl_color(FL_BLACK);
    // Over the outer ring of the bevel: one pixel at scale 1.
    for (int i = 0; i < scale(); ++i) fl_rect(x() + i, y() + i, w() - 2 * i, h() - 2 * i);
}

GroupBox::GroupBox(int x, int y, int width, int height, int scale)
    : Fl_Box(FL_NO_BOX, x, y, width, height, nullptr), scale_(scale) {}

void GroupBox::draw() {
    fl_font(labelfont(), labelsize());
    // fl_height measures the current font, so the label's font has to be selected first. With a
    // 20-pixel caption at scale 3 the frame starts 10 - 2 = 8 pixels below the widget's top.
    const int captionHeight = fl_height();
    // The line's middle stays at the caption's middle as the line grows.
    const int top = y() + captionHeight / 2 - (scale_ - 1);
    // The height shrinks by as much as the top moved down, so the bottom edge stays at the
    // widget's own.
    draw_box(etchedFrame(scale_), x(), top, w(), y() + h() - top, color());
    if (label() == nullptr || *label() == '\0') return;
    // The caption's place grows with its font: 6 and 8 pixels in at a 12-pixel font.
    const int inset = labelsize() / 2;
    const int gap = labelsize() / 6;
    const int captionWidth = static_cast<int>(fl_width(label())) + 2 * gap;
    // Painting the parent's colour behind the caption interrupts the frame line, so this must
    // follow the frame and precede the text.
    fl_color(parent() != nullptr ? parent()->color() : color());
    fl_rectf(x() + inset, y(), captionWidth, captionHeight);
    fl_color(labelcolor());
    fl_draw(label(), x() + inset + gap, y(), captionWidth, captionHeight, FL_ALIGN_LEFT);
}

WrappedTextField::WrappedTextField(int x, int y, int width, int height, Fl_Boxtype frame, bool scrollBar,
                                   bool paper, int scale)
    : Fl_Group(x, y, width, height), paper_(paper), margin_(TextMargin * scale) {
    box(frame);
    if (scrollBar) {
        // Inside the frame, its arrows and thumb raised as deep as the buttons.
        const int inset = Fl::box_dx(frame);
        const int barWidth = ScrollBarWidth * scale;
        // The Fl_Group constructor left this group open, so the new bar becomes its child and is
        // deleted with it. At scale 2, a 200-pixel field with a frame inset of 2 gets a 32-pixel
        // bar starting 166 pixels in.
        scrollBar_ = new Fl_Scrollbar(x + width - inset - barWidth, y + inset, barWidth, height - 2 * inset);
        scrollBar_->slider(raisedBox(scale));
        scrollBar_->type(FL_VERTICAL);
        scrollBar_->linesize(1);
        scrollBar_->callback(scrolled, this);
    }
    // Closes the group, so that widgets made afterwards do not land inside the field.
    Fl_Group::end();
    color(paper ? FieldGrey : FL_BACKGROUND_COLOR);
}

void WrappedTextField::text(const std::string& utf8) {
    // Old line and selection offsets mean nothing in a new string, so all are dropped together.
    // Wrapping waits until the lines are needed; the font and width have to be set by then.
    text_ = utf8;
    wrapped_ = false;
    topLine_ = 0;
    anchor_ = caret_ = 0;
    redraw();
}

int WrappedTextField::lineCount() {
    if (!wrapped_) wrap();
    return static_cast<int>(lines_.size());
}

int WrappedTextField::visibleLines() const {
    fl_font(labelfont(), labelsize());
    // Two pixels are kept free besides the frame: 100 pixels high with 4 of frame and 18-pixel
    // lines gives 94 / 18 = 5. At least 1 is returned, which keeps the row and page arithmetic of
    // the callers in range.
    return std::max(1, (h() - Fl::box_dh(box()) - 2) / fl_height());
}

// Greedy word wrap: as many words as fit, a word wider than the field is cut
// between characters.
void WrappedTextField::wrapParagraph(std::size_t start, std::size_t end, int room) {
    const char* all = text_.data();
    // Measures the whole run from the line's start, spaces included, instead of adding up word
    // widths.
    const auto width = [&](std::size_t from, std::size_t to) {
        return fl_width(all + from, static_cast<int>(to - from));
    };
    while (start < end) {
        std::size_t fitted = start;  // end of the last word that fits
        std::size_t at = start;
        // Each step takes the spaces before a word along with it. In "the old house" with room for
        // "the old", the ends tried are 3, 7 and 13; the last is too wide, so the line is bytes 0
        // to 7 and the next starts at 8.
        while (at < end) {
            std::size_t wordEnd = at;
            while (wordEnd < end && all[wordEnd] == ' ') ++wordEnd;
            while (wordEnd < end && all[wordEnd] != ' ') ++wordEnd;
            if (width(start, wordEnd) > room) break;
            fitted = at = wordEnd;
        }
        // Taking at least one character, even if it is wider than the room, makes each pass
        // advance and so lets the outer loop end.
        if (fitted == start) {
            // Not even one word fits: take characters while they do, at least one.
            fitted = start + static_cast<std::size_t>(std::max(1, fl_utf8len1(all[start])));
            while (fitted < end) {
                const std::size_t next =
                    fitted + static_cast<std::size_t>(std::max(1, fl_utf8len1(all[fitted])));
                if (next > end || width(start, next) > room) break;
                fitted = next;
            }
        }
        // Spaces skipped at a break belong to no line and are not drawn, but they stay in text_
        // and are copied with a selection across it.
        lines_.emplace_back(start, fitted - start);
        start = fitted;
        while (start < end && all[start] == ' ') ++start;
    }
}

void WrappedTextField::wrap() {
    lines_.clear();
    fl_font(labelfont(), labelsize());
    const int scrollWidth = scrollBar_ != nullptr ? scrollBar_->w() : 0;
    // For example 300 wide, less 4 of frame, two margins of 3 and a 16-pixel bar, leaves 274. The
    // minimum of 1 covers fields narrower than their trimmings.
    const int room = std::max(1, w() - Fl::box_dw(box()) - 2 * margin_ - scrollWidth);
    for (std::size_t start = 0; start < text_.size();) {
        std::size_t end = text_.find('\n', start);
        if (end == std::string::npos) end = text_.size();
        // A blank paragraph still takes a row: "a\n\nb" becomes (0,1), (2,0), (3,1). A line end
        // that closes the text adds no row after it.
        if (end == start) {
            lines_.emplace_back(start, 0);
        } else {
            wrapParagraph(start, end, room);
        }
        start = end + 1;
    }
    wrapped_ = true;
    // The number of lines may have changed, so the top line is clamped again and the bar gets its
    // new range.
    scrollTo(topLine_);
}

void WrappedTextField::scrolled(Fl_Widget* bar, void* field) {
    auto* self = static_cast<WrappedTextField*>(field);
    self->scrollTo(static_cast<Fl_Scrollbar*>(bar)->value());
}

void WrappedTextField::scrollTo(int line) {
    const int shown = visibleLines();
    const int total = static_cast<int>(lines_.size());
    // With 20 lines and 6 shown the top line goes no further than 14. The inner max keeps the
    // upper limit from falling below 0 when everything fits.
    topLine_ = std::clamp(line, 0, std::max(0, total - shown));
    // Setting the bar's value this way does not run its callback, so scrolled and scrollTo do not
    // call each other in circles.
    if (scrollBar_ != nullptr) scrollBar_->value(topLine_, shown, 0, std::max(total, shown));
    redraw();
}

// The byte of the text nearest to a point, found on the line under it; a
// point above or below the field scrolls a line that way first.
std::size_t WrappedTextField::offsetAt(int mouseX, int mouseY) {
    if (!wrapped_) wrap();
    if (lines_.empty()) return 0;
    fl_font(labelfont(), labelsize());
    const int top = y() + Fl::box_dy(box()) + 1;
    if (mouseY < top) scrollTo(topLine_ - 1);
    if (mouseY >= top + visibleLines() * fl_height()) scrollTo(topLine_ + 1);
    // Rows outside the field are pulled to its first or last row, and the next step pulls rows
    // below a short text to its last line.
    const int row = std::clamp((mouseY - top) / fl_height(), 0, visibleLines() - 1);
    const auto index =
        static_cast<std::size_t>(std::min(topLine_ + row, static_cast<int>(lines_.size()) - 1));
    const auto [start, length] = lines_[index];
    const double wanted = mouseX - (x() + Fl::box_dx(box()) + margin_);
    std::size_t at = start;
    while (at < start + length) {
        const auto next = at + static_cast<std::size_t>(std::max(1, fl_utf8len1(text_[at])));
        const double before = fl_width(text_.data() + start, static_cast<int>(at - start));
        const double after = fl_width(text_.data() + start, static_cast<int>(next - start));
        // The middle of a character decides its side: for one spanning pixels 20 to 30, a point at
        // 24 gives the offset before it and 26 the one after.
        if (wanted < (before + after) / 2) break;
        at = next;
    }
    // Past the end of a paragraph's last line the line end belongs to the selection.
    if (at == start + length && at < text_.size() && text_[at] == '\n' &&
        wanted > fl_width(text_.data() + start, static_cast<int>(length)))
        ++at;
    return at;
}

std::string WrappedTextField::selection() const {
    // A drag may run backwards, so the two ends are ordered first; the later end is exclusive.
    const auto [from, to] = std::minmax(anchor_, caret_);
    return text_.substr(from, to - from);
}

int WrappedTextField::handle(int event) {
    switch (event) {
        case FL_FOCUS:
        case FL_UNFOCUS:
            return visible_focus() ? 1 : 0;
        case FL_ENTER:
        case FL_LEAVE:
            if (window() != nullptr)
                window()->cursor(event == FL_ENTER ? FL_CURSOR_INSERT : FL_CURSOR_DEFAULT);
            Fl_Group::handle(event);
            return 1;
        case FL_PUSH:
            // A press on the bar goes to the group's own handling, which passes it to the child.
            if (scrollBar_ != nullptr && Fl::event_inside(scrollBar_)) break;
            if (visible_focus() && Fl::focus() != this) take_focus();
            caret_ = offsetAt(Fl::event_x(), Fl::event_y());
            // With Shift the anchor stays, so the click extends the selection instead of starting
            // a new one.
            if (!Fl::event_shift()) anchor_ = caret_;
            redraw();
            return 1;
        case FL_DRAG:
            caret_ = offsetAt(Fl::event_x(), Fl::event_y());
            redraw();
            return 1;
        case FL_RELEASE: {
            const std::string chosen = selection();
            // As everywhere on X, what is selected can be pasted with the middle button.
            if (!chosen.empty()) Fl::copy(chosen.data(), static_cast<int>(chosen.size()), 0);
            return 1;
        }
        case FL_MOUSEWHEEL:
            if (scrollBar_ == nullptr) return 0;
            scrollTo(topLine_ + Fl::event_dy() * WheelLines);
            return 1;
        case FL_KEYBOARD: {
            if (Fl::event_state(FL_CTRL)) {
                if (Fl::event_key() == 'a') {
                    anchor_ = 0;
                    caret_ = text_.size();
                    redraw();
                    return 1;
                }
                if (Fl::event_key() == 'c' || Fl::event_key() == FL_Insert) {
                    const std::string chosen = selection();
                    if (!chosen.empty()) Fl::copy(chosen.data(), static_cast<int>(chosen.size()), 1);
                    return 1;
                }
            }
            // Without a bar the keys are reported as unused, so FLTK can offer them elsewhere.
            if (scrollBar_ == nullptr) return 0;
            // A page keeps one line of the previous view: with 10 lines shown it moves 9.
            const int page = std::max(1, visibleLines() - 1);
            switch (Fl::event_key()) {
                case FL_Up:
                    scrollTo(topLine_ - 1);
                    return 1;
                case FL_Down:
                    scrollTo(topLine_ + 1);
                    return 1;
                case FL_Page_Up:
                    scrollTo(topLine_ - page);
                    return 1;
                case FL_Page_Down:
                    scrollTo(topLine_ + page);
                    return 1;
                case FL_Home:
                    scrollTo(0);
                    return 1;
                case FL_End:
                    // Deliberately past the last top line; scrollTo clamps it.
                    scrollTo(static_cast<int>(lines_.size()));
                    return 1;
                default:
                    return 0;
            }
        }
        default:
            break;
    }
    return Fl_Group::handle(event) || event == FL_PUSH;
}

// One line: its characters black on the page, the selected ones in the
// selection's colours.
void WrappedTextField::drawLine(std::size_t start, std::size_t length, int left, int baseline, int top,
                                int height) const {
    const auto [low, high] = std::minmax(anchor_, caret_);
    const std::size_t end = start + length;
    const std::size_t from = std::clamp(low, start, end);
    const std::size_t to = std::clamp(high, start, end);
    const char* line = text_.data() + start;
    const auto widthTo = [&](std::size_t at) { return fl_width(line, static_cast<int>(at - start)); };
    fl_color(FL_BLACK);
    fl_draw(line, static_cast<int>(from - start), left, baseline);
    fl_draw(text_.data() + to, static_cast<int>(end - to), left + static_cast<int>(widthTo(to) + 0.5),
            baseline);
    // A selected line end shows as a little space after the line.
    const bool lineEndSelected = end < text_.size() && text_[end] == '\n' && low <= end && end < high;
    const int selectedLeft = left + static_cast<int>(widthTo(from) + 0.5);
    const int selectedRight =
        left + static_cast<int>(widthTo(to) + 0.5) + (lineEndSelected ? static_cast<int>(fl_width(' ')) : 0);
    // Tested on pixels, not bytes, so a blank line whose line end is selected still shows its
    // little space.
    if (selectedRight <= selectedLeft) return;
    fl_color(FL_SELECTION_COLOR);
    fl_rectf(selectedLeft, top, selectedRight - selectedLeft, height);
    fl_color(fl_contrast(FL_BLACK, FL_SELECTION_COLOR));
    fl_draw(text_.data() + from, static_cast<int>(to - from), selectedLeft, baseline);
}

void WrappedTextField::draw() {
    if (!wrapped_) wrap();
    draw_box();
    fl_font(labelfont(), labelsize());
    const int lineHeight = fl_height();
    const int scrollWidth = scrollBar_ != nullptr ? scrollBar_->w() : 0;
    const int inside = x() + Fl::box_dx(box());
    const int left = inside + margin_;
    const int top = y() + Fl::box_dy(box()) + 1;
    const int insideWidth = w() - Fl::box_dw(box()) - scrollWidth;
    const int shown = visibleLines();  // whole lines only
    // Zero for an empty text; scrollTo keeps topLine_ from passing the last line, so it is not
    // negative.
    const int lines = std::min(shown, static_cast<int>(lines_.size()) - topLine_);
    if (paper_ && lines > 0) {
        fl_color(FL_WHITE);
        fl_rectf(left, top, insideWidth - 2 * margin_, lines * lineHeight);
    }
    // Visible lines number at least one even in a field too low for it, so the clip keeps the text
    // off the frame and the bar.
    fl_push_clip(inside, y() + Fl::box_dy(box()), insideWidth, h() - Fl::box_dh(box()));
    for (int i = 0; i < lines; ++i) {
        const auto [start, length] = lines_[static_cast<std::size_t>(topLine_ + i)];
        const int lineTop = top + i * lineHeight;
        drawLine(start, length, left, lineTop + lineHeight - fl_descent(), lineTop, lineHeight);
    }
    fl_pop_clip();
    // The bar lies outside the clip, so it is drawn after the pop, and each time, because draw_box
    // has just painted over it.
    if (scrollBar_ != nullptr) draw_child(*scrollBar_);
}

}  // namespace desktop
