// What a message box leaves behind in the host: the edit field that had the focus has it again with
// all its text selected, and the host's main window, disabled while the box shows, is as enabled as
// it was before.
#include "BoxRun.h"
#include "TestHost.h"

#include "ui/MsgBox.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(MsgBoxFocusTest, FieldGetsFocusBackWithAllTextSelected) {
    const TestHost& host = testHost();
    SetFocus(host.field);
    SendMessageW(host.field, EM_SETSEL, 3, 3);
    ASSERT_EQ(GetFocus(), host.field);

    BoxRun run = runBox([] { return msgBox("ok"); }, Dismissal::Escape);
    ASSERT_TRUE(run.shown.seen);
    EXPECT_EQ(run.shown.owner, host.window);
    EXPECT_EQ(run.result, 2);

    EXPECT_EQ(GetFocus(), host.field);
    DWORD start = 0, end = 0;
    SendMessageW(host.field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, static_cast<DWORD>(windowText(host.field).size()));
}

struct HostStateCase {
    const char* name;
    bool enabledBefore;
    bool otherWindowActive; // the box is owned by the active window, here not the main window
};

void PrintTo(const HostStateCase& c, std::ostream* os) {
    *os << c.name;
}

const HostStateCase kHostStateCases[] = {
    {"EnabledMainWindowActive", true, false},
    {"DisabledMainWindowActive", false, false},
    {"EnabledOtherWindowActive", true, true},
    {"DisabledOtherWindowActive", false, true},
};

class MsgBoxHostWindowTest : public ::testing::TestWithParam<HostStateCase> {};

TEST_P(MsgBoxHostWindowTest, DisabledWhileShownThenAsBefore) {
    const TestHost& host = testHost();
    HWND active = GetParam().otherWindowActive ? host.otherWindow : host.window;
    SetActiveWindow(active);
    ASSERT_EQ(GetActiveWindow(), active);
    EnableWindow(host.window, GetParam().enabledBefore ? TRUE : FALSE);

    BoxRun run = runBox([] { return msgBox("ok"); }, Dismissal::Enter);
    ASSERT_TRUE(run.shown.seen);
    EXPECT_EQ(run.shown.owner, active);
    EXPECT_FALSE(run.shown.hostEnabled);
    EXPECT_EQ(IsWindowEnabled(host.window) != FALSE, GetParam().enabledBefore);
    EXPECT_EQ(run.result, 1);
    EnableWindow(host.window, TRUE);
}

INSTANTIATE_TEST_SUITE_P(States, MsgBoxHostWindowTest, ::testing::ValuesIn(kHostStateCases),
                         [](const ::testing::TestParamInfo<HostStateCase>& test) {
                             return std::string(test.param.name);
                         });

} // namespace
