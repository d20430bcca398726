// The part of MyStr's toolkit that both builds share.
#include "foundation/MyStr.h"
#include "foundation/TextToHold.h"
#include "resources/StringTable.h"

#include <string.h>

TextToHold::TextToHold(const char* text, bool translate) : mText(text) {
    size_t length = strlen(text);
    if (!translate || length >= kTranslatableLength)
        return;
    memcpy(mKey, text, length + 1);
    translateString(mKey, mTranslated);
    mText = mTranslated;
}

MyStr::~MyStr() {
    reset();
}

bool MyStr::hasText() const {
    return mText != nullptr;
}

void addEllipsisToString(char* text) {
    strcat(text, "\xE2\x80\xA6");
}
