// Boxes of the Windows build: the program carries the plug-in's resource script, so msgBox shows the
// real "MsgBox" dialog. A thread timer, which the dialog's modal loop dispatches, finds the box, reads
// its caption and text (item 10: the message, a blank line, the informative text) and clicks its
// button.
#include "ShownBoxes.h"

#include "plugin/win/PluginHandles.h"
#include "resources/win/MsgBoxIds.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace settings_test {

namespace {

std::vector<ShownBox> gShown;
UINT_PTR gTimer = 0;

std::string utf8(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
    std::string converted(size_t(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &converted[0], size, nullptr, nullptr);
    converted.resize(converted.size() - 1);
    return converted;
}

std::string windowText(HWND window) {
    int length = GetWindowTextLengthW(window);
    std::wstring text(size_t(length) + 1, L'\0');
    text.resize(size_t(GetWindowTextW(window, &text[0], length + 1)));
    return utf8(text);
}

BOOL CALLBACK rememberDialog(HWND window, LPARAM found) {
    wchar_t className[16] = L"";
    GetClassNameW(window, className, 16);
    if (lstrcmpW(className, L"#32770") != 0 || !IsWindowVisible(window))
        return TRUE;
    *reinterpret_cast<HWND*>(found) = window;
    return FALSE;
}

void CALLBACK onTick(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), rememberDialog, reinterpret_cast<LPARAM>(&dialog));
    if (dialog == nullptr)
        return;
    std::string text = windowText(GetDlgItem(dialog, MSGBOX_TEXT));
    size_t blank = text.find("\r\r");
    ShownBox box = {windowText(dialog), text.substr(0, blank),
                    blank == std::string::npos ? "" : text.substr(blank + 2)};
    gShown.push_back(box);
    SendMessageW(GetDlgItem(dialog, MSGBOX_BUTTON_OK), BM_CLICK, 0, 0);
}

class AnswerBoxes : public ::testing::Environment {
  public:
    void SetUp() override {
        // The program stands in for the plug-in's module, whose resources hold the dialog template.
        gModuleInstance = GetModuleHandleW(nullptr);
        gTimer = SetTimer(nullptr, 0, 10, onTick);
        ASSERT_NE(gTimer, 0u);
    }
    void TearDown() override { KillTimer(nullptr, gTimer); }
};

::testing::Environment* const gAnswerBoxes = ::testing::AddGlobalTestEnvironment(new AnswerBoxes);

} // namespace

std::vector<ShownBox> takeShownBoxes() {
    std::vector<ShownBox> shown;
    shown.swap(gShown);
    return shown;
}

} // namespace settings_test
