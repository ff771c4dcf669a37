// The one game window: a menu bar from the MENU resource above the picture,
// both at one scale. It can be resized, maximised and put in full screen (F11,
// Alt+Enter); both then take the largest whole scale at which they fit.
#include "platform/desktop/game_window.h"

#include <FL/Fl.H>
#include <FL/Fl_Window.H>
#include <FL/fl_draw.H>
#include <FL/x.H>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/desktop/frame_widget.h"
#include "platform/desktop/gamepad.h"
#include "platform/desktop/menu_bar.h"
#include "platform/desktop/menu_label.h"
#include "platform/desktop/template_resource.h"
#include "platform/desktop/window_icon.h"
#include "platform/formats/menu_template.h"
#include "platform/formats/text_encoding.h"
#include "platform/picture_scale.h"

namespace desktop {

using namespace formats;

namespace {

// The sound device and the gamepads are made ready this long after the window is
// up, once the first picture is on the screen (it takes a good part of a frame's time).
constexpr double SoundPreparationDelay = 0.2;

// At scale 1; it grows with the scale, as the menu's text does.
using platform::MenuBarHeight;

// A request the X server refuses (the keyboard given to a window the window
// manager has just unmapped, say) is told on standard error and the game goes
// on, as with FLTK's own handler, which a display opened here goes without:
// Xlib's would end the program.
int reportXError(Display* display, XErrorEvent* error) {
    char text[128] = "";
    XGetErrorText(display, error->error_code, text, sizeof text);
    std::fprintf(stderr, "frosto: the X server refused request %d: %s\n", error->request_code, text);
    return 0;
}

// FLTK would end the program on its own with a bare "Can't open display": the
// display is opened here first, and a missing one is told for what it is.
bool openDisplay() {
    if (fl_display != nullptr) return true;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        const char* name = std::getenv("DISPLAY");
        const std::string line =
            name == nullptr || *name == '\0'
                ? "frosto needs an X display for its window, and DISPLAY is not set"
                : std::string("frosto cannot open the X display \"") + name + "\" that DISPLAY names";
        platform::startupError(line.c_str());
        return false;
    }
    XSetErrorHandler(reportXError);
    fl_open_display(display);
    return true;
}

// The scale asked for, as far as the window fits the screen under the pointer,
// or the one that suits that screen.
int openingScaleOf(const platform::WindowDescription& description) {
    int x = 0, y = 0, width = 0, height = 0;
    const int windowHeight = description.clientHeight + MenuBarHeight;
    if (description.scale == 0) {
        Fl::screen_xywh(x, y, width, height);
        return platform::openingScale(width, height, description.clientWidth, windowHeight);
    }
    Fl::screen_work_area(x, y, width, height);
    return platform::scaleThatFits(description.scale, width, height, description.clientWidth, windowHeight);
}

bool isFullScreenKey() {
    const int key = Fl::event_key();
    return key == FL_F + 11 || ((key == FL_Enter || key == FL_KP_Enter) && Fl::event_state(FL_ALT));
}

void menuChosen(Fl_Widget*, void* command) {
    queueWindowEvent(
        {platform::WindowEvent::Kind::Command, static_cast<int>(reinterpret_cast<std::intptr_t>(command))});
}

// The close box and the window manager's close (Alt-F4) ask to close; FLTK's
// habit of closing a window on Escape is not one of the game's ways out.
void closeAsked(Fl_Widget*, void*) {
    if (Fl::event() == FL_SHORTCUT && Fl::event_key() == FL_Escape) return;
    queueWindowEvent({platform::WindowEvent::Kind::CloseRequest, 0});
}

class GameWindow : public Fl_Window {
public:
    GameWindow(const platform::WindowDescription& description, const MenuTemplate& menu, int scale)
        : Fl_Window(description.clientWidth * scale, (MenuBarHeight + description.clientHeight) * scale),
          procedure(description.procedure),
          pictureWidth_(description.clientWidth),
          pictureHeight_(description.clientHeight) {
        copy_label(utf8FromWindows1252(description.title).c_str());
        xclass(className_.assign(description.className).c_str());
        menuBar_ = new MenuBar(0, 0, w(), MenuBarHeight);
        buildMenu(menu);
        frame = new FrameWidget(0, MenuBarHeight, w(), h() - MenuBarHeight, description.clientWidth,
                                description.clientHeight);
        frame->callback([](Fl_Widget* widget, void*) { widget->window()->redraw(); });
        end();
        resizable(frame);
        size_range(description.clientWidth, MenuBarHeight + description.clientHeight);
        callback(closeAsked);
        layOut();
    }

    // The menu bar and the picture take one scale, the largest at which both fit.
    void resize(int x, int y, int width, int height) override {
        Fl_Window::resize(x, y, width, height);
        layOut();
    }

    int handle(int event) override {
        if (event == FL_PUSH) loneAlt_ = false;
        if ((event == FL_KEYDOWN || event == FL_KEYUP) && choosesMenuBar(event)) {
            menuBar_->openFirstMenu();
            return 1;
        }
        switch (event) {
            case FL_KEYDOWN:
                if (isFullScreenKey()) {
                    if (fullscreen_active()) {
                        fullscreen_off();
                    } else {
                        fullscreen();
                    }
                    return 1;
                }
                [[fallthrough]];
            case FL_KEYUP:
                if (noteKey(Fl::event_key(), event == FL_KEYDOWN)) return 1;
                break;
            case FL_FOCUS:
                queueWindowEvent({platform::WindowEvent::Kind::QueryNewPalette, 0});
                break;
            case FL_UNFOCUS:
                forgetKeys();
                break;
            default:
                break;
        }
        return Fl_Window::handle(event);
    }

    // The menu's first text loads the toolkit's fonts, which takes longer than a
    // frame: until there is a picture the bar is drawn without its text, and the
    // picture goes out to the server before the text is first drawn.
    void draw() override {
        if (!frame->pictureReady()) {
            fl_draw_box(menuBar_->box(), menuBar_->x(), menuBar_->y(), menuBar_->w(), menuBar_->h(),
                        menuBar_->color());
            draw_child(*frame);
            return;
        }
        if (!barLettered_) {
            draw_child(*frame);
            XFlush(fl_display);
            barLettered_ = true;
        }
        Fl_Window::draw();
    }

    void enableCommand(int command, bool enabled) {
        for (Fl_Menu_Item& item : items_) {
            if (item.callback_ != menuChosen || item.argument() != command || (item.active() != 0) == enabled)
                continue;
            if (enabled) {
                item.activate();
            } else {
                item.deactivate();
            }
        }
    }

    platform::WindowProcedure procedure;
    FrameWidget* frame = nullptr;
    int scale = 1;  // of the menu bar and the picture, and so of the dialogs opened now

private:
    // F10, or an Alt let go with no other key pressed since it went down, as on
    // the other systems' menu bars.
    bool choosesMenuBar(int event) {
        const int key = Fl::event_key();
        const bool alt = key == FL_Alt_L || key == FL_Alt_R;
        if (event == FL_KEYDOWN) {
            loneAlt_ = alt;
            return key == FL_F + 10;
        }
        const bool chosen = alt && loneAlt_;
        loneAlt_ = false;
        return chosen;
    }

    void layOut() {
        scale = platform::fittingScale(w(), h(), pictureWidth_, pictureHeight_ + MenuBarHeight);
        const int barHeight = MenuBarHeight * scale;
        menuBar_->resize(0, 0, w(), barHeight);
        menuBar_->textsize(MenuTextSize * scale);
        menuBar_->setScale(scale);
        for (Fl_Menu_Item& item : items_) item.labelsize_ = MenuTextSize * scale;
        frame->setLargestScale(scale);
        frame->resize(0, barHeight, w(), h() - barHeight);
        // The next resize starts from this layout, not from the one the window was made with.
        init_sizes();
        redraw();
    }

    void buildMenu(const MenuTemplate& menu) {
        // Every label first, so the items can point at strings that no longer move.
        for (const MenuPopup& popup : menu.popups) {
            labels_.push_back(utf8FromWindows1252(popup.caption));
            for (const MenuItem& item : popup.items) labels_.push_back(utf8FromWindows1252(item.caption));
        }
        std::size_t label = 0;
        for (const MenuPopup& popup : menu.popups) {
            items_.push_back(itemOf(labels_[label++].c_str(), nullptr, 0, FL_SUBMENU));
            for (const MenuItem& item : popup.items) {
                items_.push_back(itemOf(labels_[label++].c_str(), menuChosen, item.command, 0));
            }
            items_.push_back({});
        }
        items_.push_back({});
        menuBar_->menu(items_.data());
    }

    Fl_Menu_Item itemOf(const char* text, Fl_Callback* callback, int command, int flags) {
        Fl_Menu_Item item{};
        item.text = text;
        item.callback_ = callback;
        item.user_data_ = reinterpret_cast<void*>(static_cast<std::intptr_t>(command));
        item.flags = flags;
        item.labeltype_ = menuLabelType();
        item.labelsize_ = MenuTextSize;
        return item;
    }

    const int pictureWidth_;
    const int pictureHeight_;
    std::string className_;
    MenuBar* menuBar_ = nullptr;
    bool barLettered_ = false;  // the bar's text has been drawn
    bool loneAlt_ = false;      // an Alt is down and no other key since
    std::vector<std::string> labels_;
    std::vector<Fl_Menu_Item> items_;
};

GameWindow* window = nullptr;

}  // namespace

Fl_Window* gameWindow() {
    return window;
}

bool gameWindowHasFocus() {
    const Fl_Widget* focus = Fl::focus();
    return window != nullptr && focus != nullptr && (focus == window || focus->window() == window);
}

void dispatchWindowEvent(const platform::WindowEvent& event) {
    if (window != nullptr && window->procedure != nullptr) window->procedure(event);
}

FrameWidget* frameWidget() {
    return window == nullptr ? nullptr : window->frame;
}

int interfaceScale() {
    return window == nullptr ? 1 : window->scale;
}

}  // namespace desktop

namespace platform {

bool createGameWindow(const WindowDescription& description) {
    if (desktop::window != nullptr || description.clientWidth <= 0 || description.clientHeight <= 0 ||
        description.scale < 0 || description.scale > MaxScale) {
        return false;
    }
    if (!desktop::openDisplay()) return false;
    formats::MenuTemplate menu;
    if (!desktop::readTemplateResource(ResourceType::Menu, "MENU", description.menuId, menu,
                                       formats::parseMenuTemplate)) {
        return false;
    }
    desktop::window = new desktop::GameWindow(description, menu, desktop::openingScaleOf(description));
    desktop::dispatchWindowEvent({WindowEvent::Kind::Create, 0});
    desktop::giveWindowIcons(*desktop::window);
    desktop::window->show();
    desktop::watchWindowSight(*desktop::window);
    Fl::add_timeout(desktop::SoundPreparationDelay, [](void*) {
        desktop::prepareSound();
        desktop::startGamepads();
    });
    return true;
}

void enableMenuCommand(int command, bool enabled) {
    if (desktop::window != nullptr) desktop::window->enableCommand(command, enabled);
}

void defaultWindowProcedure(const WindowEvent& event) {
    if (event.kind != WindowEvent::Kind::CloseRequest || desktop::window == nullptr) return;
    desktop::window->hide();
    desktop::dispatchWindowEvent({WindowEvent::Kind::Destroy, 0});
    delete desktop::window;
    desktop::window = nullptr;
    desktop::forgetKeys();
}

}  // namespace platform
