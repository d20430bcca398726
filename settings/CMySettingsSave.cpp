// Saving the settings: the text in memory becomes the file's text (leading line ends dropped, the
// platform's line ends, an empty line before every header but the first), which is written to a
// temporary file in the same folder and then renamed over the settings file. Until that rename the old
// file stays as it was, so a failed save never leaves it half written.
#include "settings/CMySettings.h"

#include "foundation/Files.h"
#include "foundation/MyStr.h"
#include "foundation/Paths.h"
#include "ui/MsgBox.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#if defined(KALVET_PLATFORM_WIN)
#include "foundation/MyAlloc.h"

#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

constexpr char CR = '\r';
#if defined(KALVET_PLATFORM_WIN)
constexpr char kLineEnd[] = "\r\n";
#else
constexpr char kLineEnd[] = "\r";
#endif
constexpr size_t kLineEndLength = sizeof kLineEnd - 1;

#if defined(KALVET_PLATFORM_WIN)

unsigned long processId() {
    return GetCurrentProcessId();
}

bool flushToDisk(FILE* file) {
    return _commit(_fileno(file)) == 0;
}

// Replaces the file at `to` by the file at `from`, through the UTF-16 forms of both paths.
bool replaceFile(const char* from, const char* to) {
    wchar_t* wideFrom = MyStr(from, false).copyUTF16();
    wchar_t* wideTo = MyStr(to, false).copyUTF16();
    bool replaced = wideFrom != nullptr && wideTo != nullptr &&
                    MoveFileExW(wideFrom, wideTo, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    myfree(wideFrom);
    myfree(wideTo);
    return replaced;
}

#else

unsigned long processId() {
    return static_cast<unsigned long>(getpid());
}

bool flushToDisk(FILE* file) {
    return fsync(fileno(file)) == 0;
}

// `path` as a POSIX path: a path that does not begin with '/' is a classic path, as for fopen2.
bool posixPath(const char* path, char* posix) {
    if (path[0] == '/') {
        snprintf(posix, kPathSize, "%s", path);
        return true;
    }
    posix[0] = '\0';
    MyStr(path, false).getPath(posix);
    return posix[0] == '/';
}

// Replaces the file at `to` by the file at `from`; rename does so in one step.
bool replaceFile(const char* from, const char* to) {
    char posixFrom[kPathSize];
    char posixTo[kPathSize];
    return posixPath(from, posixFrom) && posixPath(to, posixTo) && rename(posixFrom, posixTo) == 0;
}

#endif

// Writes the file's text for the in-memory `text` into `out`, or only counts its bytes when `out` is
// null. Every CR becomes the platform's line end; the byte after a CR is copied without being taken
// for a line end that could start an empty line before a header, and when it is '[' one more line end
// goes in front of it. The bytes written.
size_t buildFileText(const char* text, char* out) {
    size_t written = 0;
    auto put = [&](const char* bytes, size_t count) {
        if (out != nullptr)
            memcpy(out + written, bytes, count);
        written += count;
    };
    while (*text == CR)
        text++;
    while (*text != '\0') {
        if (*text != CR) {
            put(text++, 1);
            continue;
        }
        put(kLineEnd, kLineEndLength);
        char next = *++text;
        if (next == '\0')
            break;
        if (next == '[')
            put(kLineEnd, kLineEndLength);
        // A second CR in a row (the empty line in front of a section that set appended) is still a
        // line end: written as one, it keeps the Windows file free of a bare CR.
        put(next == CR ? kLineEnd : text, next == CR ? kLineEndLength : 1);
        text++;
    }
    return written;
}

// Writes `bytes` to the new file `path` and makes sure they reached it: every write, the flush to
// the disk and the close are checked.
bool writeNewFile(const char* path, const char* bytes, size_t count) {
    FILE* file = fopen2(path, "wb");
    if (file == nullptr)
        return false;
    bool written = fwrite(bytes, 1, count, file) == count;
    written = written && fflush(file) == 0 && flushToDisk(file);
    bool closed = fclose(file) == 0;
    return written && closed;
}

} // namespace

int CMySettings::save() {
    const char* text = mText != nullptr ? mText : "";
    size_t count = buildFileText(text, nullptr);
    char* fileText = static_cast<char*>(malloc(count + 1));
    if (fileText != nullptr)
        buildFileText(text, fileText);

    // Beside the settings file, so that the rename stays within one folder and one volume; named
    // after the process, so that two hosts saving at once never share one temporary file.
    char temporary[kPathSize];
    int needed = snprintf(temporary, sizeof temporary, "%s.%lu.tmp", mPath, processId());
    bool havePath = mPath[0] != '\0' && needed > 0 && size_t(needed) < sizeof temporary;

    bool saved = false;
    if (fileText != nullptr && havePath) {
        saved = writeNewFile(temporary, fileText, count) && replaceFile(temporary, mPath);
        if (!saved)
            removeFile(temporary);
    }
    free(fileText);
    if (saved)
        return 0;
    setMsg2("%s", mPath);
    msgBox("writePrefsErr");
    return -1;
}
