// Boxes of the macOS build: the AppKit stand-in hands every alert to the installed desktop driver,
// which here records it and presses its first button.
#include "ShownBoxes.h"

#include <AppKit/KalvetDesktop.h>

#include <gtest/gtest.h>

namespace settings_test {

namespace {

class RecordingDriver : public KalvetDesktop::Driver {
  public:
    KalvetDesktop::AlertAnswer answerAlert(const KalvetDesktop::Alert& alert) override {
        shown.push_back({alert.windowTitle, alert.messageText, alert.informativeText});
        return KalvetDesktop::AlertAnswer::press(0);
    }
    void beep() override {}

    std::vector<ShownBox> shown;
};

RecordingDriver gDriver;

class AnswerBoxes : public ::testing::Environment {
  public:
    void SetUp() override { KalvetDesktop::installDriver(&gDriver); }
    void TearDown() override { KalvetDesktop::installDriver(nullptr); }
};

::testing::Environment* const gAnswerBoxes = ::testing::AddGlobalTestEnvironment(new AnswerBoxes);

} // namespace

std::vector<ShownBox> takeShownBoxes() {
    std::vector<ShownBox> shown;
    shown.swap(gDriver.shown);
    return shown;
}

} // namespace settings_test
