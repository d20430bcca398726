// Shared by MyStr's platform halves: the UTF-8 text a MyStr holds for the text it is made from.
#pragma once

#include <stddef.h>

// Writes the localised text of the key `text` into `out` of `size` bytes; it may cut a display mark off
// `text`. The string tables (resources/StringTable.cpp) set it when they are part of the program, as
// the layer above this one that knows the texts; until then a text to translate is taken as it is.
using TextTranslator = void (*)(char* text, char* out, size_t size);
extern TextTranslator gTextTranslator;

class TextToHold {
  public:
    // `text` (not null) itself, or with `translate` and under 250 bytes its localised text
    // (gTextTranslator); a longer text is never a key and is taken as it is.
    TextToHold(const char* text, bool translate);
    TextToHold(const TextToHold&) = delete;
    TextToHold& operator=(const TextToHold&) = delete;

    // Valid as long as this object and the text it was made from.
    const char* text() const { return mText; }

  private:
    static constexpr size_t kTranslatableLength = 250;
    // The translator cuts a display mark off its argument, so it gets a copy of the key.
    char mKey[256];
    char mTranslated[512];
    const char* mText;
};
