/*
 * Makes FLTK widgets from dialog control descriptions and moves text in and out of them.
 * makeControl scales the rectangle, picks a widget by kind and styles, and returns it with a role.
 * setControlText and controlText choose their cast by that role, so role and widget class have to
 * agree. Callers see Windows-1252 text with CR LF line ends, while the widgets hold UTF-8 with
 * line feeds alone.
 */
#include "platform/desktop/dialog_controls.h"

#include <FL/Fl_Box.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Multiline_Input.H>
#include <FL/Fl_Output.H>

#include <FL/fl_draw.H>

#include "platform/desktop/dialog_widgets.h"
#include "platform/desktop/scaled_boxes.h"
#include "platform/desktop/scaled_field.h"
#include "platform/formats/text_encoding.h"

namespace desktop {

using namespace formats;

namespace {

// FLTK ends lines with '\n' alone.
std::string withoutCarriageReturns(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c != '\r') out += c;
    }
    return out;
}

// Expects line feeds alone, as the widgets hold them: "a\nb" becomes "a\r\nb", but an existing CR
// LF would gain a second carriage return.
std::string withCarriageReturns(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') out += '\r';
        out += c;
    }
    return out;
}

constexpr int SmallestCaption = 8;
constexpr int CaptionPadding = 12;  // pixels at scale 1, both sides together

// The templates were laid out for a narrower font than the desktop's: a button
// caption that would not fit is set a little smaller until it does.
void fitCaption(const ControlWidget& control) {
    // Starts from the control's full size, not the label's current one, so a shorter caption set
    // later grows back.
    int size = control.fontSize;
    const char* caption = control.widget->label();
    if (caption != nullptr) {
        const int room = control.widget->w() - CaptionPadding * control.scale;
        // fl_width measures in the font last set by fl_font, so each step sets the font again
        // before the next test. At scale 2 a button 100 pixels wide leaves 76 for the caption. The
        // loop ends at size 16 there, even if the caption is still too wide.
        for (fl_font(control.widget->labelfont(), size);
             size > SmallestCaption * control.scale && fl_width(caption) > room;) {
            fl_font(control.widget->labelfont(), --size);
        }
    }
    control.widget->labelsize(size);
}

Fl_Boxtype frameOf(const DialogControl& control, Fl_Boxtype plain, int scale) {
    if (control.styles & (Sunken | Border)) return sunkenBox(scale);
    return plain;
}

// Only a read-only multi-line edit becomes a WrappedTextField with the role Paragraphs. The others
// are Fl_Input_ widgets with the role Field, as the casts by role require. The Password style
// takes effect only on a single-line field that can be edited.
Fl_Widget* makeEdit(const DialogControl& control, int x, int y, int w, int h, int scale,
                    ControlWidget::Role& role) {
    const bool readOnly = control.styles & ReadOnly;
    if ((control.styles & MultiLine) && readOnly) {
        role = ControlWidget::Role::Paragraphs;
        return new WrappedTextField(x, y, w, h, frameOf(control, FL_FLAT_BOX, scale),
                                    control.styles & VerticalScroll, control.styles & Paper, scale);
    }
    role = ControlWidget::Role::Field;
    Fl_Input* input = nullptr;
    if (control.styles & MultiLine) {
        input = new Fl_Multiline_Input(x, y, w, h);
    } else if (readOnly) {
        input = new Fl_Output(x, y, w, h);
    } else {
        input = makeScaledField(x, y, w, h, scale, control.styles & Password);
    }
    input->box(frameOf(control, FL_FLAT_BOX, scale));
    if (!readOnly) input->color(FL_WHITE);
    return input;
}

}  // namespace

// The widgets are created with new; FLTK adds each to the group open at that moment, if there is
// one, and that group then deletes it.
ControlWidget makeControl(const DialogControl& control, int fontSize, int scale) {
    const int x = horizontalPixels(control.x, scale);
    const int y = verticalPixels(control.y, scale);
    // The size is the difference between two converted edges, not a converted width. A control
    // that ends at 20 and a neighbour that starts at 20 so share one pixel edge, however the
    // conversion rounds.
    const int w = horizontalPixels(control.x + control.width, scale) - x;
    const int h = verticalPixels(control.y + control.height, scale) - y;
    ControlWidget made;
    made.id = control.id;
    made.fontSize = fontSize;
    made.scale = scale;
    switch (control.kind) {
        case ControlKind::Button:
            made.button = true;
            made.widget = control.styles & DefaultButton ? new DefaultPushButton(x, y, w, h, scale)
                                                         : new PushButton(x, y, w, h, scale);
            break;
        case ControlKind::Edit:
            made.widget = makeEdit(control, x, y, w, h, scale, made.role);
            // The labelsize call below affects only the label, so the text inside a field needs
            // its size set here.
            if (auto* input = dynamic_cast<Fl_Input_*>(made.widget)) {
                input->textsize(fontSize);
            }
            break;
        case ControlKind::Text: {
            auto* box = new Fl_Box(frameOf(control, FL_NO_BOX, scale), x, y, w, h, nullptr);
            box->align(FL_ALIGN_INSIDE | FL_ALIGN_TOP_LEFT | FL_ALIGN_WRAP);
            made.widget = box;
            break;
        }
        case ControlKind::Group:
            made.widget = new GroupBox(x, y, w, h, scale);
            break;
    }
    made.widget->labelsize(fontSize);
    // FLTK gives no keyboard focus to a widget without visible focus, so Tab passes it over.
    if (!(control.styles & TabStop)) made.widget->clear_visible_focus();
    // Comes last because it relies on the widget, role, font size and scale set above, and because
    // fitCaption may reduce the label size just set.
    setControlText(made, control.text);
    return made;
}

void setControlText(const ControlWidget& control, std::string_view text) {
    const std::string utf8 = utf8FromWindows1252(withoutCarriageReturns(text));
    switch (control.role) {
        case ControlWidget::Role::Field:
            static_cast<Fl_Input_*>(control.widget)->value(utf8.c_str());
            break;
        case ControlWidget::Role::Paragraphs:
            static_cast<WrappedTextField*>(control.widget)->text(utf8);
            break;
        case ControlWidget::Role::Caption:
            // copy_label makes the widget keep its own copy; label would store a pointer into
            // `utf8`, which ends with this call.
            control.widget->copy_label(utf8.c_str());
            if (control.button) fitCaption(control);
            break;
    }
    control.widget->redraw();
}

std::string controlText(const ControlWidget& control) {
    const char* utf8 = nullptr;
    switch (control.role) {
        case ControlWidget::Role::Field:
            utf8 = static_cast<const Fl_Input_*>(control.widget)->value();
            break;
        case ControlWidget::Role::Paragraphs:
            utf8 = static_cast<const WrappedTextField*>(control.widget)->text().c_str();
            break;
        case ControlWidget::Role::Caption:
            utf8 = control.widget->label();
            break;
    }
    // A widget without a label returns null, which is read as an empty text.
    return withCarriageReturns(windows1252FromUtf8(utf8 == nullptr ? "" : utf8));
}

}  // namespace desktop
