// Fuzzes the settings store: the input is a settings file, loaded from a temporary folder, followed by
// a short sequence of operations decoded from the input's end (lookups into buffers of exactly the
// size passed, stores, removals, toggles, saves and reloads). Besides what the sanitizers find, every
// step checks what must always hold:
// - the text is as long as its length says, and a loaded text is normalised (begins with CR, ends
//   with CR, holds no LF and no two CRs in a row);
// - getString writes within its buffer, NUL-terminated, and gives the number of bytes it wrote;
// - a stored entry that its names allow to be found is found with its value;
// - a save that works, loaded again, gives the text in memory normalised.
#include "fuzz/FuzzSupport.h"
#include "settings/CMySettings.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <filesystem>
#include <string>
#include <vector>

const char kFuzzTargetName[] = "settings";

namespace {

constexpr char CR = '\r';
constexpr char LF = '\n';

// A folder of this process for the file.
const std::string& folder() {
    static const std::string path = makeFuzzFolder("settings");
    return path;
}

std::string settingsPath() {
    return folder() + "/Kalvet.ini";
}

void writeFile(const std::string& path, const std::string& bytes) {
    FILE* file = fopen(path.c_str(), "wb");
    require(file != nullptr, "cannot write the input file");
    require(fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size(), "cannot write the input file");
    require(fclose(file) == 0, "cannot write the input file");
}

std::string textOf(const CMySettings& settings) {
    return settings.text() != nullptr ? std::string(settings.text(), settings.length()) : std::string();
}

// What loading makes of a text: a CR in front, every run of CR and LF one CR, a CR at the end; the
// text ends at its first NUL.
std::string normalised(const std::string& text) {
    std::string out;
    for (char c : "\r" + text.substr(0, text.find('\0'))) {
        if (c == CR || c == LF) {
            if (!out.empty() && out.back() == CR)
                continue;
            c = CR;
        }
        out += c;
    }
    if (out.back() != CR)
        out += CR;
    return out;
}

void checkText(const CMySettings& settings) {
    if (settings.text() != nullptr)
        require(strlen(settings.text()) == settings.length(), "the length is not the text's");
}

void checkLoaded(const CMySettings& settings, const std::string& file) {
    checkText(settings);
    std::string text = textOf(settings);
    require(text == normalised(file), "the loaded text is not the file normalised");
}

// `bytes` up to its first NUL: what the store sees of it as a C string.
std::string untilNul(const std::string& bytes) {
    return bytes.c_str();
}

// A name: mostly one of a few that the seeds hold, so that lookups meet entries, else any bytes.
std::string name(FuzzedDataProvider& input) {
    static const char* const known[] = {"General", "ShowTrimBox", "Other", "x", "A", "B", "", "[General]"};
    uint8_t choice = input.ConsumeIntegral<uint8_t>();
    if (choice < 200)
        return known[choice % (sizeof known / sizeof known[0])];
    return untilNul(input.ConsumeRandomLengthString(600));
}

void lookUp(const CMySettings& settings, const std::string& section, const std::string& key, size_t size) {
    // Exactly `size` bytes, so that a write beyond them is caught by the address sanitizer.
    std::vector<char> buffer(size);
    char* bytes = size > 0 ? buffer.data() : nullptr;
    int result = settings.getString(section.c_str(), key.c_str(), bytes != nullptr ? bytes : nullptr, size);
    if (result >= 0) {
        require(size > 0 && size_t(result) < size, "getString gave more than its buffer holds");
        require(strlen(bytes) == size_t(result), "getString's result is not what it wrote");
    }
    settings.getInt32(section.c_str(), key.c_str(), -7);
    settings.getBool(section.c_str(), key.c_str(), true);
}

// Whether an entry stored under these names is found again by them. Not so: names or a value with a
// CR (they make other lines), a key with '=' (the value would start at its first '=') or one that
// begins with '[' (its line starts a section).
bool findable(const std::string& section, const std::string& key, const std::string& value) {
    return section.find(CR) == std::string::npos && key.find_first_of("\r=") == std::string::npos &&
           (key.empty() || key[0] != '[') && value.find(CR) == std::string::npos;
}

void store(CMySettings& settings, const std::string& section, const std::string& key,
           const std::string& value) {
    int result = settings.set(section.c_str(), key.c_str(), value.c_str());
    checkText(settings);
    if (result != 0 || !findable(section, key, value))
        return;
    std::vector<char> buffer(value.size() + 1);
    int length = settings.getString(section.c_str(), key.c_str(), buffer.data(), buffer.size());
    require(length == int(value.size()) && value == buffer.data(),
            "a stored entry is not found with its value");
}

void saveAndReload(CMySettings& settings) {
    std::string text = textOf(settings);
    if (settings.save() != 0)
        return;
    CMySettings reloaded;
    require(reloaded.setupWithPath(settings.path()) == 0, "a saved file does not load");
    // A text that never had its leading CR (set on an empty text) is saved all the same.
    require(textOf(reloaded) == normalised(text), "a saved file does not load as the text it was saved from");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    // The operations come from the end of the input, the file from its start: a plain settings file
    // is a useful input as it is.
    uint8_t operations = input.ConsumeIntegralInRange<uint8_t>(0, 12);
    std::string file = input.ConsumeBytesAsString(input.ConsumeIntegralInRange<size_t>(0, 1 << 16));
    std::string path = settingsPath();
    writeFile(path, file);

    CMySettings settings;
    require(settings.setupWithPath(path.c_str()) == 0, "the input file does not load");
    checkLoaded(settings, file);

    for (uint8_t i = 0; i < operations && input.remaining_bytes() > 0; i++) {
        uint8_t operation = input.ConsumeIntegralInRange<uint8_t>(0, 6);
        std::string section = name(input);
        std::string key = name(input);
        switch (operation) {
        case 0:
            lookUp(settings, section, key, input.ConsumeIntegralInRange<size_t>(0, 300));
            break;
        case 1:
            store(settings, section, key, untilNul(input.ConsumeRandomLengthString(600)));
            break;
        case 2:
            settings.remove(section.c_str(), key.c_str());
            checkText(settings);
            break;
        case 3: {
            int stored = settings.toggleBool(section.c_str(), key.c_str(), 0);
            require(stored == 0 || stored == 1, "toggleBool gave neither 0 nor 1");
            checkText(settings);
            break;
        }
        case 4:
            saveAndReload(settings);
            break;
        case 5: {
            // Loading again reads what the last save wrote, or the input file.
            std::string onDisk;
            if (FILE* f = fopen(path.c_str(), "rb")) {
                char chunk[4096];
                size_t got = 0;
                while ((got = fread(chunk, 1, sizeof chunk, f)) > 0)
                    onDisk.append(chunk, got);
                fclose(f);
            }
            require(settings.setupWithPath(path.c_str()) == 0, "the settings file does not load again");
            checkLoaded(settings, onDisk);
            break;
        }
        default:
            lookUp(settings, section, key, 256);
            break;
        }
    }
    return 0;
}
