#include "Translation.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <unordered_map>

namespace host {

namespace {

// Translations by the English text (for a plural text, its singular form); a plural translation holds
// its forms separated by NUL characters, as the catalogue stores them.
std::unordered_map<std::string, std::string>& catalogue() {
    static std::unordered_map<std::string, std::string> entries;
    return entries;
}

// The 32-bit number at `at` of `bytes`, in the byte order the magic number showed.
bool readWord(const std::string& bytes, size_t at, bool swapped, std::uint32_t& value) {
    if (at > bytes.size() || bytes.size() - at < 4)
        return false;
    const auto* b = reinterpret_cast<const unsigned char*>(bytes.data() + at);
    value = swapped
                ? (std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3])
                : (std::uint32_t(b[3]) << 24 | std::uint32_t(b[2]) << 16 | std::uint32_t(b[1]) << 8 | b[0]);
    return true;
}

// Entry `index` of the string table at `table`: a length and an offset, checked against the file.
bool readString(const std::string& bytes, std::uint32_t table, std::uint32_t index, bool swapped,
                std::string& text) {
    std::uint32_t length = 0, offset = 0;
    const size_t at = size_t(table) + size_t(index) * 8;
    if (!readWord(bytes, at, swapped, length) || !readWord(bytes, at + 4, swapped, offset))
        return false;
    if (offset > bytes.size() || bytes.size() - offset < length)
        return false;
    text.assign(bytes, offset, length);
    return true;
}

} // namespace

bool loadCatalogue(const std::string& path) {
    forgetCatalogue();
    std::ifstream file(path, std::ios::binary);
    if (!file.is_open())
        return false;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::uint32_t magic = 0;
    if (!readWord(bytes, 0, false, magic))
        return false;
    bool swapped = false;
    if (magic == 0xde120495)
        swapped = true;
    else if (magic != 0x950412de)
        return false;
    std::uint32_t count = 0, originals = 0, translations = 0;
    if (!readWord(bytes, 8, swapped, count) || !readWord(bytes, 12, swapped, originals) ||
        !readWord(bytes, 16, swapped, translations))
        return false;
    std::unordered_map<std::string, std::string> entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::string original, translation;
        if (!readString(bytes, originals, i, swapped, original) ||
            !readString(bytes, translations, i, swapped, translation))
            return false;
        // The header (empty English text) and untranslated texts are left out.
        if (original.empty() || translation.empty())
            continue;
        entries[original.substr(0, original.find('\0'))] = translation;
    }
    catalogue() = std::move(entries);
    return true;
}

void forgetCatalogue() {
    catalogue().clear();
}

const char* translated(const char* english) {
    const auto found = catalogue().find(english);
    return found == catalogue().end() ? english : found->second.c_str();
}

const char* translatedPlural(const char* one, const char* many, long count) {
    const auto found = catalogue().find(one);
    if (found == catalogue().end())
        return count == 1 ? one : many;
    // English and German have the same two forms: one, and all others.
    const std::string& forms = found->second;
    if (count == 1)
        return forms.c_str();
    const size_t second = forms.find('\0');
    return second == std::string::npos ? forms.c_str() : forms.c_str() + second + 1;
}

std::string formatted(const char* pattern, std::initializer_list<std::string> values) {
    std::string result;
    for (const char* at = pattern; *at != '\0'; ++at) {
        if (at[0] == '{' && at[1] >= '1' && at[1] <= '9' && at[2] == '}') {
            const size_t index = static_cast<size_t>(at[1] - '1');
            if (index < values.size()) {
                result += *(values.begin() + index);
                at += 2;
                continue;
            }
        }
        result += *at;
    }
    return result;
}

} // namespace host
