// The shared part of the message boxes: turns a format (a string-table key or a printf format) and its
// arguments into the UTF-8 text of a slot; the platform half (MsgBoxPlatform.h) holds the slots and
// shows the box.
#include "ui/MsgBox.h"
#include "foundation/MyStr.h"
#include "resources/StringTable.h"
#include "ui/MsgBoxPlatform.h"

#include <stdarg.h>
#include <stdio.h>
#include <string.h>

namespace {

// A format this long or longer is neither a key nor formatted: it is shown cut to this many bytes.
constexpr size_t kUnformattedLength = 200;
// The looked-up format: getString writes at most 250 bytes and the NUL.
constexpr size_t kFormatSize = 256;
// The formatted text; longer output is cut by the bounded formatter.
constexpr size_t kTextSize = 2048;

// The text of a slot from `format` and `arguments` into `text` (kTextSize bytes).
void composeText(char* text, const char* format, va_list arguments) {
    if (format == nullptr)
        format = "";
    size_t formatLength = strlen(format);
    if (formatLength >= kUnformattedLength) {
        size_t kept = wholeCharactersLength(format, kUnformattedLength);
        memcpy(text, format, kept);
        text[kept] = '\0';
        addEllipsisToString(text, kTextSize);
        return;
    }
    char looked[kFormatSize];
    getString(format, looked, sizeof looked);
    int written = vsnprintf(text, kTextSize, looked, arguments);
    if (written < 0)
        text[0] = '\0';
    else if (static_cast<size_t>(written) >= kTextSize)
        text[wholeCharactersLength(text, kTextSize - 1)] = '\0';
}

// Composes the text of a slot from `format` and `arguments` and puts it into the slot with `fillSlot`.
void composeSlot(void (*fillSlot)(const char* utf8), const char* format, va_list arguments) {
    char text[kTextSize];
    composeText(text, format, arguments);
    fillSlot(text);
}

} // namespace

ASInt16 msgBox(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    composeSlot(&setMessageSlot, format, arguments);
    va_end(arguments);
    return showMessageBox();
}

void setMsg2(const char* format, ...) {
    va_list arguments;
    va_start(arguments, format);
    composeSlot(&setInformativeSlot, format, arguments);
    va_end(arguments);
}
