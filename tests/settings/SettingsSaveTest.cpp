// Saving: what the file holds afterwards, byte for byte, in this build's line ends; and saves that
// fail, which leave the old file as it was, return -1 and say so in the "writePrefsErr" box.
#include "SettingsTestSupport.h"
#include "ShownBoxes.h"

#include "foundation/Paths.h"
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

// Expects that exactly one box was shown since the last look: the settings file's write error with
// `path` beneath it.
void expectWriteErrorBox(const std::string& path) {
    // takeShownBoxes gives back the boxes shown since its last call. The tests therefore call it
    // once before the step under test, which drops older boxes.
    std::vector<ShownBox> boxes = takeShownBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Kalvet");
    EXPECT_EQ(boxes[0].message, "writePrefsErr")
        << "the key is not in the string tables: it is shown as written";
    EXPECT_EQ(boxes[0].informative, path);
}

// `lines` joined, each followed by this build's line end; "" stands for an empty line.
std::string fileOf(std::initializer_list<const char*> lines) {
    std::string text;
    // Every line, the last one included, is followed by kLineEnd, and an empty list gives "".
    for (const char* line : lines)
        text += std::string(line) + kLineEnd;
    return text;
}

// The number of files and folders in `folder`, whose path may be longer than the C++ library's
// Windows listing reads right: there the system's own listing is asked, with the long-path prefix.
size_t entryCount(const std::string& folder) {
#if defined(KALVET_PLATFORM_WIN)
    std::wstring pattern = L"\\\\?\\" + kalvet_test::fsPath(folder).wstring() + L"\\*";
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(pattern.c_str(), &found);
    size_t count = 0;
    // The loop runs only when the search could be opened, and it stops when FindNextFileW reports
    // no more entries.
    for (bool more = search != INVALID_HANDLE_VALUE; more; more = FindNextFileW(search, &found) != 0)
        count += wcscmp(found.cFileName, L".") != 0 && wcscmp(found.cFileName, L"..") != 0 ? 1 : 0;
    if (search != INVALID_HANDLE_VALUE)
        FindClose(search);
    return count;
#else
    // directory_iterator never lists . or .., so counting its entries needs no filter.
    auto entries = std::filesystem::directory_iterator(kalvet_test::fsPath(folder));
    return size_t(std::distance(begin(entries), end(entries)));
#endif
}

} // namespace

TEST(SettingsSave, AFreshInstallationGetsTheHeaderAndTheToggledLine) {
    TempFolder folder;
    std::string path = folder.join("Kalvet.ini");
    CMySettings settings;
    ASSERT_EQ(settings.setupWithPath(path.c_str()), 0);
    EXPECT_FALSE(settings.getBool("General", "ShowTrimBox", false));
    // toggleBool flips the value, saves at once and gives the new value back: here 1, because the
    // key was missing and counted as false.
    EXPECT_EQ(settings.toggleBool("General", "ShowTrimBox", 1), 1);
    EXPECT_EQ(readBytes(path), std::string("[General]") + kLineEnd + "ShowTrimBox=1" + kLineEnd);
    EXPECT_EQ(folder.entries(), std::vector<std::string>{"Kalvet.ini"}) << "no temporary file is left";
    EXPECT_TRUE(takeShownBoxes().empty()) << "a save that works says nothing";
}

TEST(SettingsSave, TheFileHoldsTheLinesWithThisBuildsLineEnds) {
    struct Case {
        const char* what;
        std::string before;
        std::function<void(CMySettings&)> change;
        std::string after;
    };
    auto none = [](CMySettings&) {};
    // Each case loads before, applies change, then saves, and after is the whole file in this
    // build's line ends. Every header but the first gets an empty line in front of it, and lines
    // before the first header are kept.
    const Case cases[] = {
        {"a file written on Windows", readBytes(fixture("written-on-windows.ini")), none,
         fileOf({"[General]", "ShowTrimBox=1", "", "[Other]", "x=abc"})},
        {"a file written on a Mac", readBytes(fixture("written-on-mac.ini")), none,
         fileOf({"[General]", "ShowTrimBox=1", "", "[Other]", "x=abc"})},
        {"a file with mixed line ends", readBytes(fixture("mixed-line-ends.ini")), none,
         fileOf({"[General]", "ShowTrimBox=1", "", "[Other]", "x=abc"})},
        {"an empty line before every header but the first", "[A]\na=1\n[B]\n[C]\nc=3\n", none,
         fileOf({"[A]", "a=1", "", "[B]", "", "[C]", "c=3"})},
        {"lines before the first header are kept", "; note\n\n[A]\na=1\n", none,
         fileOf({"; note", "", "[A]", "a=1"})},
        {"a section that set appended", "[A]\na=1\n", [](CMySettings& s) { s.set("B", "b", "2"); },
         fileOf({"[A]", "a=1", "", "[B]", "b=2"})},
        {"a changed key", "[A]\na=1\nb=2\n", [](CMySettings& s) { s.set("A", "b", "3"); },
         fileOf({"[A]", "b=3", "a=1"})},
        {"a removed key", "[A]\na=1\nb=2\n", [](CMySettings& s) { s.remove("A", "a"); },
         fileOf({"[A]", "b=2"})},
        {"an empty file", "", none, ""},
        // The mark is kept, and no second one is written.
        {"a byte order mark", readBytes(fixture("byte-order-mark.ini")),
         [](CMySettings& s) { s.set("General", "ShowTrimBox", "0"); },
         fileOf({"\xEF\xBB\xBF[General]", "ShowTrimBox=1", "", "[General]", "ShowTrimBox=0"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        CMySettings settings;
        ASSERT_TRUE(loadBytes(settings, folder, c.before));
        // Most cases change nothing, so the save alone must produce after from the loaded text.
        c.change(settings);
        std::string text = textOf(settings);
        EXPECT_EQ(settings.save(), 0);
        EXPECT_EQ(readBytes(settings.path()), c.after);
        EXPECT_EQ(textOf(settings), text) << "saving leaves the text in memory as it was";
        EXPECT_EQ(folder.entries(), std::vector<std::string>{"Kalvet.ini"});

        // A fresh store reloads the saved file and saves it with no change. The bytes must come
        // out the same, so the saved format loads back into the text that produced it.
        CMySettings reloaded;
        ASSERT_EQ(reloaded.setupWithPath(settings.path()), 0);
        EXPECT_EQ(reloaded.save(), 0);
        EXPECT_EQ(readBytes(settings.path()), c.after) << "a saved file saves again as it is";
    }
}

// The mark hides the first [General], so the first toggle writes ShowTrimBox=1 into an appended
// [General]. After the reload, that appended header is the first visible one, so it gives 1 and
// the next toggle turns it to 0. The hidden section's 1 stays untouched the whole time.
TEST(SettingsSave, TheByteOrderMarkCaseFindsTheAppendedHeaderAfterReloading) {
    TempFolder folder;
    CMySettings settings;
    ASSERT_EQ(settings.setupWithPath(copyFixture(folder, "byte-order-mark.ini").c_str()), 0);
    EXPECT_EQ(settings.toggleBool("General", "ShowTrimBox", 1), 1) << "the hidden section's 1 is not seen";
    CMySettings reloaded;
    ASSERT_EQ(reloaded.setupWithPath(settings.path()), 0);
    EXPECT_EQ(valueOf(reloaded, "General", "ShowTrimBox"), "1");
    EXPECT_EQ(reloaded.toggleBool("General", "ShowTrimBox", 1), 0);
    EXPECT_EQ(readBytes(settings.path()),
              fileOf({"\xEF\xBB\xBF[General]", "ShowTrimBox=1", "", "[General]", "ShowTrimBox=0"}));
}

TEST(SettingsSave, AnEditMadeByHandMeanwhileIsOverwritten) {
    TempFolder folder;
    CMySettings settings;
    ASSERT_EQ(settings.setupWithPath(copyFixture(folder, "written-on-windows.ini").c_str()), 0);
    writeBytes(settings.path(), "[General]\r\nShowTrimBox=0\r\n[ByHand]\r\nk=v\r\n");
    // The 0 comes from toggling the 1 loaded from the fixture, not from the hand edit. The save
    // writes the old text back, so [ByHand] is lost.
    EXPECT_EQ(settings.toggleBool("General", "ShowTrimBox", 1), 0);
    EXPECT_EQ(readBytes(settings.path()), fileOf({"[General]", "ShowTrimBox=0", "", "[Other]", "x=abc"}));
}

TEST(SettingsSave, AFailedSaveLeavesTheOldFileReturnsMinusOneAndTriesAgainNextTime) {
    struct Case {
        const char* what;
        // Makes what the store loads from and gives its path.
        std::function<std::string(const TempFolder&)> prepare;
        // Makes the save fail.
        std::function<void(const TempFolder&)> spoil;
        // Undoes `spoil`, so the next save can work.
        std::function<void(const TempFolder&)> mend;
    };
    // Each case sets up a file and changes ShowTrimBox in memory. Then it makes the save fail,
    // checks that nothing on disk moved, undoes the damage and saves again.
    const Case cases[] = {
        {"the file's folder has vanished",
         [](const TempFolder& f) {
             makeFolder(f.join("Brenholt"));
             writeBytes(joinPath(f.join("Brenholt"), "Kalvet.ini"), "[General]\nShowTrimBox=1\n");
             return joinPath(f.join("Brenholt"), "Kalvet.ini");
         },
         [](const TempFolder& f) { removeAll(f.join("Brenholt")); },
         [](const TempFolder& f) { makeFolder(f.join("Brenholt")); }},
        {"the file's folder is a file",
         [](const TempFolder& f) {
             // The folder named Brenholt is a plain file from the start, so nothing can be saved
             // beneath it. Loading still works, because a missing settings file is allowed, and so
             // spoil has nothing left to do.
             writeBytes(f.join("Brenholt"), "a file, not a folder");
             return joinPath(f.join("Brenholt"), "Kalvet.ini");
         },
         [](const TempFolder&) {},
         [](const TempFolder& f) {
             removeAll(f.join("Brenholt"));
             makeFolder(f.join("Brenholt"));
         }},
        {"a folder has taken the file's place",
         [](const TempFolder& f) {
             writeBytes(f.join("Kalvet.ini"), "[General]\nShowTrimBox=1\n");
             return f.join("Kalvet.ini");
         },
         [](const TempFolder& f) {
             // The file placed inside keeps the folder non-empty, and the snapshot then shows that
             // the failed save leaves the folder and its contents alone.
             removeAll(f.join("Kalvet.ini"));
             makeFolder(f.join("Kalvet.ini"));
             writeBytes(joinPath(f.join("Kalvet.ini"), "inside.txt"), "kept");
         },
         [](const TempFolder& f) { removeAll(f.join("Kalvet.ini")); }},
#if defined(KALVET_PLATFORM_WIN)
        // The macOS build's read-only file is in SettingsFilesMacTest: there the test runs as root,
        // whom the system lets write any file, so it takes the case as another user.
        {"the file has been made read-only",
         [](const TempFolder& f) {
             writeBytes(f.join("Kalvet.ini"), "[General]\nShowTrimBox=1\n");
             return f.join("Kalvet.ini");
         },
         [](const TempFolder& f) { kalvet_test::markReadOnly(f.join("Kalvet.ini")); },
         [](const TempFolder& f) {
             // Adding owner_write back undoes markReadOnly, so the retry can write.
             std::filesystem::permissions(kalvet_test::fsPath(f.join("Kalvet.ini")),
                                          std::filesystem::perms::owner_write,
                                          std::filesystem::perm_options::add);
         }},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        std::string path = c.prepare(folder);
        CMySettings settings;
        ASSERT_EQ(settings.setupWithPath(path.c_str()), 0);
        // The change is made before the file is spoiled, so the failed save has new text to write.
        ASSERT_EQ(settings.set("General", "ShowTrimBox", "0"), 0);
        std::string text = textOf(settings);
        c.spoil(folder);
        // The snapshot is taken after spoil, so the comparison covers only what save itself does.
        std::map<std::string, std::string> before = folder.snapshot();

        takeShownBoxes();
        EXPECT_EQ(settings.save(), -1);
        EXPECT_EQ(folder.snapshot(), before) << "nothing is changed, made or left behind";
        EXPECT_EQ(textOf(settings), text) << "the text in memory stays";
        expectWriteErrorBox(path);

        c.mend(folder);
        EXPECT_EQ(settings.save(), 0) << "the next save tries again";
        // After mending, the file is written whole from the text in memory. In the vanished-folder
        // case the folder comes back empty, so this file can only come from the save.
        EXPECT_EQ(readBytes(path), fileOf({"[General]", "ShowTrimBox=0"}));
        EXPECT_TRUE(takeShownBoxes().empty());
    }
}

TEST(SettingsSave, EveryPathThatLoadsCanBeSaved) {
    // The longest paths the store takes: the file that replaces the old one is named so that it fits
    // wherever the settings file's own path does.
    TempFolder folder;
    // Folders of 200 bytes, as many as leave file names of at most 200 bytes (the system's limit is 255).
    std::string inner = folder.path();
    // Folders of 200 bytes are added while more than 200 bytes remain for a file name, after one
    // byte for the NUL and one for the separator. With kPathSize 512 and a 40-byte temporary path:
    // 470 leaves room, so one is added (241); 269 leaves room, so another is added (442); 68 does
    // not, so the loop stops.
    while (kPathSize - 1 - inner.size() - 1 > 200) {
        inner = joinPath(inner, std::string(200, 'd'));
        makeFolder(inner);
    }
    // The lengths run up to kPathSize - 1, the longest path setupWithPath accepts.
    for (size_t length = 500; length < kPathSize; length++) {
        SCOPED_TRACE(length);
        std::string path = joinPath(inner, "");
        // Four bytes are kept back for .ini, so the path ends in it and is taken as given.
        path += std::string(length - path.size() - 4, 'p') + ".ini";
        ASSERT_EQ(path.size(), length);
        CMySettings settings;
        ASSERT_EQ(settings.setupWithPath(path.c_str()), 0);
        takeShownBoxes();
        EXPECT_EQ(settings.toggleBool("General", "ShowTrimBox", 1), 1);
        EXPECT_TRUE(takeShownBoxes().empty());
        EXPECT_EQ(readBytes(path), fileOf({"[General]", "ShowTrimBox=1"}));
        // The second toggle must replace a file that already exists, at the same path length.
        EXPECT_EQ(settings.toggleBool("General", "ShowTrimBox", 1), 0) << "and replaced";
        EXPECT_EQ(readBytes(path), fileOf({"[General]", "ShowTrimBox=0"}));
        // entryCount is used rather than folder.entries, because inner may be longer than the C++
        // library's Windows listing reads right.
        EXPECT_EQ(entryCount(inner), 1u) << "nothing is left beside it";
        // Each length starts with no file, so the single-entry check holds again on the next
        // round.
        removeAll(path);
    }
}

// A store that refused its path still works in memory, but every save fails and shows the box with
// an empty path.
TEST(SettingsSave, AStoreWithoutAPathCannotBeSaved) {
    CMySettings settings;
    ASSERT_EQ(settings.setupWithPath(nullptr), -1);
    ASSERT_EQ(settings.set("General", "ShowTrimBox", "1"), 0);
    takeShownBoxes();
    EXPECT_EQ(settings.save(), -1);
    expectWriteErrorBox("");
    EXPECT_EQ(settings.toggleBool("General", "ShowTrimBox", 1), 0)
        << "toggleBool gives the new value all the same";
    expectWriteErrorBox("");
}
