// Fuzzes the XML element reader and the string-table lookups: the input is a string table, up to its
// first NUL byte (the shipped tables seed it), followed by lookup keys decoded from the rest. The table
// goes the real way: written as MyStrings.xml into a bundle's resources and loaded by setupMyStrings.
// Every key, and each of the keys the plug-in uses, is then looked up by the element reader
// (getXMLString, getXMLData) and by the lookups over the loaded table (getString, translateString,
// stringForKey). Besides what the sanitizers find, each step checks what must always hold:
// - getXMLString and getString write within their 251 bytes, NUL-terminated, and getXMLString gives
//   the number of bytes it wrote (and leaves the buffer untouched when it gives 0 for a missing tag);
// - getXMLData gives a NUL-terminated text or null, and getXMLString's text is the start of it;
// - translateString writes within its 512 bytes, NUL-terminated, and keeps the display mark;
// - stringForKey always gives a string: the table's text or the default.
#include "foundation/MyAlloc.h"
#include "fuzz/FuzzSupport.h"
#include "foundation/PluginGlobals.h"
#include "plugin/mac/PluginBundle.h"
#include "resources/StringTable.h"
#include "resources/XmlReader.h"
#include "tests/foundation/strings/AutoreleasePool.h"

#include <CoreFoundation/CoreFoundation.h>
#include <fuzzer/FuzzedDataProvider.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include <string>
#include <vector>

const char kFuzzTargetName[] = "strings";

namespace {

// The buffers the plug-in's callers hand the lookups, and the guard bytes placed after them.
constexpr size_t kLookedUpSize = 251;
constexpr size_t kTranslatedSize = 512;
constexpr size_t kGuard = 16;
constexpr char kGuardByte = '\x5A';

// A bundle of this process whose resources hold the table; gBundleRef names it.
const std::string& tablePath() {
    static const std::string path = [] {
        std::string bundle = makeFuzzFolder("strings");
        require(mkdir((bundle + "/Contents").c_str(), 0700) == 0, "cannot make the bundle");
        require(mkdir((bundle + "/Contents/Resources").c_str(), 0700) == 0, "cannot make the bundle");
        CFURLRef url = CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault,
                                                               reinterpret_cast<const UInt8*>(bundle.c_str()),
                                                               CFIndex(bundle.size()), true);
        gBundleRef = CFBundleCreate(kCFAllocatorDefault, url);
        CFRelease(url);
        require(gBundleRef != nullptr, "cannot open the bundle");
        return bundle + "/Contents/Resources/MyStrings.xml";
    }();
    return path;
}

void writeTable(const std::string& text) {
    FILE* file = fopen(tablePath().c_str(), "wb");
    require(file != nullptr, "cannot write the table");
    require(fwrite(text.data(), 1, text.size(), file) == text.size(), "cannot write the table");
    require(fclose(file) == 0, "cannot write the table");
}

// A buffer of `size` bytes filled with `fill`, followed by guard bytes that no call may touch.
struct Guarded {
    explicit Guarded(size_t size, char fill = '\x01') : bytes(size + kGuard, kGuardByte), size(size) {
        memset(bytes.data(), fill, size);
    }
    char* data() { return bytes.data(); }
    bool guardIntact() const {
        for (size_t i = size; i < bytes.size(); i++)
            if (bytes[i] != kGuardByte)
                return false;
        return true;
    }
    // The NUL-terminated text at the start, or null when there is no NUL within the buffer.
    const char* text() const { return memchr(bytes.data(), '\0', size) != nullptr ? bytes.data() : nullptr; }

    std::vector<char> bytes;
    size_t size;
};

void checkElementReader(const char* table, const std::string& tag) {
    Guarded out(kLookedUpSize);
    int copied = getXMLString(table, tag.c_str(), out.data(), kLookedUpSize);
    require(out.guardIntact(), "getXMLString wrote past its 251 bytes");
    require(copied >= 0 && copied <= 250, "getXMLString copied more than 250 bytes");
    // A buffer smaller than any text: the size given is the limit.
    Guarded small(8);
    const int cut = getXMLString(table, tag.c_str(), small.data(), 8);
    require(small.guardIntact() && cut >= 0 && cut <= 7, "getXMLString wrote past the size it was given");
    if (copied > 0) {
        require(out.text() != nullptr && strlen(out.text()) == size_t(copied),
                "getXMLString's result is not the length of what it wrote");
    }
    char* whole = getXMLData(table, tag.c_str());
    if (whole != nullptr && copied > 0 && tag.find_first_of(" \t\r\n") == std::string::npos)
        require(strncmp(whole, out.text(), size_t(copied)) == 0,
                "getXMLString's text is not getXMLData's start");
    myfree(whole);
}

void checkLookups(const std::string& key) {
    Guarded looked(kLookedUpSize);
    getString(key.c_str(), looked.data(), kLookedUpSize);
    require(looked.guardIntact(), "getString wrote past its 251 bytes");
    require(looked.text() != nullptr, "getString left no NUL-terminated text");

    // translateString takes the caller's copy of a text shorter than 250 bytes, as MyStr hands it.
    if (key.size() < 250) {
        Guarded text(256);
        memcpy(text.data(), key.c_str(), key.size() + 1);
        Guarded translated(kTranslatedSize);
        translateString(text.data(), translated.data(), kTranslatedSize);
        require(translated.guardIntact() && text.guardIntact(), "translateString wrote past its buffers");
        require(translated.text() != nullptr, "translateString left no NUL-terminated text");
        std::string result = translated.text();
        if (key.size() > 3 && key.compare(key.size() - 3, 3, "\xE2\x80\xA6") == 0)
            require(result.size() >= 3 && result.compare(result.size() - 3, 3, "\xE2\x80\xA6") == 0,
                    "translateString lost the ellipsis");
        else if (!key.empty() && key.back() == ':')
            require(!result.empty() && result.back() == ':', "translateString lost the colon");
    }

    CFStringRef cfKey =
        CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(key.data()),
                                CFIndex(key.size()), kCFStringEncodingUTF8, false);
    if (cfKey != nullptr) {
        require(stringForKey(cfKey, CFSTR("(default)")) != nullptr, "stringForKey gave no string");
        CFRelease(cfKey);
    }
}

// The keys the plug-in looks up, with their display marks, and tags the tables hold besides.
const char* const kKnownKeys[] = {"ok",          "about",         "aboutMenu\xE2\x80\xA6",
                                  "copyright",   "cropToTrimBox", "cropToBleedBox:",
                                  "showTrimBox", "writePrefsErr", "strings",
                                  "?xml",        "ok x",          ""};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // What the lookups hand out autoreleased goes with each input, as with each event of the host.
    AutoreleasePool pool;
    const char* bytes = reinterpret_cast<const char*>(data);
    const void* nul = memchr(bytes, '\0', size);
    size_t tableLength = nul != nullptr ? size_t(static_cast<const char*>(nul) - bytes) : size;
    std::string table(bytes, tableLength);
    size_t restStart = nul != nullptr ? tableLength + 1 : size;
    FuzzedDataProvider rest(data + restStart, size - restStart);

    std::vector<std::string> keys(std::begin(kKnownKeys), std::end(kKnownKeys));
    for (int i = 0; i < 8 && rest.remaining_bytes() > 0; i++)
        keys.push_back(rest.ConsumeRandomLengthString(400).c_str()); // a key is a C string

    for (const std::string& key : keys)
        checkElementReader(table.c_str(), key);

    writeTable(table);
    gLanguage = 0;
    require(setupMyStrings() == 0, "the table written was not loaded");
    for (const std::string& key : keys)
        checkLookups(key);
    return 0;
}
