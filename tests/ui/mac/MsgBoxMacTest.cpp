// The message boxes of the macOS build, shown through the AppKit stand-in to the test host's desktop,
// which answers for the person and records what was shown.
#include "tests/support/mac/PluginResources.h"

#include "host/core/mac/ScriptedDesktop.h"
#include "ui/MsgBox.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using KalvetDesktop::AlertAnswer;

namespace {

class MsgBoxMac : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(usePluginBundle(0)); }
    void TearDown() override { useNoBundle(); }

    host::ScriptedDesktop desktop;
};

// Every box of the plug-in looks the same but for its texts.
void expectKalvetBox(const KalvetDesktop::Alert& alert) {
    EXPECT_EQ(alert.windowTitle, "Kalvet");
    EXPECT_EQ(alert.buttonTitles, std::vector<std::string>{"OK"});
    EXPECT_TRUE(alert.hasIcon);
    EXPECT_EQ(alert.iconPixelsWide, 64);
    EXPECT_EQ(alert.iconPixelsHigh, 64);
}

struct AnswerCase {
    std::string name;
    AlertAnswer answer;
    ASInt16 result;
    size_t timesAsked; // how often the desktop was asked to answer the box
};

void PrintTo(const AnswerCase& c, std::ostream* os) {
    *os << c.name;
}

class MsgBoxAnswer : public MsgBoxMac, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(MsgBoxAnswer, ShowsTheKeysTextAndAnswersByHowTheBoxWasClosed) {
    const AnswerCase& c = GetParam();
    desktop.answerNextAlert(c.answer);

    EXPECT_EQ(msgBox("ok"), c.result);

    ASSERT_EQ(desktop.events().size(), 1 + c.timesAsked);
    EXPECT_EQ(desktop.events()[0].kind, host::DesktopEvent::Kind::beep);
    for (size_t i = 1; i <= c.timesAsked; i++) {
        ASSERT_EQ(desktop.events()[i].kind, host::DesktopEvent::Kind::alert);
        const KalvetDesktop::Alert& alert = desktop.events()[i].alert;
        EXPECT_EQ(alert.messageText, "OK");
        EXPECT_EQ(alert.informativeText, "");
        expectKalvetBox(alert);
    }
}

// The box has one button and no Cancel button: Escape and Command-period do nothing, as on a Mac, and
// the box stays up until the person presses OK (the desktop's next answer).
INSTANTIATE_TEST_SUITE_P(Answers, MsgBoxAnswer,
                         ::testing::Values(AnswerCase{"OkButton", AlertAnswer::press(0), 1, 1},
                                           AnswerCase{"EscapeIsIgnored", AlertAnswer::escape(), 1, 2},
                                           AnswerCase{"CommandPeriodIsIgnored", AlertAnswer::commandPeriod(),
                                                      1, 2}),
                         [](const ::testing::TestParamInfo<AnswerCase>& test) { return test.param.name; });

// The settings store's write error: its text from the table is the message and the path the
// informative text; the box after it has no informative text left over.
TEST_F(MsgBoxMac, InformativeTextGoesToTheNextBoxOnly) {
    const char* path = "/Users/someone/Library/Application Support/Brenholt/Kalvet.ini";
    setMsg2("%s", path);
    EXPECT_EQ(msgBox("writePrefsErr"), 1);
    EXPECT_EQ(msgBox("ok"), 1);

    std::vector<KalvetDesktop::Alert> alerts = desktop.alerts();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].messageText, "The settings could not be saved.");
    EXPECT_EQ(alerts[0].informativeText, path);
    EXPECT_EQ(alerts[1].messageText, "OK");
    EXPECT_EQ(alerts[1].informativeText, "");
    for (const KalvetDesktop::Alert& alert : alerts)
        expectKalvetBox(alert);
}

TEST_F(MsgBoxMac, OneBeepBeforeEachBox) {
    msgBox("ok");
    msgBox("writePrefsErr");

    std::vector<host::DesktopEvent::Kind> kinds;
    for (const host::DesktopEvent& event : desktop.events())
        kinds.push_back(event.kind);
    using Kind = host::DesktopEvent::Kind;
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::beep, Kind::alert, Kind::beep, Kind::alert}));
}

// Text that is not UTF-8 makes no string: the box shows an empty message text (not the "Alert" of an
// alert whose text was never set) and still runs.
TEST_F(MsgBoxMac, InvalidUtf8ShowsNoMessageText) {
    setMsg2("\xFF informative");
    EXPECT_EQ(msgBox("\xC3\x28 message"), 1);

    ASSERT_EQ(desktop.alerts().size(), 1u);
    EXPECT_EQ(desktop.alerts()[0].messageText, "");
    EXPECT_EQ(desktop.alerts()[0].informativeText, "");
    expectKalvetBox(desktop.alerts()[0]);
}

TEST_F(MsgBoxMac, ArgumentsAreFormattedIntoTheMessage) {
    EXPECT_EQ(msgBox("%d of %s", 3, "pages"), 1);

    ASSERT_EQ(desktop.alerts().size(), 1u);
    EXPECT_EQ(desktop.alerts()[0].messageText, "3 of pages");
}

// A driver that presses a button the box lacks is a fault of the test set-up; it reaches the caller
// as an exception, and the box still empties its slots.
TEST_F(MsgBoxMac, FaultyAnswerRaisesAndStillEmptiesTheSlots) {
    setMsg2("left over?");
    desktop.answerNextAlert(AlertAnswer::press(1));
    EXPECT_THROW(msgBox("ok"), std::out_of_range);

    EXPECT_EQ(msgBox("ok"), 1);
    ASSERT_EQ(desktop.alerts().size(), 2u);
    EXPECT_EQ(desktop.alerts()[1].informativeText, "");
}

// Without a string table every key is shown as written: the message and the button's label alike.
TEST(MsgBoxMacWithoutTable, TheButtonShowsItsKey) {
    useNoBundle();
    host::ScriptedDesktop desktop;
    EXPECT_EQ(msgBox("ok"), 1);
    ASSERT_EQ(desktop.alerts().size(), 1u);
    EXPECT_EQ(desktop.alerts()[0].messageText, "ok");
    EXPECT_EQ(desktop.alerts()[0].buttonTitles, std::vector<std::string>{"ok"});
}

// Headless runs without a desktop: the box answers with its button at once.
TEST(MsgBoxMacWithoutDesktop, AnswersWithTheButton) {
    ASSERT_TRUE(usePluginBundle(0));
    ASSERT_EQ(KalvetDesktop::installedDriver(), nullptr);
    EXPECT_EQ(msgBox("ok"), 1);
    useNoBundle();
}

} // namespace
