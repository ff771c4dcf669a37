// Modal dialogs from the DIALOG templates, run over the game window. The dialog
// procedure hears of every event the dialog window gets (as Other, first, so it
// can keep the game picture painted), of its buttons, of Enter (the focused or
// the default button) and of Escape and the close box (command 2, which the
// procedure may ignore).
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Input_.H>

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/dialog_controls.h"
#include "platform/desktop/dialog_frame.h"
#include "platform/desktop/game_window.h"
#include "platform/desktop/keyboard_focus.h"
#include "platform/desktop/template_resource.h"
#include "platform/formats/dialog_template.h"
#include "platform/formats/text_encoding.h"
#include "platform/text_copy.h"
#include "platform/work_aside.h"

namespace desktop {

using namespace formats;

namespace {

constexpr int CancelCommand = 2;
constexpr int OkCommand = 1;
// How long one look at the window system may wait before the work is asked whether it is done.
constexpr double ServeStepSeconds = 0.02;

class Dialog;

class DialogWindow : public Fl_Double_Window {
public:
    DialogWindow(int width, int height, Dialog& dialog) : Fl_Double_Window(width, height), dialog_(dialog) {}
    int handle(int event) override;

private:
    Dialog& dialog_;
};

class Dialog final : public platform::DialogHost {
public:
    Dialog(const DialogTemplate& layout, platform::DialogProcedure& procedure)
        : procedure_(procedure),
          window_(horizontalPixels(layout.width, interfaceScale()),
                  verticalPixels(layout.height, interfaceScale()), *this) {
        const int fontSize = fontPixels(layout.fontPoints, interfaceScale());
        for (const DialogControl& control : layout.controls) {
            const ControlWidget made = makeControl(control, fontSize, interfaceScale());
            if (made.button) made.widget->callback(buttonPressed, this);
            if (control.styles & DefaultButton) defaultCommand_ = control.id;
            controls_.push_back(made);
        }
        setControlsInOneSize();
        window_.Fl_Group::end();
        window_.set_modal();
        window_.callback(closeAsked, this);
        setTitle(layout.title.c_str());
    }

    // The templates were laid out for a narrower font than the desktop's: when a
    // button's caption had to be set smaller to fit, the whole dialog takes that
    // size, so no caption stands out smaller than its neighbours.
    void setControlsInOneSize() {
        int size = 0;
        for (const ControlWidget& control : controls_) {
            if (control.button && (size == 0 || control.widget->labelsize() < size))
                size = control.widget->labelsize();
        }
        if (size == 0) return;
        for (ControlWidget& control : controls_) {
            control.fontSize = size;
            control.widget->labelsize(size);
            if (auto* input = dynamic_cast<Fl_Input_*>(control.widget)) input->textsize(size);
        }
    }

    void setTitle(const char* text) override {
        window_.copy_label(utf8FromWindows1252(text == nullptr ? "" : text).c_str());
    }

    void setItemText(int controlId, const char* text) override {
        if (const ControlWidget* control = find(controlId)) {
            setControlText(*control, text == nullptr ? "" : text);
            // Shown at once: the procedure may go on to block (a score being sent).
            Fl::flush();
        }
    }

    std::size_t getItemText(int controlId, char* buffer, std::size_t capacity) override {
        const ControlWidget* control = find(controlId);
        return platform::copyText(control == nullptr ? std::string() : controlText(*control), buffer,
                                  capacity);
    }

    void end(int result) override {
        ended_ = true;
        result_ = result;
        window_.hide();
    }

    // The controls are greyed while the work runs; whatever was focused gets the focus back.
    void runAside(const std::function<void()>& work) override {
        Fl_Widget* focused = Fl::focus();
        for (const ControlWidget& control : controls_) control.widget->deactivate();
        platform::runAside(work, [] { Fl::wait(ServeStepSeconds); });
        for (const ControlWidget& control : controls_) control.widget->activate();
        if (focused != nullptr && focused->window() == &window_) focused->take_focus();
    }

    int run() {
        send({platform::DialogEvent::Kind::Open, 0});
        if (ended_) return result_;
        placeOverGameWindow();
        window_.show();
        offerOnlyMoveAndClose(window_);
        KeptInSight keptInSight(window_, gameWindow());
        opened_ = true;
        for (bool focused = false; !ended_ && window_.shown();) {
            if (keptInSight.broughtBack()) focused = false;
            if (!focused) focused = giveKeyboardFocus(window_);
            Fl::wait();
        }
        if (Fl_Window* game = gameWindow()) giveKeyboardFocus(*game);
        return ended_ ? result_ : -1;
    }

    void command(int id) { send({platform::DialogEvent::Kind::Command, id}); }

    void other() {
        if (opened_) send({platform::DialogEvent::Kind::Other, 0});
    }

    // Enter presses the focused button, or else the default one.
    int enterCommand() const {
        const auto focused = std::find_if(
            controls_.begin(), controls_.end(),
            [](const ControlWidget& control) { return control.button && control.widget == Fl::focus(); });
        return focused != controls_.end() ? focused->id : defaultCommand_;
    }

private:
    void send(const platform::DialogEvent& event) {
        if (!ended_) procedure_.handle(*this, event);
    }

    const ControlWidget* find(int id) const {
        const auto found = std::find_if(controls_.begin(), controls_.end(),
                                        [id](const ControlWidget& control) { return control.id == id; });
        return found == controls_.end() ? nullptr : &*found;
    }

    void placeOverGameWindow() {
        Fl_Window* game = gameWindow();
        if (game != nullptr && game->shown()) {
            window_.position(game->x() + (game->w() - window_.w()) / 2,
                             game->y() + (game->h() - window_.h()) / 2);
        } else {
            window_.position((Fl::w() - window_.w()) / 2, (Fl::h() - window_.h()) / 2);
        }
    }

    static void buttonPressed(Fl_Widget* button, void* self) {
        auto* dialog = static_cast<Dialog*>(self);
        for (const ControlWidget& control : dialog->controls_) {
            if (control.widget == button) dialog->command(control.id);
        }
    }

    // The window manager puts a close box on every dialog. It cancels where the
    // dialog has a cancel button; elsewhere (the information dialog) it acts as
    // the default button, so that it is never a box that does nothing.
    static void closeAsked(Fl_Widget*, void* self) {
        auto* dialog = static_cast<Dialog*>(self);
        dialog->command(dialog->find(CancelCommand) != nullptr ? CancelCommand : dialog->defaultCommand_);
    }

    platform::DialogProcedure& procedure_;
    DialogWindow window_;
    std::vector<ControlWidget> controls_;
    int defaultCommand_ = OkCommand;
    bool opened_ = false;
    bool ended_ = false;
    int result_ = -1;
};

int DialogWindow::handle(int event) {
    if (event == FL_KEYBOARD || event == FL_SHORTCUT) {
        const int key = Fl::event_key();
        if (key == FL_Escape) {
            dialog_.command(CancelCommand);
            return 1;
        }
        if (key == FL_Enter || key == FL_KP_Enter) {
            dialog_.command(dialog_.enterCommand());
            return 1;
        }
    }
    dialog_.other();
    return Fl_Double_Window::handle(event);
}

}  // namespace

}  // namespace desktop

namespace platform {

int runDialog(int templateId, DialogProcedure& procedure) {
    formats::DialogTemplate layout;
    if (!desktop::readTemplateResource(ResourceType::Dialog, "DIALOG", templateId, layout,
                                       formats::parseDialogTemplate)) {
        return -1;
    }
    desktop::Dialog dialog(layout, procedure);
    return dialog.run();
}

}  // namespace platform
