// The part of MyStr's toolkit that both builds share.
#include "foundation/MyStr.h"
#include "foundation/TextToHold.h"

#include <string.h>

TextTranslator gTextTranslator = nullptr;

TextToHold::TextToHold(const char* text, bool translate) : mText(text) {
    size_t length = strlen(text);
    if (!translate || length >= kTranslatableLength || gTextTranslator == nullptr)
        return;
    memcpy(mKey, text, length + 1);
    gTextTranslator(mKey, mTranslated, sizeof mTranslated);
    mText = mTranslated;
}

MyStr::~MyStr() {
    reset();
}

bool MyStr::hasText() const {
    return mText != nullptr;
}

void addEllipsisToString(char* text, size_t size) {
    static const char kEllipsis[] = "\xE2\x80\xA6";
    const size_t ellipsisLength = sizeof kEllipsis - 1;
    if (text == nullptr || size <= ellipsisLength)
        return;
    size_t length = strnlen(text, size - 1);
    if (length + ellipsisLength >= size)
        length = wholeCharactersLength(text, size - 1 - ellipsisLength);
    memcpy(text + length, kEllipsis, ellipsisLength + 1);
}

namespace {

bool isContinuationByte(char byte) {
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// The number of bytes of the UTF-8 sequence that `lead` starts; 1 for anything that starts none, so
// that invalid text stays invalid and is refused by the strict conversions.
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

} // namespace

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
