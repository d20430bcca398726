/*
 * Measures and pads UTF-8 text by the characters it shows, not its bytes.
 */
#include "TextWidth.h"

namespace cli {

size_t characterCount(const std::string& text) {
    size_t count = 0;
    for (unsigned char byte : text)
        count += (byte & 0xC0) != 0x80 ? 1 : 0;
    return count;
}

std::string padded(std::string text, size_t width) {
    const size_t characters = characterCount(text);
    // Longer text is returned as it is, never cut.
    if (characters < width)
        text.append(width - characters, ' ');
    return text;
}

} // namespace cli
