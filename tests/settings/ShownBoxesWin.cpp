// Boxes of the Windows build: the program carries the plug-in's resource script, so msgBox shows the
// real "MsgBox" dialog. The box driver finds each box as it shows; its caption and text (item 10: the
// message, a blank line, the informative text) are recorded and its button is clicked.
#include "ShownBoxes.h"

#include "plugin/win/PluginHandles.h"
#include "resources/win/MsgBoxIds.h"
#include "tests/support/win/BoxDriver.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace settings_test {

namespace {

std::vector<ShownBox> gShown;
BoxWatch gWatch;

void recordAndAnswer(HWND dialog) {
    std::string text = utf8(windowText(GetDlgItem(dialog, MSGBOX_TEXT)));
    size_t blank = text.find("\r\r");
    ShownBox box = {utf8(windowText(dialog)), text.substr(0, blank),
                    blank == std::string::npos ? "" : text.substr(blank + 2)};
    gShown.push_back(box);
    dismiss(dialog, Dismissal::OkButton);
}

class AnswerBoxes : public ::testing::Environment {
  public:
    void SetUp() override {
        // The program stands in for the plug-in's module, whose resources hold the dialog template.
        gModuleInstance = GetModuleHandleW(nullptr);
        ASSERT_TRUE(gWatch.start(recordAndAnswer));
    }
    void TearDown() override { gWatch.stop(); }
};

::testing::Environment* const gAnswerBoxes = ::testing::AddGlobalTestEnvironment(new AnswerBoxes);

} // namespace

std::vector<ShownBox> takeShownBoxes() {
    std::vector<ShownBox> shown;
    shown.swap(gShown);
    return shown;
}

} // namespace settings_test
