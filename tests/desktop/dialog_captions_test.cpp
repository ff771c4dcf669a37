// Every dialog the game has, opened over the game window at every scale the
// window can take: each button's caption fits inside its bevel with room to
// spare, in the font FLTK draws it in, and is set in the dialog's own font at
// that scale, as every other button of it is; a group's caption stands within
// its frame; a text without a scroll bar shows all its lines. Also after the
// game changes a text. Runs on an X display (dialog_captions.sh brings up Xvfb).
#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Window.H>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/desktop/dialog_controls.h"
#include "platform/desktop/dialog_widgets.h"
#include "platform/desktop/game_window.h"
#include "platform/desktop/template_resource.h"
#include "platform/formats/dialog_template.h"
#include "platform/formats/text_encoding.h"
#include "platform/picture_scale.h"
#include "tests/dialog_captions.h"

namespace {

using captions::DialogCaptions;

// The game's dialogs are the templates it is built with.
std::vector<captions::Case> everyDialogAtEveryScale() {
    std::vector<int> ids;
    for (const auto& file :
         std::filesystem::directory_iterator(FROSTO_SOURCE_DIR "/resources/templates/DIALOG"))
        ids.push_back(std::stoi(file.path().stem().string()));
    std::sort(ids.begin(), ids.end());
    return captions::atEveryScale(ids);
}

// Opens the dialog, looks at its controls once it is on the screen, again after
// each text the game gives it later, and closes it.
class CaptionInspector final : public captions::Inspector {
public:
    CaptionInspector(int templateId, int scale, int fontSize)
        : templateId_(templateId), scale_(scale), fontSize_(fontSize) {}

    void handle(platform::DialogHost& host, const platform::DialogEvent& event) override {
        if (event.kind != platform::DialogEvent::Kind::Open) return;
        host_ = &host;
        Fl::add_timeout(
            0.0, [](void* self) { static_cast<CaptionInspector*>(self)->inspect(); }, this);
    }

private:
    void inspect() {
        inspected = true;
        Fl_Window* dialog = nullptr;
        for (Fl_Window* window = Fl::first_window(); window != nullptr; window = Fl::next_window(window)) {
            if (window != desktop::gameWindow()) dialog = window;
        }
        if (dialog == nullptr) {
            faults.push_back("no dialog window on the screen");
        } else {
            lookAt(*dialog, "as it opens");
            for (const captions::LaterText& later : captions::LaterTexts) {
                if (later.templateId != templateId_) continue;
                host_->setItemText(later.controlId, later.text);
                lookAt(*dialog, "with \"" + formats::utf8FromWindows1252(later.text) + "\"");
            }
        }
        host_->end(0);
    }

    void lookAt(const Fl_Window& dialog, const std::string& when) {
        for (int i = 0; i < dialog.children(); ++i) {
            if (auto* page = dynamic_cast<desktop::WrappedTextField*>(dialog.child(i))) {
                // A text without a scroll bar shows every line it takes.
                if (page->children() == 0 && page->lineCount() > page->visibleLines()) {
                    faults.push_back("\"" + page->text() + "\" " + when + ": " +
                                     std::to_string(page->lineCount()) + " lines in a field that shows " +
                                     std::to_string(page->visibleLines()));
                }
                continue;
            }
            const Fl_Widget& control = *dialog.child(i);
            if (control.label() == nullptr || *control.label() == '\0') continue;
            const std::string what = "\"" + std::string(control.label()) + "\" " + when;
            int width = 0;
            int height = 0;
            control.measure_label(width, height);
            if (dynamic_cast<const Fl_Button*>(&control) != nullptr) {
                if (control.labelsize() != fontSize_) {
                    faults.push_back(what + ": set in " + std::to_string(control.labelsize()) +
                                     " px, the dialog's font is " + std::to_string(fontSize_) + " px");
                }
                const int room = control.w() - Fl::box_dw(control.box()) - 2 * captions::Margin * scale_;
                if (width > room || height > control.h() - Fl::box_dh(control.box())) {
                    faults.push_back(what + ": " + std::to_string(width) + " x " + std::to_string(height) +
                                     " px in a button of " + std::to_string(control.w()) + " x " +
                                     std::to_string(control.h()) + " (" + std::to_string(room) +
                                     " px wide inside its bevel and margins)");
                }
            } else if (dynamic_cast<const desktop::GroupBox*>(&control) != nullptr) {
                // The caption is set into the top edge, clear of both corners by a font size.
                if (width > control.w() - 2 * control.labelsize()) {
                    faults.push_back(what + ": " + std::to_string(width) + " px in a group " +
                                     std::to_string(control.w()) + " px wide");
                }
            }
        }
    }

    int templateId_;
    int scale_;
    int fontSize_;
    platform::DialogHost* host_ = nullptr;
};

TEST_P(DialogCaptions, EveryCaptionAndTextFitsItsControl) {
    const captions::Case& dialog = GetParam();
    ASSERT_NE(desktop::gameWindow(), nullptr);
    // The window at the size of this scale: its menu bar and picture, and the dialogs, take it.
    desktop::gameWindow()->size(FrameWidth * dialog.scale,
                                (FrameHeight + platform::MenuBarHeight) * dialog.scale);
    Fl::check();
    ASSERT_EQ(desktop::interfaceScale(), dialog.scale);

    formats::DialogTemplate layout;
    ASSERT_TRUE(desktop::readTemplateResource(platform::ResourceType::Dialog, "DIALOG", dialog.templateId,
                                              layout, formats::parseDialogTemplate));
    CaptionInspector inspector(dialog.templateId, dialog.scale,
                               desktop::fontPixels(layout.fontPoints, dialog.scale));
    captions::openAndReport(dialog.templateId, inspector);
}

INSTANTIATE_TEST_SUITE_P(EveryDialog, DialogCaptions, testing::ValuesIn(everyDialogAtEveryScale()),
                         captions::caseName);

}  // namespace
