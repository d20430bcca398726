/*
 * Helpers that read a CMySettings store for assertions: one loads given bytes through a real file,
 * the others turn its text and its values into strings that compare directly.
 */
#include "SettingsTestSupport.h"

#include "settings/CMySettings.h"

namespace settings_test {

bool loadBytes(CMySettings& settings, const TempFolder& folder, const std::string& bytes) {
    std::string path = folder.join("Kalvet.ini");
    writeBytes(path, bytes);
    return settings.setupWithPath(path.c_str()) == 0;
}

std::string textOf(const CMySettings& settings) {
    return settings.text() != nullptr ? std::string(settings.text(), settings.length()) : std::string();
}

std::string valueOf(const CMySettings& settings, const char* section, const char* key) {
    char value[256];
    int length = settings.getString(section, key, value, sizeof value);
    // A negative length from getString counts as no value and reads "(none)"; otherwise exactly
    // `length` bytes are kept, so no terminator is relied on.
    return length < 0 ? "(none)" : std::string(value, size_t(length));
}

} // namespace settings_test
