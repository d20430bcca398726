// Saving the settings: the text in memory becomes the file's text (leading line ends dropped, the
// platform's line ends, an empty line before every header but the first), which writeWholeFile puts
// into the file: through a new file renamed over it wherever it can, so that a failed save leaves the
// old file as it was. A store that could not load its file never writes over it.
#include "settings/CMySettings.h"

#include "foundation/Files.h"
#include "ui/MsgBox.h"

#include <stdlib.h>
#include <string.h>

namespace {

constexpr char CR = '\r';
#if defined(KALVET_PLATFORM_WIN)
constexpr char kLineEnd[] = "\r\n";
#else
constexpr char kLineEnd[] = "\r";
#endif
constexpr size_t kLineEndLength = sizeof kLineEnd - 1;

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

} // namespace

int CMySettings::save() {
    bool saved = false;
    if (mLoaded && mText != nullptr) {
        size_t count = buildFileText(mText, nullptr);
        char* fileText = static_cast<char*>(malloc(count + 1));
        if (fileText != nullptr) {
            buildFileText(mText, fileText);
            saved = writeWholeFile(mPath, fileText, count);
        }
        free(fileText);
    }
    if (saved)
        return 0;
    setMsg2("%s", mPath);
    msgBox("writePrefsErr");
    return -1;
}
