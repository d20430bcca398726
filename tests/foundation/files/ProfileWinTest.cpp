// A Windows profile whose folder name lies outside the system's ANSI code page: the settings folder
// and file must still be found, made, written and read. The test moves the profile's LocalAppData
// folder in the registry of its own Wine prefix and puts it back afterwards.
#include "tests/support/TestFiles.h"

#include "foundation/Files.h"
#include "foundation/Paths.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <stdio.h>

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using kalvet_test::fsPath;
using kalvet_test::isFile;
using kalvet_test::isFolder;
using kalvet_test::readBytes;

const wchar_t kExplorer[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
const wchar_t kLocalAppData[] = L"Local AppData";

// Polish and Cyrillic letters together: no ANSI code page holds both.
const wchar_t kProfileW[] = L"C:\\users\\\u0141ukasz-\u041F\u0451\u0442\u0440";
const char kProfile[] = "C:\\users\\\xC5\x81ukasz-\xD0\x9F\xD1\x91\xD1\x82\xD1\x80";
const char kLocal[] = "\\AppData\\Local";

// A value of HKEY_CURRENT_USER, put back as it was (or removed again) when the object goes.
class SavedRegistryValue {
  public:
    SavedRegistryValue(const std::wstring& key, const wchar_t* name) : mName(name) {
        if (RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_QUERY_VALUE | KEY_SET_VALUE,
                            nullptr, &mKey, nullptr) != ERROR_SUCCESS)
            throw std::runtime_error("cannot open a registry key");
        DWORD size = 0;
        mHadValue = RegQueryValueExW(mKey, mName, nullptr, &mOldType, nullptr, &size) == ERROR_SUCCESS;
        if (mHadValue) {
            mOld.resize(size);
            RegQueryValueExW(mKey, mName, nullptr, &mOldType, mOld.data(), &size);
        }
    }
    ~SavedRegistryValue() {
        if (mHadValue)
            RegSetValueExW(mKey, mName, 0, mOldType, mOld.data(), DWORD(mOld.size()));
        else
            RegDeleteValueW(mKey, mName);
        RegCloseKey(mKey);
    }
    SavedRegistryValue(const SavedRegistryValue&) = delete;
    SavedRegistryValue& operator=(const SavedRegistryValue&) = delete;

    void setExpandable(const std::wstring& text) {
        const BYTE* data = reinterpret_cast<const BYTE*>(text.c_str());
        DWORD size = DWORD((text.size() + 1) * sizeof(wchar_t));
        if (RegSetValueExW(mKey, mName, 0, REG_EXPAND_SZ, data, size) != ERROR_SUCCESS)
            throw std::runtime_error("cannot set a registry value");
    }

  private:
    HKEY mKey = nullptr;
    const wchar_t* mName;
    bool mHadValue = false;
    DWORD mOldType = 0;
    std::vector<BYTE> mOld;
};

// Points the profile's "Local AppData" at `folder` while the object lives. The shell mirrors the
// folders it looks up into "Shell Folders", so that value is put back as well.
class LocalAppDataMoved {
  public:
    explicit LocalAppDataMoved(const std::wstring& folder)
        : mMirror(std::wstring(kExplorer) + L"Shell Folders", kLocalAppData),
          mSetting(std::wstring(kExplorer) + L"User Shell Folders", kLocalAppData) {
        mSetting.setExpandable(folder);
    }

  private:
    SavedRegistryValue mMirror;
    SavedRegistryValue mSetting;
};

class ForeignProfile : public testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(fsPath(std::string(kProfile) + kLocal));
        moved = std::make_unique<LocalAppDataMoved>(std::wstring(kProfileW) + L"\\AppData\\Local");
    }
    void TearDown() override {
        moved.reset();
        std::error_code ignored;
        std::filesystem::remove_all(fsPath(kProfile), ignored);
    }

    std::unique_ptr<LocalAppDataMoved> moved;
};

// The case is only worth its name while the profile name cannot be written in the ANSI code page.
TEST(ForeignProfileName, IsOutsideTheANSICodePage) {
    BOOL usedDefault = FALSE;
    char ansi[MAX_PATH];
    WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, kProfileW, -1, ansi, sizeof ansi, nullptr,
                        &usedDefault);
    EXPECT_TRUE(usedDefault) << "code page " << GetACP();
}

TEST_F(ForeignProfile, SettingsFolderAndFileAreMadeWrittenAndRead) {
    char path[kPathSize] = "untouched";
    ASSERT_TRUE(getAppSupportFolder(path));
    EXPECT_EQ(std::string(path), std::string(kProfile) + kLocal);

    ASSERT_TRUE(addPathComponent(path, sizeof path, "Brenholt"));
    EXPECT_TRUE(makeDir(path));
    EXPECT_TRUE(isFolder(std::string(kProfile) + kLocal + "\\Brenholt"));

    ASSERT_TRUE(addPathComponent(path, sizeof path, "Kalvet"));
    ASSERT_TRUE(addPathExtension(path, sizeof path, "ini"));
    const std::string bytes = "[Kalvet]\r\nunits=mm\r\n";
    FILE* out = fopen2(path, "wb");
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
    EXPECT_EQ(fclose(out), 0);
    EXPECT_EQ(readBytes(std::string(kProfile) + kLocal + "\\Brenholt\\Kalvet.ini"), bytes);

    FILE* in = fopen2(path, "rb");
    ASSERT_NE(in, nullptr);
    char read[64] = {};
    EXPECT_EQ(fread(read, 1, sizeof read, in), bytes.size());
    fclose(in);
    EXPECT_EQ(std::string(read), bytes);

    EXPECT_TRUE(fileExists(path));
    EXPECT_TRUE(removeFile(path));
    EXPECT_FALSE(isFile(path));
}

} // namespace
