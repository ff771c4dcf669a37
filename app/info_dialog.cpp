#include "app/info_dialog.h"

#include "app/game_controller.h"
#include "app/info_texts.h"
#include "graphics/resource_ids.h"
#include "platform/platform.h"
#include "world/dialog_repaint.h"

inline namespace game {
std::int32_t infoTextSelector = 0;
}  // namespace game

namespace {

constexpr int TextField = 1000;
constexpr int OkButton = 1;

// Only OK (or Enter) closes the page: Escape (command 2) is ignored. The backends
// make the close box OK here, as the dialog has no cancel button.
class InfoDialogProcedure final : public platform::DialogProcedure {
public:
    void handle(platform::DialogHost& dialog, const platform::DialogEvent& event) override {
        repaintBehindDialog();
        if (event.kind == platform::DialogEvent::Kind::Open) {
            const char* text = infoText(infoTextSelector);
            dialog.setItemText(TextField, text != nullptr ? text : "");
        } else if (event.kind == platform::DialogEvent::Kind::Command && event.command == OkButton) {
            if (gameController != nullptr) gameController->clock.resumeClock();
            dialog.end(OkButton);
        }
    }
};

}  // namespace

void runInfoDialog() {
    InfoDialogProcedure procedure;
    platform::runDialog(InfoDialogTemplate, procedure);
}
