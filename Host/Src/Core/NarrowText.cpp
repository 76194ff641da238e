/*
 * Converts wide text to CP932 one character at a time, through the system's code page on Windows
 * and through iconv elsewhere. ToNarrow copies ASCII itself and leaves the rest to
 * AppendConverted, which adds either the converted bytes or a question mark, so one bad character
 * does not spoil the others.
 */
#include "UTL_String.h"

#include <algorithm>
#include <climits>
#include <memory>
#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif

namespace {

#ifdef _WIN32

/// Windows' own table of the Japanese office code page.
constexpr UINT CodePage932 = 932;

void AppendConverted(std::string& narrow, wchar_t character) {
    char bytes[MB_LEN_MAX];
    BOOL replaced = FALSE;
    // A lone half of a surrogate pair, or a character CP932 lacks, becomes '?' as it does through iconv.
    const int length =
        WideCharToMultiByte(CodePage932, WC_NO_BEST_FIT_CHARS, &character, 1, bytes, sizeof bytes, nullptr, &replaced);
    if (length <= 0 || replaced) {
        narrow += '?';
        return;
    }
    narrow.append(bytes, static_cast<std::size_t>(length));
}

#else

iconv_t GetConverter() {
    static const std::unique_ptr<void, int (*)(iconv_t)> converter = [] {
        iconv_t opened = iconv_open("CP932", "WCHAR_T");
        // iconv_open reports failure as -1, not as null.
        if (reinterpret_cast<std::intptr_t>(opened) == -1) {
            throw std::runtime_error("this system has no converter to CP932");
        }
        return std::unique_ptr<void, int (*)(iconv_t)>(opened, iconv_close);
    }();
    return converter.get();
}

void AppendConverted(std::string& narrow, wchar_t character) {
    const std::size_t start = narrow.size();
    narrow.resize(start + MB_LEN_MAX);
    auto* in = reinterpret_cast<char*>(&character);
    char* out = &narrow[start];
    std::size_t inLeft = sizeof character;
    std::size_t outLeft = MB_LEN_MAX;
    iconv(GetConverter(), &in, &inLeft, &out, &outLeft);
    // Cuts off the unused room: a character of two bytes leaves outLeft at MB_LEN_MAX - 2, so two
    // bytes stay. If nothing was converted none do, which the next test detects.
    narrow.resize(narrow.size() - outLeft);
    if (narrow.size() == start) {
        narrow += '?';
    }
}

#endif

} // namespace

std::string StringC::ToNarrow() const {
    std::string narrow;
    narrow.reserve(m_text.size());
    for (const wchar_t character : m_text) {
        // The cast matters where wchar_t is signed: a negative value would otherwise pass as
        // ASCII.
        if (static_cast<char32_t>(character) < 0x80) {
            narrow += static_cast<char>(character);
        } else {
            AppendConverted(narrow, character);
        }
    }
    return narrow;
}
