#pragma once

#include <cstdio>
#include <string>

namespace ZKT {

/// What printf makes of the format and its values, in the C locale's manner. A field of a line fits the first guess,
/// so an export of many lines formats each value once.
template <class... Args>
std::string Printed(const char* format, Args... args) {
    constexpr std::size_t FirstGuess = 32;
    std::string text(FirstGuess, '\0');
    const int length = std::snprintf(text.data(), text.size() + 1, format, args...);
    if (length < 0) {
        return {};
    }
    if (static_cast<std::size_t>(length) > text.size()) {
        text.resize(static_cast<std::size_t>(length));
        std::snprintf(text.data(), text.size() + 1, format, args...);
    }
    text.resize(static_cast<std::size_t>(length));
    return text;
}

} // namespace ZKT
