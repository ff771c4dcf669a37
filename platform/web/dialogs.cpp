// Modal dialogs from the DIALOG templates, built by the page over the picture.
// The program waits in here for the player, suspended between looks; the page
// queues the dialog's commands meanwhile: its buttons, Enter (the focused or the
// default button) and Escape (command 2, which the procedure may ignore).
#include <cstdlib>
#include <string>

#include "platform/formats/dialog_template.h"
#include "platform/formats/text_encoding.h"
#include "platform/platform.h"
#include "platform/text_copy.h"
#include "platform/web/game_window.h"
#include "platform/web/page_calls.h"
#include "platform/web/page_text.h"
#include "platform/web/template_reading.h"

namespace {

constexpr unsigned LookEveryMs = 20;

const char* kindName(formats::ControlKind kind) {
    switch (kind) {
        case formats::ControlKind::Button:
            return "button";
        case formats::ControlKind::Edit:
            return "edit";
        case formats::ControlKind::Text:
            return "text";
        case formats::ControlKind::Group:
            return "group";
    }
    return "text";
}

std::string describe(const formats::DialogTemplate& layout) {
    std::string json = "{\"width\":" + std::to_string(layout.width) +
                       ",\"height\":" + std::to_string(layout.height) +
                       ",\"title\":" + web::jsonText(layout.title) +
                       ",\"fontPoints\":" + std::to_string(layout.fontPoints) + ",\"controls\":[";
    for (std::size_t i = 0; i < layout.controls.size(); ++i) {
        const formats::DialogControl& control = layout.controls[i];
        if (i > 0) json += ",";
        json += std::string("{\"kind\":\"") + kindName(control.kind) +
                "\",\"id\":" + std::to_string(control.id) + ",\"x\":" + std::to_string(control.x) +
                ",\"y\":" + std::to_string(control.y) + ",\"width\":" + std::to_string(control.width) +
                ",\"height\":" + std::to_string(control.height) +
                ",\"styles\":" + std::to_string(control.styles) + ",\"text\":" + web::jsonText(control.text) +
                "}";
    }
    return json + "]}";
}

}  // namespace

namespace {

class Dialog final : public platform::DialogHost {
public:
    explicit Dialog(platform::DialogProcedure& procedure) : procedure_(procedure) {}

    void setTitle(const char* text) override { frostoSetDialogTitle(web::utf8(text).c_str()); }

    void setItemText(int controlId, const char* text) override {
        frostoSetControlText(controlId, web::utf8(text).c_str());
    }

    std::size_t getItemText(int controlId, char* buffer, std::size_t capacity) override {
        std::string text;
        if (char* found = frostoControlText(controlId)) {
            text = formats::windows1252FromUtf8(found);
            std::free(found);
        }
        return platform::copyText(text, buffer, capacity);
    }

    void end(int result) override {
        ended_ = true;
        result_ = result;
    }

    // One thread: the work runs here, and the page goes on drawing whenever the
    // work waits (a score being sent is such a wait).
    void runAside(const std::function<void()>& work) override { work(); }

    int run(const formats::DialogTemplate& layout) {
        // The page builds the dialog at once, so that the procedure's opening finds
        // its controls; the page shows it only when the program next waits.
        frostoOpenDialog(describe(layout).c_str());
        send({platform::DialogEvent::Kind::Open, 0});
        while (!ended_) {
            const int command = frostoDialogCommand();
            if (command >= 0) {
                send({platform::DialogEvent::Kind::Command, command});
            } else {
                send({platform::DialogEvent::Kind::Other, 0});
                platform::sleepMilliseconds(LookEveryMs);
            }
        }
        frostoCloseDialog();
        return result_;
    }

private:
    void send(const platform::DialogEvent& event) {
        if (!ended_) procedure_.handle(*this, event);
    }

    platform::DialogProcedure& procedure_;
    bool ended_ = false;
    int result_ = -1;
};

}  // namespace

namespace platform {

int runDialog(int templateId, DialogProcedure& procedure) {
    formats::DialogTemplate layout;
    if (web::windowProcedure() == nullptr ||
        !web::readTemplate(ResourceType::Dialog, templateId, layout, formats::parseDialogTemplate))
        return -1;
    Dialog dialog(procedure);
    return dialog.run(layout);
}

}  // namespace platform
