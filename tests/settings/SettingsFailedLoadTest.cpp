// A store that could not load its file never writes over it: with no memory for the text, and with a
// file that is there but cannot be read, the user's file stays byte for byte as it was through every
// toggle and save, and each save that is refused says so in the "writePrefsErr" box.
#include "LargeAllocationsFail.h"
#include "SettingsTestSupport.h"
#include "ShownBoxes.h"

#include "settings/CMySettings.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <vector>

#if defined(KALVET_PLATFORM_WIN)
#include <windows.h>
#endif

using namespace settings_test;

namespace {

// The settings file of the measured case: a section the plug-in does not know must survive.
const std::string kUsersFile = "[General]\r\n\r\n[Other]\r\nimportant=keep me\r\n";

void expectWriteErrorBox(const std::string& path) {
    std::vector<ShownBox> boxes = takeShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].message, "writePrefsErr");
    EXPECT_EQ(boxes[0].informative, path);
}

// After a failed load: toggling works in memory, but every save is refused with the box, and the
// folder, the user's file in it, stays as `before`.
void expectNothingWritten(CMySettings& settings, const TempFolder& folder,
                          const std::map<std::string, std::string>& before) {
    EXPECT_EQ(settings.toggleBool("General", "ShowTrimBox", 1), 1) << "the store works in memory";
    EXPECT_TRUE(settings.getBool("General", "ShowTrimBox", false));
    expectWriteErrorBox(settings.path());
    EXPECT_EQ(folder.snapshot(), before);
    EXPECT_EQ(settings.save(), -1);
    expectWriteErrorBox(settings.path());
    EXPECT_EQ(folder.snapshot(), before);
}

} // namespace

TEST(SettingsFailedLoad, NoMemoryForTheTextLeavesTheFileAsItWas) {
    // Allocations fail from the load on; then memory comes back.
    TempFolder folder;
    std::string path = folder.join("Kalvet.ini");
    writeBytes(path, kUsersFile);
    std::map<std::string, std::string> before = folder.snapshot();
    CMySettings settings;
    takeShownBoxes();
    // Only the store's calls run short of memory; what the test itself needs comes after.
    int loaded = 0;
    int toggled = 0;
    bool shown = false;
    size_t refused = 0;
    {
        LargeAllocationsFail noMemory;
        loaded = settings.setupWithPath(path.c_str());
        toggled = settings.toggleBool("General", "ShowTrimBox", 1);
        shown = settings.getBool("General", "ShowTrimBox", false);
        refused = noMemory.refused();
    }
    EXPECT_EQ(loaded, -108);
    EXPECT_GT(refused, 0u);
    EXPECT_EQ(toggled, 0) << "the value could not be stored";
    EXPECT_FALSE(shown);
    EXPECT_TRUE(takeShownBoxes().empty()) << "a value that was not stored is not saved";
    EXPECT_EQ(folder.snapshot(), before);
    expectNothingWritten(settings, folder, before);
    EXPECT_EQ(readBytes(path), kUsersFile);
}

TEST(SettingsFailedLoad, AFileThatIsThereButCannotBeReadIsNeverWrittenOver) {
    // The settings path names a folder: on a Mac it opens but cannot be read; on Windows it cannot be
    // opened. Either way it is there, so it is not a missing file.
    TempFolder folder;
    std::string path = folder.join("Kalvet.ini");
    makeFolder(path);
    writeBytes(joinPath(path, "inside.txt"), "kept");
    std::map<std::string, std::string> before = folder.snapshot();
    CMySettings settings;
    takeShownBoxes();
    EXPECT_EQ(settings.setupWithPath(path.c_str()), -1);
    EXPECT_EQ(settings.path(), path);
    EXPECT_EQ(settings.getInt32("General", "ShowTrimBox", 42), 42);
    expectNothingWritten(settings, folder, before);
}

#if defined(KALVET_PLATFORM_WIN)
TEST(SettingsFailedLoad, AFileAnotherProgramHoldsIsNeverWrittenOver) {
    TempFolder folder;
    std::string path = folder.join("Kalvet.ini");
    writeBytes(path, kUsersFile);
    std::map<std::string, std::string> before = folder.snapshot();
    std::wstring wide = kalvet_test::fsPath(path).wstring();
    // Held without sharing: the plug-in can neither open it nor write it.
    HANDLE held =
        CreateFileW(wide.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    CMySettings settings;
    takeShownBoxes();
    EXPECT_EQ(settings.setupWithPath(path.c_str()), -1);
    CloseHandle(held);
    // Let go of, the file is there to read again, but the store did not read it: it still never
    // writes over it.
    expectNothingWritten(settings, folder, before);
}
#endif
