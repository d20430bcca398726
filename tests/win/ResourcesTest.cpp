// The resources of Kalvet.api, read back through Win32 from the library itself.
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

namespace {

class Resources : public testing::Test {
  protected:
    void SetUp() override {
        // Loaded as a data file, the library's code never runs, DllMain included; only its
        // resources are mapped.
        library = LoadLibraryExW(KALVET_PLUGIN_PATH_W, nullptr, LOAD_LIBRARY_AS_DATAFILE);
        ASSERT_NE(library, nullptr) << GetLastError();
    }
    void TearDown() override { FreeLibrary(library); }

    // The bytes of resource `name` of `type`, looked up as the plug-in does (names in any case).
    std::string resource(const wchar_t* name, const wchar_t* type) {
        // Win32 matches string names and types without regard to case, which the capitalised
        // second case below relies on.
        HRSRC found = FindResourceW(library, name, type);
        if (found == nullptr)
            return std::string();
        HGLOBAL loaded = LoadResource(library, found);
        const char* bytes = static_cast<const char*>(LockResource(loaded));
        // The exact byte count is kept, so the NUL bytes inside a PNG stay in the string.
        return std::string(bytes, SizeofResource(library, found));
    }

    HMODULE library = nullptr;
};

TEST_F(Resources, StringTablesAndIconAreTheProjectsFiles) {
    struct Case {
        const wchar_t* name;
        const wchar_t* type;
        const char* file;
    };
    const Case cases[] = {{L"MyStrings_E", L"xml", "strings/MyStrings_E.xml"},
                          {L"MYSTRINGS_D", L"XML", "strings/MyStrings_D.xml"},
                          {L"Kalvet", L"png", "icons/Kalvet.png"}};
    for (const Case& c : cases) {
        std::string expected = kalvet_test::readBytes(std::string(KALVET_RESOURCES_DIR) + "\\" + c.file);
        // An empty expected file would match a missing resource, because resource returns an empty
        // string for one.
        ASSERT_FALSE(expected.empty()) << c.file;
        EXPECT_EQ(resource(c.name, c.type), expected) << c.file;
    }
    // No German-style table exists for "F", so the lookup finds nothing.
    EXPECT_TRUE(resource(L"MyStrings_F", L"XML").empty());
}

TEST_F(Resources, MessageBoxTemplateHasItsFrameAndThreeItems) {
    HRSRC found = FindResourceW(library, L"MsgBox", MAKEINTRESOURCEW(5)); // RT_DIALOG
    ASSERT_NE(found, nullptr);
    const WORD* words = static_cast<const WORD*>(LockResource(LoadResource(library, found)));
    // An extended template starts with version 1 and signature 0xFFFF.
    ASSERT_EQ(words[0], 1);
    ASSERT_EQ(words[1], 0xFFFF);
    // In the extended template, words 2–5 hold the help ID and the extended style. The style
    // therefore starts at word 6, and the item count is at word 8.
    DWORD style = *reinterpret_cast<const DWORD*>(words + 6);
    // Masked, so the template may carry further style bits.
    EXPECT_EQ(
        style & (WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT),
        static_cast<DWORD>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SETFONT));
    WORD items = words[8];
    EXPECT_EQ(items, 3);
    // Words 9–12 are x, y, cx and cy as signed shorts, so entries 2 and 3 are the size.
    const short* frame = reinterpret_cast<const short*>(words + 9);
    EXPECT_EQ(frame[2], 232); // width in dialog units
    EXPECT_EQ(frame[3], 52);  // height
}

} // namespace
