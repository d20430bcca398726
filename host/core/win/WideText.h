// The one UTF-8 to UTF-16 conversion of the Windows test host and the Windows tests: Windows' wide
// calls take UTF-16, our texts and paths are UTF-8.
#pragma once

#include <windows.h>

#include <string>

namespace host {

// `text` as UTF-16; empty when it is not valid UTF-8.
inline std::wstring wideFromUtf8(const std::string& text) {
    const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.c_str(), -1, nullptr, 0);
    if (length <= 0)
        return std::wstring();
    std::wstring result(static_cast<size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.c_str(), -1, &result[0], length);
    result.resize(static_cast<size_t>(length - 1));
    return result;
}

} // namespace host
