// Modal dialogs run by script: the procedure gets Open, then each button the
// script presses, exactly as a player's clicks would arrive.
#include <chrono>
#include <map>
#include <thread>

#include "platform/headless/headless_state.h"
#include "platform/text_copy.h"
#include "platform/work_aside.h"

using headless::detail::state;

namespace {

// One object serves both sides of a dialog: the procedure sees it as its host, the script as
// something to type into and press. Both work on the same texts_, so what a script types is what
// the procedure reads back with getItemText.
class HeadlessDialog final : public platform::DialogHost, public headless::ScriptedDialog {
public:
    HeadlessDialog(int templateId, platform::DialogProcedure& procedure)
        : templateId_(templateId), procedure_(procedure) {}

    // DialogHost
    void setTitle(const char* text) override { title_ = text == nullptr ? "" : text; }
    void setItemText(int controlId, const char* text) override {
        texts_[controlId] = text == nullptr ? "" : text;
    }
    std::size_t getItemText(int controlId, char* buffer, std::size_t capacity) override {
        // A control not written before gets an empty entry here and reads as empty text.
        return platform::copyText(texts_[controlId], buffer, capacity);
    }
    // Only marks the dialog as ended; the procedure and the script both run on to their own end. A
    // second call replaces the result.
    void end(int result) override {
        ended_ = true;
        result_ = result;
    }
    // The work runs on a real thread, so this waits in real time, a little at a look.
    void runAside(const std::function<void()>& work) override {
        platform::runAside(work, [this] {
            // Keeps events arriving at the procedure during the wait, even when no script is
            // queued.
            send({platform::DialogEvent::Kind::Other, 0});
            if (!state().waitScripts.empty()) {
                // Taken off the queue before it runs, so a script that queues another does not
                // disturb the one running. One script at most is run per look.
                auto script = std::move(state().waitScripts.front());
                state().waitScripts.pop_front();
                script(*this);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        });
    }

    // ScriptedDialog
    int templateId() const override { return templateId_; }
    std::string title() const override { return title_; }
    std::string text(int controlId) const override {
        const auto found = texts_.find(controlId);
        return found == texts_.end() ? std::string() : found->second;
    }
    void type(int controlId, const std::string& text) override { texts_[controlId] = text; }
    // Each press arrives as two events, an Other and then the command. Once the dialog has ended,
    // presses are dropped.
    void press(int commandId) override {
        if (ended_) return;
        send({platform::DialogEvent::Kind::Other, 0});
        send({platform::DialogEvent::Kind::Command, commandId});
    }
    bool ended() const override { return ended_; }

    void send(const platform::DialogEvent& event) { procedure_.handle(*this, event); }
    // A dialog that was never ended gives -1, the same as one that could not open.
    int result() const { return ended_ ? result_ : -1; }

private:
    int templateId_;
    platform::DialogProcedure& procedure_;
    std::string title_;
    std::map<int, std::string> texts_;
    bool ended_ = false;
    int result_ = -1;
};

}  // namespace

namespace platform {

int runDialog(int templateId, DialogProcedure& procedure) {
    ResourceBytes bytes;
    // A missing template is still recorded, with an empty title, but the procedure gets no event
    // and the queued script stays for the next dialog.
    if (findResource(ResourceType::Dialog, ResourceName::number(templateId), bytes) !=
        ResourceLookup::Found) {
        state().dialogs.push_back({templateId, "", -1});
        return -1;
    }
    HeadlessDialog dialog(templateId, procedure);
    // Open goes first, so the script finds the title and texts that the procedure sets up.
    dialog.send({DialogEvent::Kind::Open, 0});
    // The script is used up even if the procedure ended the dialog during Open; its presses then
    // do nothing.
    if (!state().dialogScripts.empty()) {
        auto script = std::move(state().dialogScripts.front());
        state().dialogScripts.pop_front();
        script(dialog);
    }
    // Recorded after the script, so the title is the last one set, and a dialog opened from within
    // this one is listed before it.
    state().dialogs.push_back({templateId, dialog.title(), dialog.result()});
    return dialog.result();
}

}  // namespace platform

namespace headless {

void scriptDialog(DialogScript script) {
    detail::state().dialogScripts.push_back(std::move(script));
}
void scriptDialogWait(DialogScript script) {
    detail::state().waitScripts.push_back(std::move(script));
}
const std::vector<DialogRecord>& dialogs() {
    return detail::state().dialogs;
}

}  // namespace headless
