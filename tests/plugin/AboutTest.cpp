// The About item shows the plug-in's box: its name and version, and the copyright line below.
#include "tests/support/LoadedKalvet.h"

#include <gtest/gtest.h>

#if defined(KALVET_PLATFORM_WIN)
#include "tests/support/win/BoxDriver.h"
#else
#include "host/core/mac/ScriptedDesktop.h"
#endif

#include <string>

namespace {

// Title and body of one box the plug-in showed, both held as UTF-8 strings.
struct AboutBox {
    std::string title;
    std::string text;
};

#if defined(KALVET_PLATFORM_WIN)
// The box the plug-in shows (its real "MsgBox" dialog), read and closed with its button.
std::vector<AboutBox> chooseAbout(kalvet_test::LoadedKalvet& kalvet) {
    // Among the dialog's child windows, the longest text is taken as the message, which passes
    // over shorter texts such as the button's. The box is then closed with its OK button.
    std::vector<AboutBox> shown;
    BoxWatch watch;
    EXPECT_TRUE(watch.start([&shown](HWND dialog) {
        std::wstring text;
        for (HWND child = GetWindow(dialog, GW_CHILD); child != nullptr;
             child = GetWindow(child, GW_HWNDNEXT))
            if (windowText(child).size() > text.size())
                text = windowText(child);
        shown.push_back(AboutBox{utf8(windowText(dialog)), utf8(text)});
        dismiss(dialog, Dismissal::OkButton);
    }));
    // The watch is started before the item is chosen, so that a box shown during the call is
    // caught.
    EXPECT_TRUE(kalvet.chooseMenuItem(kalvet_test::kAboutItem));
    return shown;
}
#else
// ScriptedDesktop is created before the item is chosen, and the alerts are read from it
// afterwards. Each alert's message and informative text are joined with "\r\r", the same form the
// Windows reader sees in one text.
std::vector<AboutBox> chooseAbout(kalvet_test::LoadedKalvet& kalvet) {
    host::ScriptedDesktop desktop;
    EXPECT_TRUE(kalvet.chooseMenuItem(kalvet_test::kAboutItem));
    std::vector<AboutBox> shown;
    for (const KalvetDesktop::Alert& alert : desktop.alerts())
        shown.push_back(AboutBox{alert.windowTitle, alert.messageText + "\r\r" + alert.informativeText});
    return shown;
}
#endif

struct AboutCase {
    const char* language;
    const char* text;
};

class About : public testing::TestWithParam<AboutCase> {};

// Each language loads the plug-in afresh with its own settings. The test expects exactly one box,
// titled "Kalvet", and no exception caught by the host.
TEST_P(About, ShowsNameVersionAndCopyright) {
    host::HostSettings settings = host::defaultHostSettings();
    settings.language = GetParam().language;
    kalvet_test::LoadedKalvet kalvet(settings);
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    std::vector<AboutBox> shown = chooseAbout(kalvet);
    // This is an ASSERT rather than an EXPECT, so the test stops here and shown[0] is never read
    // when no box was caught.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].title, "Kalvet");
    EXPECT_EQ(shown[0].text, GetParam().text);
    EXPECT_TRUE(kalvet.host.caughtExceptions().empty());
}

// Each instance is named by its language code, so the tests run as
// Languages/About.ShowsNameVersionAndCopyright/ENU and /DEU.
INSTANTIATE_TEST_SUITE_P(
    Languages, About,
    testing::Values(AboutCase{"ENU",
                              "Kalvet 1.60 crops pages to their TrimBox or BleedBox and shows the TrimBox of "
                              "every page.\r\rCopyright \xC2\xA9 2019 Brenholt. All rights reserved."},
                    AboutCase{"DEU",
                              "Kalvet 1.60 beschneidet Seiten auf ihre TrimBox oder BleedBox und zeigt die "
                              "TrimBox jeder Seite an.\r\rCopyright \xC2\xA9 2019 Brenholt. Alle Rechte "
                              "vorbehalten."}),
    [](const testing::TestParamInfo<AboutCase>& test) { return std::string(test.param.language); });

} // namespace
