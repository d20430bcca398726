// Loading the plug-in through its entry point: handshake, table import, life cycle and language.
#include "tests/support/LoadedKalvet.h"

#include <gtest/gtest.h>

#if defined(KALVET_PLATFORM_WIN)
#include "host/core/win/WideText.h"

#include <windows.h>
#else
#include <CoreFoundation/CoreFoundation.h>
#endif

#include <string>
#include <vector>

using host::PluginState;
using kalvet_test::LoadedKalvet;

// Loads the plug-in, checks the name it gives in the handshake, and checks that its state is
// initialised with no host exception caught. It then unloads it and compares the host's record of
// every life-cycle step, in order, from the entry call to the unload.
TEST(Load, HandshakeNamesThePluginAndRunsTheLifeCycleInOrder) {
    LoadedKalvet kalvet;
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    EXPECT_EQ(kalvet.host.extension().name, "KALVET:Kalvet");
    EXPECT_EQ(kalvet.host.pluginState(), PluginState::initialised);
    EXPECT_TRUE(kalvet.host.caughtExceptions().empty());

    // The unload has to happen before lifecycle() is read, or "PluginUnload" is not yet in the
    // record and the state is still initialised.
    kalvet.loader.unload();
    std::vector<std::string> expected = {
        "entry",      "setup",       "handshake", "PluginExportHFTs", "PluginImportReplaceAndRegister",
        "PluginInit", "PluginUnload"};
    EXPECT_EQ(kalvet.host.lifecycle(), expected);
    EXPECT_EQ(kalvet.host.pluginState(), PluginState::unloaded);
}

// The host lists each table in the order the plug-in imports it, with the version it asks for.
// Comparing whole vectors fails on any reordering, any extra or missing table, or any other
// version. The platform rows are picked by the same macros the build uses, so each platform
// expects its own list.
TEST(Load, ImportsAcroSupportFirstThenEveryTableAtItsLeastVersion) {
    LoadedKalvet kalvet;
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    std::vector<std::pair<std::string, ASVersion>> expected = {
        {"AcroSupport", ASCalcVersion(8, 0)},
        {"Core", ASCalcVersion(5, 0)},
        {"Cos", ASCalcVersion(6, 0)},
        {"PDModel", ASCalcVersion(6, 0)},
        {"PDFEditWrite", ASCalcVersion(6, 0)},
        {"PDFEditRead", ASCalcVersion(6, 0)},
        {"PDSysFont", ASCalcVersion(4, 0)},
        {"PagePDEContent", ASCalcVersion(6, 0)},
        {"AcroView", ASCalcVersion(6, 0)},
        {"PDSWrite", ASCalcVersion(6, 0)},
        {"PDSRead", ASCalcVersion(6, 0)},
#if defined(KALVET_PLATFORM_WIN)
        {"Win", ASCalcVersion(5, 0)},
#else
        {"Macintosh", ASCalcVersion(2, 2)},
#endif
        {"ASExtra", ASCalcVersion(6, 0)},
        {"PDMetadata", ASCalcVersion(6, 0)},
#if defined(KALVET_PLATFORM_MAC)
        {"AcroColorHFT", ASCalcVersion(6, 0)},
#endif
    };
    EXPECT_EQ(kalvet.host.importedTables(), expected);
}

// Sets up one weakened host: either a table offered below the version the plug-in needs, or a
// table left out of the offer. Each case also gives the text the load error must contain.
struct TableOffer {
    const char* table;
    ASVersion offered; // 0: not offered at all
    const char* expectedReason;
};

class OldTable : public testing::TestWithParam<TableOffer> {};

TEST_P(OldTable, MakesSetUpFailAndTheHostSaysWhichTableAndVersions) {
    // Start from the default offer and change just one table. Erasing it makes the host not offer
    // it at all, and any other value replaces the offered version.
    host::HostSettings settings = host::defaultHostSettings();
    if (GetParam().offered == 0)
        settings.tableVersions.erase(GetParam().table);
    else
        settings.tableVersions[GetParam().table] = GetParam().offered;
    // The settings have to be final before this line. Loading happens inside the construction,
    // because loaded() is read right after it with no further call.
    LoadedKalvet kalvet(settings);

    EXPECT_FALSE(kalvet.loaded());
    EXPECT_NE(kalvet.loadError().find(GetParam().expectedReason), std::string::npos) << kalvet.loadError();
    // Because the failure stops at setup, the state never leaves notLoaded. The record holds only
    // "entry" and "setup", so the version check is made within setup, before any handshake.
    EXPECT_EQ(kalvet.host.pluginState(), PluginState::notLoaded);
    std::vector<std::string> expected = {"entry", "setup"};
    EXPECT_EQ(kalvet.host.lifecycle(), expected); // no handshake, no PluginInit
}

// The platform tables differ: "Win" 5.0 on Windows; "Macintosh" 2.2 and "AcroColorHFT" 6.0 on macOS.
INSTANTIATE_TEST_SUITE_P(
    Tables, OldTable,
    testing::Values(
        TableOffer{"PDModel", ASCalcVersion(5, 0),
                   "table \"PDModel\" is offered at version 5.0; the plug-in needs version 6.0 or later"},
        TableOffer{"AcroSupport", ASCalcVersion(7, 9),
                   "table \"AcroSupport\" is offered at version 7.9; the plug-in needs version 8.0 or later"},
#if defined(KALVET_PLATFORM_WIN)
        TableOffer{"Win", ASCalcVersion(4, 9),
                   "table \"Win\" is offered at version 4.9; the plug-in needs version 5.0 or later"},
        TableOffer{"Core", 0, "table \"Core\" is not offered; the plug-in needs version 5.0"}
#else
        TableOffer{"Macintosh", ASCalcVersion(2, 1),
                   "table \"Macintosh\" is offered at version 2.1; the plug-in needs version 2.2 or later"},
        TableOffer{"AcroColorHFT", 0, "table \"AcroColorHFT\" is not offered; the plug-in needs version 6.0"}
#endif
        ),
    [](const testing::TestParamInfo<TableOffer>& test) { return std::string(test.param.table); });

// Uses a bare Host and PluginLoader, not the test harness. Appending ".missing" gives a path with
// no file behind it. The load fails, the error names that path, and the host records no life-cycle
// step, not even "entry".
TEST(Load, NothingIsLoadedFromAMissingPlugin) {
    host::Host hostApp;
    host::PluginLoader loader(hostApp);
    std::string error;
    std::string missing = kalvet_test::pluginPath() + ".missing";
    EXPECT_FALSE(loader.load(missing, error));
    EXPECT_NE(error.find(missing), std::string::npos) << error;
    EXPECT_TRUE(hostApp.lifecycle().empty());
}

// A host language code, paired with the title the "Crop to TrimBox" menu item must show under it.
struct LanguageCase {
    const char* hostLanguage;
    const char* cropTitle; // the title of "Crop to TrimBox" in the language chosen
};

class Language : public testing::TestWithParam<LanguageCase> {};

// Only the exact code "DEU" picks German. "deu", "DE" and "DEUx" all give the English title, so
// the match is case-sensitive and compares the whole code, not a prefix.
TEST_P(Language, IsGermanOnlyForExactlyDEU) {
    host::HostSettings settings = host::defaultHostSettings();
    settings.language = GetParam().hostLanguage;
    LoadedKalvet kalvet(settings);
    ASSERT_TRUE(kalvet.loaded()) << kalvet.loadError();
    EXPECT_EQ(kalvet.menuItemTitle(kalvet_test::kCropToTrimBoxItem), GetParam().cropTitle);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, Language,
    testing::Values(LanguageCase{"DEU", "Auf TrimBox beschneiden"}, LanguageCase{"deu", "Crop to TrimBox"},
                    LanguageCase{"ENU", "Crop to TrimBox"}, LanguageCase{"FRA", "Crop to TrimBox"},
                    LanguageCase{"DE", "Crop to TrimBox"}, LanguageCase{"DEUx", "Crop to TrimBox"}),
    [](const testing::TestParamInfo<LanguageCase>& test) { return std::string(test.param.hostLanguage); });

#if defined(KALVET_PLATFORM_WIN)
// The shipped Kalvet.api carries its version data, read back as Windows' file properties read it.
TEST(Deliverable, TheLibraryCarriesItsVersionInformation) {
    // The wide-character Windows calls below need the UTF-8 plug-in path converted first.
    const std::wstring path = host::wideFromUtf8(kalvet_test::pluginPath());
    DWORD handle = 0;
    // A size of zero means the library holds no version resource. The handle is only an output of
    // this call and is not used again.
    const DWORD size = GetFileVersionInfoSizeW(path.c_str(), &handle);
    ASSERT_GT(size, 0u) << "no VERSIONINFO resource";
    std::vector<char> data(size);
    ASSERT_TRUE(GetFileVersionInfoW(path.c_str(), 0, size, data.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT fixedSize = 0;
    // Querying the root path "\\" returns the fixed-size VS_FIXEDFILEINFO block inside the data
    // just read.
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&fixed), &fixedSize));
    // MAKELONG(60, 1) puts 1 in the high word and 60 in the low word. That is major 1, minor 60,
    // which agrees with the "1.60" strings checked below.
    EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(60, 1));
    EXPECT_EQ(fixed->dwProductVersionMS, MAKELONG(60, 1));
    const struct {
        const wchar_t* name;
        const wchar_t* value;
    } strings[] = {
        {L"ProductName", L"Kalvet"},  {L"CompanyName", L"Brenholt"},        {L"FileVersion", L"1.60"},
        {L"ProductVersion", L"1.60"}, {L"OriginalFilename", L"Kalvet.api"},
    };
    for (const auto& expected : strings) {
        // Each value is looked up by appending its name to one string-table path.
        const std::wstring query = std::wstring(L"\\StringFileInfo\\040904B0\\") + expected.name;
        wchar_t* value = nullptr;
        UINT length = 0;
        ASSERT_TRUE(VerQueryValueW(data.data(), query.c_str(), reinterpret_cast<void**>(&value), &length))
            << std::string(expected.name, expected.name + wcslen(expected.name));
        EXPECT_STREQ(value, expected.value);
    }
    wchar_t* description = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(data.data(), L"\\StringFileInfo\\040904B0\\FileDescription",
                               reinterpret_cast<void**>(&description), &length));
    // The description is checked only for the word "TrimBox", not for its whole text.
    EXPECT_NE(std::wstring(description).find(L"TrimBox"), std::wstring::npos);
}
#else
// The shipped bundle's Info.plist names its identifier, version and executable, read back through
// Core Foundation as the host reads them.
TEST(Deliverable, TheBundleCarriesItsIdentifierVersionAndExecutable) {
    const std::string path = kalvet_test::pluginPath();
    // The final true marks the path as a directory, since a macOS plug-in is a bundle folder.
    CFURLRef url = CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault,
                                                           reinterpret_cast<const UInt8*>(path.c_str()),
                                                           static_cast<CFIndex>(path.size()), true);
    ASSERT_NE(url, nullptr);
    CFBundleRef bundle = CFBundleCreate(kCFAllocatorDefault, url);
    // The URL is no longer used once the bundle is created, so it is released here. The bundle
    // itself is released at the end of the test.
    CFRelease(url);
    ASSERT_NE(bundle, nullptr);
    // Reads one Info.plist key as UTF-8 text into a 256-byte buffer. A missing key, or text that
    // cannot be converted into the buffer, returns "(none)", so the check fails with a readable
    // value.
    auto text = [bundle](const char* key) {
        CFStringRef name = CFStringCreateWithCString(kCFAllocatorDefault, key, kCFStringEncodingUTF8);
        CFTypeRef value = CFBundleGetValueForInfoDictionaryKey(bundle, name);
        CFRelease(name);
        char buffer[256] = "";
        if (value == nullptr || !CFStringGetCString(static_cast<CFStringRef>(value), buffer, sizeof buffer,
                                                    kCFStringEncodingUTF8))
            return std::string("(none)");
        return std::string(buffer);
    };
    EXPECT_EQ(text("CFBundleIdentifier"), "com.brenholt.kalvet");
    EXPECT_EQ(text("CFBundleShortVersionString"), "1.60");
    EXPECT_EQ(text("CFBundleVersion"), "1.60");
    EXPECT_EQ(text("CFBundleExecutable"), "Kalvet");
    EXPECT_EQ(text("CFBundlePackageType"), "XPLG");
    // The executable must resolve to the file named by CFBundleExecutable, under Contents/MacOS
    // inside the bundle path itself.
    CFURLRef executable = CFBundleCopyExecutableURL(bundle);
    ASSERT_NE(executable, nullptr);
    char executablePath[1024] = "";
    EXPECT_TRUE(CFURLGetFileSystemRepresentation(executable, true, reinterpret_cast<UInt8*>(executablePath),
                                                 sizeof executablePath));
    CFRelease(executable);
    EXPECT_EQ(std::string(executablePath), path + "/Contents/MacOS/Kalvet");
    CFRelease(bundle);
}
#endif
