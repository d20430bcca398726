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
#include <wchar.h>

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
        // With a length of -1 the NUL is converted too; a path that does not fit gives 0, and so
        // does an unpaired surrogate, which would otherwise become U+FFFD and name another folder.
        int written = WideCharToMultiByte(CP_UTF8, WC_ERR_INVALID_CHARS, folder, -1, converted,
                                          sizeof converted, nullptr, nullptr);
        if (written > 0) {
            memcpy(path, converted, size_t(written));
            found = true;
        }
    }
    CoTaskMemFree(folder);
    return found;
}

// Names tried for a new file beside the settings file: '~' and two of these, as many as there are.
constexpr wchar_t kNameLetters[] = L"0123456789abcdefghijklmnopqrstuvwxyz";
constexpr unsigned kNameLetterCount = sizeof kNameLetters / sizeof kNameLetters[0] - 1;
constexpr unsigned kTemporaryNames = kNameLetterCount * kNameLetterCount;

// The name of new file number `attempt` beside `path`, into `temporary`, which has room for the
// whole of `path`: `path` with its last three units (whole characters) replaced by '~' and two
// letters, so that it fits wherever `path` does. False for a file name of less than four units.
bool temporaryBeside(const wchar_t* path, unsigned attempt, wchar_t* temporary) {
    size_t length = wcslen(path);
    const wchar_t* separator = wcsrchr(path, L'\\');
    size_t leaf = separator != nullptr ? size_t(separator - path) + 1 : 0;
    if (length - leaf < 4)
        return false;
    size_t cut = length - 3;
    if (IS_LOW_SURROGATE(path[cut]))
        cut--;
    wmemcpy(temporary, path, cut);
    temporary[cut] = L'~';
    temporary[cut + 1] = kNameLetters[(attempt / kNameLetterCount) % kNameLetterCount];
    temporary[cut + 2] = kNameLetters[attempt % kNameLetterCount];
    temporary[cut + 3] = L'\0';
    return true;
}

// Writes all `count` bytes to `file` from its start, sets its end there, flushes it to the disk and
// closes it; false when any of that failed.
bool writeAndClose(HANDLE file, const char* bytes, size_t count) {
    bool written = true;
    for (size_t done = 0; written && done < count;) {
        DWORD chunk = count - done > 0x40000000 ? 0x40000000 : DWORD(count - done);
        DWORD wrote = 0;
        written = WriteFile(file, bytes + done, chunk, &wrote, nullptr) != 0 && wrote > 0;
        done += wrote;
    }
    written = written && SetEndOfFile(file) != 0 && FlushFileBuffers(file) != 0;
    bool closed = CloseHandle(file) != 0;
    return written && closed;
}

// Makes a new file beside `path` with the old file's `attributes` (read-only aside); its handle, with
// its name in `temporary`. INVALID_HANDLE_VALUE, with the last error, when none can be made.
HANDLE makeTemporaryBeside(const wchar_t* path, DWORD attributes, wchar_t* temporary) {
    unsigned first = unsigned(GetCurrentProcessId()) % kTemporaryNames;
    DWORD kept = attributes == INVALID_FILE_ATTRIBUTES
                     ? FILE_ATTRIBUTE_NORMAL
                     : attributes & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                                     FILE_ATTRIBUTE_NOT_CONTENT_INDEXED);
    for (unsigned i = 0; i < kTemporaryNames; i++) {
        if (!temporaryBeside(path, first + i, temporary)) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return INVALID_HANDLE_VALUE;
        }
        HANDLE file = CreateFileW(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                  kept != 0 ? kept : FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE &&
            (GetLastError() == ERROR_FILE_EXISTS || GetLastError() == ERROR_ALREADY_EXISTS))
            continue;
        return file;
    }
    SetLastError(ERROR_FILE_EXISTS);
    return INVALID_HANDLE_VALUE;
}

// The path of the file that `path` finally names, after every symbolic link and junction, from
// myalloc; null when nothing is there or the system cannot say (the path is then taken as it is).
wchar_t* finalPathOf(const wchar_t* path) {
    HANDLE file = CreateFileW(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return nullptr;
    wchar_t* final = nullptr;
    DWORD size = GetFinalPathNameByHandleW(file, nullptr, 0, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (size > 0) {
        final = static_cast<wchar_t*>(myalloc(size + 1, sizeof(wchar_t)));
        DWORD written = final != nullptr ? GetFinalPathNameByHandleW(file, final, size + 1,
                                                                     FILE_NAME_NORMALIZED | VOLUME_NAME_DOS)
                                         : 0;
        if (written == 0 || written > size) {
            myfree(final);
            final = nullptr;
        }
    }
    CloseHandle(file);
    return final;
}

// writeWholeFile for the file at `path`, which is no link.
bool writeFileAt(const wchar_t* path, const char* bytes, size_t count) {
    // A file there must take writing, as opening it for writing would find: a read-only file (or a
    // folder, or one another program holds without sharing) is refused.
    DWORD attributes = GetFileAttributesW(path);
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if ((attributes & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_DIRECTORY)) != 0)
            return false;
        HANDLE probe =
            CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe == INVALID_HANDLE_VALUE)
            return false;
        CloseHandle(probe);
    }

    size_t length = wcslen(path);
    wchar_t* temporary = static_cast<wchar_t*>(myalloc(length + 4, sizeof(wchar_t)));
    if (temporary == nullptr)
        return false;
    HANDLE made = makeTemporaryBeside(path, attributes, temporary);
    if (made != INVALID_HANDLE_VALUE) {
        bool saved = writeAndClose(made, bytes, count) &&
                     MoveFileExW(temporary, path, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
        if (!saved)
            DeleteFileW(temporary);
        myfree(temporary);
        return saved;
    }
    myfree(temporary);
    // No new file could be made there (a folder that takes no new files, no free name): the file is
    // written in place. A full disk is not such a case: writing in place there could leave the file
    // half written.
    DWORD error = GetLastError();
    if (error != ERROR_ACCESS_DENIED && error != ERROR_FILENAME_EXCED_RANGE && error != ERROR_FILE_EXISTS)
        return false;
    HANDLE inPlace =
        CreateFileW(path, GENERIC_WRITE, 0, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    return inPlace != INVALID_HANDLE_VALUE && writeAndClose(inPlace, bytes, count);
}

} // namespace

bool writeWholeFile(const char* path, const char* bytes, size_t count) {
    WidePath wide(path);
    if (bytes == nullptr || wide.get() == nullptr)
        return false;
    // A symbolic link is written through: the file it leads to is replaced, and the link stays.
    wchar_t* final = finalPathOf(wide.get());
    bool written = writeFileAt(final != nullptr ? final : wide.get(), bytes, count);
    myfree(final);
    return written;
}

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
