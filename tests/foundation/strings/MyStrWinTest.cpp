// MyStr in the Windows build: the system's ANSI code page, the UTF-16 copy and plain UTF-8 paths.
#include "GuardedBuffer.h"
#include "HostEncodingCases.h"
#include "StringTableSetup.h"
#include "foundation/MyAlloc.h"
#include "foundation/MyStr.h"
#include "foundation/Paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

// The Unicode text of bytes in the ANSI code page, converted back by Windows.
std::wstring fromAnsi(const std::string& bytes) {
    std::wstring text(bytes.size(), L'\0');
    int units = MultiByteToWideChar(CP_ACP, 0, bytes.data(), static_cast<int>(bytes.size()), &text[0],
                                    static_cast<int>(text.size()));
    text.resize(units > 0 ? static_cast<size_t>(units) : 0);
    return text;
}

std::wstring utf16Of(const MyStr& text) {
    wchar_t* copy = text.copyUTF16();
    std::wstring result = copy != nullptr ? copy : L"<null>";
    myfree(copy);
    return result;
}

// The expected bytes are those of Windows-1252 (HostEncodingCases.h), the ANSI code page of a Western
// European system and of the tests' Wine prefixes.
TEST(MyStrWin, HostEncodingIsTheAnsiCodePageAndComesBack) {
    // The tests run in code page 1252 (cmake/wine-run.sh sets the locale Wine takes it from): a test
    // that did not would check nothing.
    ASSERT_EQ(GetACP(), 1252u);
    ASSERT_TRUE(useStringTable(0));
    checkHostEncoding(
        [](const std::string& bytes, const MyStr& text) { return fromAnsi(bytes) == utf16Of(text); });
}

// A character the code page lacks becomes '?', never a look-alike: "ā" is not "a", "Ω" not "O".
TEST(MyStrWin, CharactersOutsideTheAnsiCodePageBecomeQuestionMarks) {
    // The tests run in code page 1252 (cmake/wine-run.sh sets the locale Wine takes it from): a test
    // that did not would check nothing.
    ASSERT_EQ(GetACP(), 1252u);
    MyStr text("C:\\d\xC4\x81ta\\\xCE\xA9.pdf", false);
    GuardedBuffer buffer(64);
    text.getString(buffer.data(), buffer.size(), kHostEncoding);
    EXPECT_TRUE(buffer.holdsOnly("C:\\d?ta\\?.pdf")) << buffer.text();
}

TEST(MyStrWin, CopyUTF16IsANewZeroTerminatedCopy) {
    struct Case {
        const char* text;
        const wchar_t* utf16;
    };
    const Case cases[] = {
        {"Gr\xC3\xB6\xC3\x9F"
         "e \xC3\x84",
         L"Gr\u00F6\u00DFe \u00C4"},
        {"\xF0\x9F\x98\x80", L"\xD83D\xDE00"},
        {"", L""},
        {nullptr, L"<null>"},
        {"\xED\xA0\x80", L"<null>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(utf16Of(MyStr(c.text, false)), c.utf16) << (c.text != nullptr ? c.text : "null");

    MyStr text("abc", false);
    wchar_t* first = text.copyUTF16();
    wchar_t* second = text.copyUTF16();
    ASSERT_NE(first, nullptr);
    EXPECT_NE(first, second);
    first[0] = L'x';
    EXPECT_EQ(utf16Of(text), L"abc");
    myfree(first);
    myfree(second);
}

TEST(MyStrWin, GetPathIsPlainUTF8) {
    const char* const cases[] = {"C:\\Users\\J\xC3\xB6rg\\Gr\xC3\xB6\xC3\x9F"
                                 "e.pdf",
                                 "\\\\server\\share\\e\xCC\x81", "relative\\\xE2\x82\xAC", ""};
    for (const char* path : cases) {
        GuardedBuffer buffer(kPathSize);
        MyStr(path, false).getPath(buffer.data(), buffer.size());
        EXPECT_TRUE(buffer.holdsOnly(path)) << path << ": " << buffer.text();
    }
}

} // namespace
