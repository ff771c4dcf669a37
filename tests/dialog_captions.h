// What the caption tests of both desktop backends share: every dialog at every
// scale the game window can take, the game window they open over, the texts the
// game gives a dialog's controls while it is open, besides those of its
// template, and the room a caption keeps from the edges of its control.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/frame_surface.h"
#include "graphics/resource_ids.h"
#include "platform/platform.h"

namespace captions {

struct LaterText {
    int templateId;
    int controlId;
    const char* text;  // Windows-1252
};

// The register prompt's question, which the game puts in its text field as it
// opens, and the login dialog's OK button while a score is being sent and after
// the sending failed.
inline constexpr LaterText LaterTexts[] = {
    {RegisterPromptTemplate, 1000, "Vill du skicka din highscore till Internet?"},
    {LoginTemplate, 1, "Skickar..."},
    {LoginTemplate, 1, "F\xF6rs\xF6k igen"},
};

// Pixels at scale 1 between a caption and its control's bevel on either side, at least.
constexpr int Margin = 4;

struct Case {
    int templateId;
    int scale;
};

inline std::vector<Case> atEveryScale(const std::vector<int>& templateIds) {
    std::vector<Case> cases;
    for (const int id : templateIds) {
        for (int scale = 1; scale <= platform::MaxScale; ++scale) cases.push_back({id, scale});
    }
    return cases;
}

inline std::string caseName(const testing::TestParamInfo<Case>& info) {
    return "Dialog" + std::to_string(info.param.templateId) + "AtScale" + std::to_string(info.param.scale);
}

// A dialog procedure that looks at the dialog's controls once they are laid
// out, again after each of its later texts, and closes the dialog.
class Inspector : public platform::DialogProcedure {
public:
    std::vector<std::string> faults;  // what the player would see wrong, one a line
    bool inspected = false;
};

inline void openAndReport(int templateId, Inspector& inspector) {
    platform::runDialog(templateId, inspector);
    EXPECT_TRUE(inspector.inspected) << "the dialog was never looked at";
    for (const std::string& fault : inspector.faults) ADD_FAILURE() << fault;
}

// The game window the dialogs open over, at scale 1 until the test resizes it.
class DialogCaptions : public testing::TestWithParam<Case> {
protected:
    static void SetUpTestSuite() {
        platform::WindowDescription description;
        description.className = "Frosto";
        description.title = "Frosto";
        description.menuId = GameMenu;
        description.clientWidth = FrameWidth;
        description.clientHeight = FrameHeight;
        description.procedure = [](const platform::WindowEvent&) {};
        description.scale = 1;
        ASSERT_TRUE(platform::createGameWindow(description));
    }
    static void TearDownTestSuite() {
        platform::defaultWindowProcedure({platform::WindowEvent::Kind::CloseRequest, 0});
    }
};

}  // namespace captions
