// Files and special folders of the Windows build. Every file-system call takes the UTF-16 form of the
// UTF-8 path (through MyStr), so a path with characters outside the system's ANSI code page, such as
// a settings folder under a user name in another script, works like any other.
#include "foundation/Files.h"

#include "foundation/MyAlloc.h"
#include "foundation/MyStr.h"
#include "foundation/Paths.h"

#include <shlobj.h>
#include <windows.h>

#include <string.h>

namespace {

// The UTF-16 form of a UTF-8 path, released when it goes; null for an empty or invalid path.
class WidePath {
  public:
    explicit WidePath(const char* path) : mText(path == nullptr || path[0] == '\0' ? nullptr : copy(path)) {}
    ~WidePath() { myfree(mText); }
    WidePath(const WidePath&) = delete;
    WidePath& operator=(const WidePath&) = delete;

    const wchar_t* get() const { return mText; }

  private:
    static wchar_t* copy(const char* path) { return MyStr(path, false).copyUTF16(); }

    wchar_t* mText;
};

// The known folder `id` as a UTF-8 path into `path`; `path` is left as it was when the folder is
// unknown or its path does not fit.
bool knownFolder(REFKNOWNFOLDERID id, char* path) {
    if (path == nullptr)
        return false;
    PWSTR folder = nullptr;
    HRESULT result = SHGetKnownFolderPath(id, 0, nullptr, &folder);
    bool found = false;
    if (SUCCEEDED(result)) {
        char converted[kPathSize];
        // With a length of -1 the NUL is converted too; a path that does not fit gives 0.
        int written =
            WideCharToMultiByte(CP_UTF8, 0, folder, -1, converted, sizeof converted, nullptr, nullptr);
        if (written > 0) {
            memcpy(path, converted, size_t(written));
            found = true;
        }
    }
    CoTaskMemFree(folder);
    return found;
}

} // namespace

bool fileExists(const char* path) {
    WidePath wide(path);
    return wide.get() != nullptr && GetFileAttributesW(wide.get()) != INVALID_FILE_ATTRIBUTES;
}

bool removeFile(const char* path) {
    if (!fileExists(path))
        return true;
    WidePath wide(path);
    DWORD attributes = GetFileAttributesW(wide.get());
    // DeleteFile refuses a read-only file; the plug-in's own files may have been marked so by hand.
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0)
        SetFileAttributesW(wide.get(), attributes & ~DWORD(FILE_ATTRIBUTE_READONLY));
    return DeleteFileW(wide.get()) != 0;
}

bool makeDir(const char* path) {
    if (fileExists(path))
        return true;
    WidePath wide(path);
    return wide.get() != nullptr && CreateDirectoryW(wide.get(), nullptr) != 0;
}

FILE* fopen2(const char* path, const char* mode) {
    WidePath wide(path);
    WidePath wideMode(mode);
    if (wide.get() == nullptr || wideMode.get() == nullptr)
        return nullptr;
    return _wfopen(wide.get(), wideMode.get());
}

void resolveAlias(char*) {
    // Windows shortcuts are not followed: the plug-in's files are named by the paths it builds.
}

bool getDocumentsFolder(char* path) {
    return knownFolder(FOLDERID_Documents, path);
}

bool getAppSupportFolder(char* path) {
    return knownFolder(FOLDERID_LocalAppData, path);
}
