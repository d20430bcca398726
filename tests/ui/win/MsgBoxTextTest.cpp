// What a message box shows and answers: the caption, the text of item 10 (looked up, formatted, cut,
// with the informative text after a blank line), the one "OK" button, and the result of each way of
// dismissing it.
#include "BoxRun.h"
#include "TestHost.h"

#include "host/core/win/WideText.h"
#include "ui/MsgBox.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const std::wstring kEllipsis = L"\u2026";

std::string repeated(const std::string& piece, size_t times) {
    std::string text;
    for (size_t i = 0; i < times; i++)
        text += piece;
    return text;
}

struct TextCase {
    const char* name;
    std::function<ASInt16()> show;
    std::wstring text;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

// 250 bytes of "50%s " pieces: formatted, each %s would read an argument that is not there.
const std::string kPercentFormat = repeated("50%s ", 50);
const std::string kPath = "C:\\Users\\Ada\\AppData\\Local\\Brenholt\\Kalvet.ini";

const TextCase kTextCases[] = {
    {"KeyFromTable", [] { return msgBox("ok"); }, L"OK"},
    {"TableTextFormatted", [] { return msgBox("about", "Kalvet", "1.60"); },
     L"Kalvet 1.60 crops pages to their TrimBox or BleedBox and shows the TrimBox of every page."},
    {"MissingKeyShownAsWritten", [] { return msgBox("noSuchKey"); }, L"noSuchKey"},
    {"MissingKeyFormatted", [] { return msgBox("Page %d of %s", 5, "ten"); }, L"Page 5 of ten"},
    {"Format199BytesIsFormatted", [] { return msgBox((std::string(197, 'x') + "%d").c_str(), 7); },
     std::wstring(197, L'x') + L"7"},
    {"Format200BytesShownCutWithPercentSigns", [] { return msgBox(kPercentFormat.c_str()); },
     host::wideFromUtf8(kPercentFormat.substr(0, 200)) + kEllipsis},
    {"CutBeforeCharacterAcrossByte200",
     [] { return msgBox((std::string(199, 'a') + "\xC3\xA9" + std::string(20, 'b')).c_str()); },
     std::wstring(199, L'a') + kEllipsis},
    {"CutAfterCharacterEndingAtByte200",
     [] { return msgBox((std::string(198, 'a') + "\xC3\xA9" + std::string(20, 'b')).c_str()); },
     std::wstring(198, L'a') + L"\u00E9" + kEllipsis},
    {"InvalidUtf8ShowsEmptyMessage", [] { return msgBox("caf\xC3("); }, L""},
    {"InvalidUtf8FromArgumentShowsEmptyMessage", [] { return msgBox("%s", "\xED\xA0\x80"); }, L""},
    {"InformativeAfterBlankLine",
     [] {
         setMsg2("%s", kPath.c_str());
         return msgBox("writePrefsErr");
     },
     L"The settings could not be saved.\r\r" + host::wideFromUtf8(kPath)},
    {"EmptyInformativeNotShown",
     [] {
         setMsg2("");
         return msgBox("ok");
     },
     L"OK"},
    {"InvalidInformativeNotShown",
     [] {
         setMsg2("\xFF");
         return msgBox("ok");
     },
     L"OK"},
    {"LaterInformativeReplacesEarlier",
     [] {
         setMsg2("first");
         setMsg2("second");
         return msgBox("ok");
     },
     L"OK\r\rsecond"},
    // The text shown is assembled in 1024 units: at most 1023 show, the last an ellipsis when cut.
    {"MessageFillsField", [] { return msgBox("%s", std::string(1023, 'm').c_str()); },
     std::wstring(1023, L'm')},
    {"MessageCutToField", [] { return msgBox("%s", std::string(1500, 'm').c_str()); },
     std::wstring(1022, L'm') + kEllipsis},
    // Message and informative text that do not fit together share the room: half each, and a text
    // that needs less leaves the rest to the other. Only a text that was cut ends in an ellipsis.
    {"BothCutToHalfTheField",
     [] {
         setMsg2("%s", std::string(1100, 'i').c_str());
         return msgBox("%s", std::string(1000, 'm').c_str());
     },
     std::wstring(510, L'm') + kEllipsis + L"\r\r" + std::wstring(509, L'i') + kEllipsis},
    {"LongMessageKeepsTheInformativeText",
     [] {
         setMsg2("%s", kPath.c_str());
         return msgBox("%s", std::string(1022, 'm').c_str());
     },
     std::wstring(1021 - kPath.size() - 1, L'm') + kEllipsis + L"\r\r" + host::wideFromUtf8(kPath)},
    {"MessageOf1023KeepsTheInformativeText",
     [] {
         setMsg2("%s", kPath.c_str());
         return msgBox("%s", std::string(1023, 'm').c_str());
     },
     std::wstring(1021 - kPath.size() - 1, L'm') + kEllipsis + L"\r\r" + host::wideFromUtf8(kPath)},
    {"LongInformativeTextKeepsTheMessage",
     [] {
         setMsg2("%s", std::string(1100, 'i').c_str());
         return msgBox("writePrefsErr");
     },
     L"The settings could not be saved.\r\r" + std::wstring(1021 - 32 - 1, L'i') + kEllipsis},
    {"BothFillTheFieldExactly",
     [] {
         setMsg2("%s", std::string(21, 'i').c_str());
         return msgBox("%s", std::string(1000, 'm').c_str());
     },
     std::wstring(1000, L'm') + L"\r\r" + std::wstring(21, L'i')},
    // Shown as written: '&' marks no shortcut, and "&&" stays two.
    {"AmpersandsShownAsWritten",
     [] {
         setMsg2("%s", "C:\\Users\\Tom & Jerry\\Kalvet.ini");
         return msgBox("Save && close & go");
     },
     L"Save && close & go\r\rC:\\Users\\Tom & Jerry\\Kalvet.ini"},
    {"CutReplacesWholeSurrogatePair",
     [] { return msgBox("%s", (std::string(1021, 'm') + "\xF0\x9F\x98\x80" + "zz").c_str()); },
     std::wstring(1021, L'm') + kEllipsis},
    // The formatter stops at 2047 bytes; a character it cuts in two is dropped, not the whole text.
    {"FormatterCutKeepsWholeCharacters",
     [] { return msgBox("%s", (std::string(2046, 'a') + "\xC3\xA9").c_str()); },
     std::wstring(1022, L'a') + kEllipsis},
};

class MsgBoxTextTest : public ::testing::TestWithParam<TextCase> {
  protected:
    void SetUp() override { testHost(); }
};

TEST_P(MsgBoxTextTest, ShowsTextWithOneOkButton) {
    BoxRun run = runBox(GetParam().show, Dismissal::OkButton);
    ASSERT_TRUE(run.shown.seen);
    EXPECT_EQ(run.shown.caption, L"Kalvet");
    EXPECT_EQ(run.shown.text, GetParam().text);
    EXPECT_EQ(run.shown.okLabel, L"OK");
    EXPECT_TRUE(run.shown.okVisible);
    EXPECT_FALSE(run.shown.cancelVisible);
    EXPECT_EQ(run.result, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, MsgBoxTextTest, ::testing::ValuesIn(kTextCases),
                         [](const ::testing::TestParamInfo<TextCase>& test) {
                             return std::string(test.param.name);
                         });

struct DismissalCase {
    const char* name;
    Dismissal how;
    ASInt16 result;
};

void PrintTo(const DismissalCase& c, std::ostream* os) {
    *os << c.name;
}

const DismissalCase kDismissalCases[] = {
    {"OkButton", Dismissal::OkButton, 1},
    {"Enter", Dismissal::Enter, 1},
    {"Escape", Dismissal::Escape, 2},
    {"CloseBox", Dismissal::CloseBox, 2},
    {"CloseMessage", Dismissal::CloseMessage, 2},
};

class MsgBoxDismissalTest : public ::testing::TestWithParam<DismissalCase> {
  protected:
    void SetUp() override { testHost(); }
};

// However the box ends, both slots are empty afterwards: the next box shows its own message alone.
TEST_P(MsgBoxDismissalTest, AnswersAndEmptiesSlots) {
    BoxRun first = runBox(
        [] {
            setMsg2("%s", "C:\\Kalvet.ini");
            return msgBox("writePrefsErr");
        },
        GetParam().how);
    ASSERT_TRUE(first.shown.seen);
    EXPECT_EQ(first.shown.text, L"The settings could not be saved.\r\rC:\\Kalvet.ini");
    EXPECT_EQ(first.result, GetParam().result);

    BoxRun second = runBox([] { return msgBox("writePrefsErr"); }, Dismissal::OkButton);
    ASSERT_TRUE(second.shown.seen);
    EXPECT_EQ(second.shown.text, L"The settings could not be saved.");
    EXPECT_EQ(second.result, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, MsgBoxDismissalTest, ::testing::ValuesIn(kDismissalCases),
                         [](const ::testing::TestParamInfo<DismissalCase>& test) {
                             return std::string(test.param.name);
                         });

} // namespace
