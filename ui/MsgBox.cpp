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

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The number of bytes of the UTF-8 sequence that `lead` starts; 1 for anything that starts none, so
// that invalid text stays invalid and is refused by the strict conversion.
size_t sequenceLength(char lead) {
    unsigned char byte = static_cast<unsigned char>(lead);
    if (byte >= 0xF0 && byte <= 0xF7)
        return 4;
    if (byte >= 0xE0)
        return byte <= 0xEF ? 3 : 1;
    if (byte >= 0xC0)
        return 2;
    return 1;
}

// `length` shortened so that the first `length` bytes of `text` do not end inside a UTF-8 character:
// a character cut in two would make the whole text invalid, and the strict conversion would then show
// nothing at all instead of the text up to the cut. Text that is invalid anyway is left as it is.
size_t wholeCharactersLength(const char* text, size_t length) {
    if (length == 0)
        return 0;
    // The last character starts at most three continuation bytes before the end.
    size_t lead = length - 1;
    while (lead > 0 && length - lead < 4 && isContinuationByte(text[lead]))
        lead--;
    if (isContinuationByte(text[lead]))
        return length;
    return lead + sequenceLength(text[lead]) > length ? lead : length;
}

// The text of a slot from `format` and `arguments` into `text` (kTextSize bytes).
void composeText(char* text, const char* format, va_list arguments) {
    if (format == nullptr)
        format = "";
    size_t formatLength = strlen(format);
    if (formatLength >= kUnformattedLength) {
        size_t kept = wholeCharactersLength(format, kUnformattedLength);
        memcpy(text, format, kept);
        text[kept] = '\0';
        addEllipsisToString(text);
        return;
    }
    char looked[kFormatSize];
    getString(format, looked);
    int written = vsnprintf(text, kTextSize, looked, arguments);
    if (written < 0)
        text[0] = '\0';
    else if (static_cast<size_t>(written) >= kTextSize)
        text[wholeCharactersLength(text, kTextSize - 1)] = '\0';
}

} // namespace

ASInt16 msgBox(const char* format, ...) {
    char text[kTextSize];
    va_list arguments;
    va_start(arguments, format);
    composeText(text, format, arguments);
    va_end(arguments);
    setMessageSlot(text);
    return showMessageBox();
}

void setMsg2(const char* format, ...) {
    char text[kTextSize];
    va_list arguments;
    va_start(arguments, format);
    composeText(text, format, arguments);
    va_end(arguments);
    setInformativeSlot(text);
}
