// The game window is the page itself: the menu bar built from the MENU
// template, and the canvas below it.
#include "platform/web/game_window.h"

#include <string>

#include "platform/web/menu_bar.h"
#include "platform/web/page_calls.h"
#include "platform/web/page_text.h"

namespace {

platform::WindowProcedure procedure = nullptr;
int scaleAsked = 0;
int width = 0;
int height = 0;

}  // namespace

namespace web {

platform::WindowProcedure windowProcedure() {
    return procedure;
}

int requestedScale() {
    return scaleAsked;
}

int pictureWidth() {
    return width;
}

int pictureHeight() {
    return height;
}

void dispatchWindowEvent(const platform::WindowEvent& event) {
    if (procedure != nullptr) procedure(event);
}

}  // namespace web

namespace platform {

bool createGameWindow(const WindowDescription& description) {
    if (procedure != nullptr || description.procedure == nullptr) return false;
    std::string menu;
    if (!web::menuBarDescription(description.menuId, menu)) return false;
    procedure = description.procedure;
    scaleAsked = description.scale;
    width = description.clientWidth;
    height = description.clientHeight;
    frostoOpenWindow(web::utf8(description.title).c_str(), menu.c_str(), description.clientWidth,
                     description.clientHeight);
    web::dispatchWindowEvent({WindowEvent::Kind::Create, 0});
    return true;
}

void enableMenuCommand(int command, bool enabled) {
    if (procedure != nullptr) frostoEnableCommand(command, enabled ? 1 : 0);
}

// The page has no close box of its own: closing comes only from the game's menu.
void defaultWindowProcedure(const WindowEvent& event) {
    if (event.kind != WindowEvent::Kind::CloseRequest || procedure == nullptr) return;
    web::dispatchWindowEvent({WindowEvent::Kind::Destroy, 0});
}

}  // namespace platform
