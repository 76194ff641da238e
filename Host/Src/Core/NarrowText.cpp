#include "UTL_String.h"

#include <algorithm>
#include <climits>
#include <iconv.h>
#include <memory>
#include <stdexcept>

namespace {

iconv_t GetConverter() {
    static const std::unique_ptr<void, int (*)(iconv_t)> converter = [] {
        iconv_t opened = iconv_open("CP932", "WCHAR_T");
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
    narrow.resize(narrow.size() - outLeft);
    if (narrow.size() == start) {
        narrow += '?';
    }
}

} // namespace

std::string StringC::ToNarrow() const {
    std::string narrow;
    narrow.reserve(m_text.size());
    for (const wchar_t character : m_text) {
        if (static_cast<char32_t>(character) < 0x80) {
            narrow += static_cast<char>(character);
        } else {
            AppendConverted(narrow, character);
        }
    }
    return narrow;
}
