// The texts both builds turn into their host encoding, with the bytes each build must give for them,
// and the loop that checks this build's cases. Each build's test says how its bytes are read back.
#pragma once

#include "GuardedBuffer.h"
#include "foundation/MyStr.h"

#include <gtest/gtest.h>

#include <string>

struct HostEncodingCase {
    const char* text;
    bool translate;
    // The bytes in Mac Roman (macOS build) and in Windows-1252 (the Windows build's ANSI code page);
    // null where the text is checked in the other build only.
    const char* macRoman;
    const char* windows1252;
};

// Mac Roman: ä 0x8A, ö 0x9A, ß 0xA7, Ä 0x80, … 0xC9, Ω 0xBD. Windows-1252: ä 0xE4, ö 0xF6, ü 0xFC,
// ß 0xDF, Ä 0xC4, € 0x80, … 0x85. Both checked against the character sets' published tables.
const HostEncodingCase kHostEncodingCases[] = {
    {"Gr\xC3\xB6\xC3\x9F"
     "e \xC3\x84",
     false,
     "Gr\x9A\xA7"
     "e \x80",
     "Gr\xF6\xDF"
     "e \xC4"},
    {"\xC3\xA4 \xCE\xA9", false, "\x8A \xBD", nullptr},
    {"\xC3\xA4\xC3\xB6\xC3\xBC \xE2\x82\xAC", false, nullptr, "\xE4\xF6\xFC \x80"},
    {"aboutMenu\xE2\x80\xA6", true, "Kalvet\xC9", "Kalvet\x85"},
};

// Converts the text of each of this build's cases to kHostEncoding and checks that exactly its bytes
// and their NUL were written; then `readsBack(bytes, text)` must find that the bytes, read in the host
// encoding, give the text the MyStr holds.
template <class ReadsBack> void checkHostEncoding(ReadsBack readsBack) {
    for (const HostEncodingCase& c : kHostEncodingCases) {
#if defined(KALVET_PLATFORM_WIN)
        const char* bytes = c.windows1252;
#else
        const char* bytes = c.macRoman;
#endif
        if (bytes == nullptr)
            continue;
        MyStr text(c.text, c.translate);
        GuardedBuffer buffer(64);
        text.getString(buffer.data(), buffer.size(), kHostEncoding);
        EXPECT_TRUE(buffer.holdsOnly(bytes)) << c.text << ": " << buffer.text();
        EXPECT_TRUE(readsBack(buffer.text(), text)) << c.text;
    }
}
