/*
 * Converts text between UTF-8 and the wide string inside StringC, searches and cuts it, and fills
 * printf-like formats. Decoding runs through TakeUtf8, which shortens the view it is given and
 * puts U+FFFD in place of bytes that form no character. FormatList walks the format once, reads a
 * directive into a DirectiveT, takes the arguments in list order and passes the value to
 * AppendPadded for text or AppendNumber for numbers.
 */
#include "UTL_Diagnostics.h"
#include "UTL_String.h"

#include <algorithm>
#include <cstdio>
#include <cwchar>

namespace {

constexpr char32_t Replacement = 0xFFFD;

/// Takes one character off the front of the text.
char32_t TakeUtf8(std::string_view& text) {
    // The text must not be empty, as front() reads its first byte; the loop in FromUtf8 sees to
    // that.
    const auto first = static_cast<unsigned char>(text.front());
    text.remove_prefix(1);
    if (first < 0x80) {
        return first;
    }
    // 0x80 to 0xBF can only continue a character, 0xC0 and 0xC1 could only start overlong forms,
    // and leads above 0xF4 lie beyond U+10FFFF.
    if (first < 0xC2 || first > 0xF4) {
        return Replacement;
    }
    const int following = first < 0xE0 ? 1 : first < 0xF0 ? 2 : 3;
    // Keeps the payload bits of the lead byte: for 0xE2 two bytes follow, the mask is 0x3F >> 2 =
    // 0x0F and the code starts as 2.
    char32_t code = first & (0x3FU >> following);
    for (int i = 0; i < following; ++i) {
        if (text.empty() || (static_cast<unsigned char>(text.front()) & 0xC0U) != 0x80) {
            // The byte that does not fit stays in the text, so a character starting there is still
            // read by the next call.
            return Replacement;
        }
        code = code << 6U | (static_cast<unsigned char>(text.front()) & 0x3FU);
        text.remove_prefix(1);
    }
    // E0 80 AF, for example, adds up to 0x2F, which belongs in one byte, so it is refused as
    // overlong.
    const bool overlong = (following == 2 && code < 0x800) || (following == 3 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    return overlong || surrogate || code > 0x10FFFF ? Replacement : code;
}

/// One `%` directive of a format.
struct DirectiveT {
    bool left = false;
    bool zeros = false;
    int width = 0;
    // Negative means not given: snprintf ignores such a precision, so `%f` keeps its usual six
    // decimals.
    int precision = -1;
    wchar_t conversion = L'\0';
};

void AppendPadded(std::wstring& out, std::wstring_view text, const DirectiveT& directive) {
    const auto width = static_cast<std::size_t>(directive.width);
    // Compared before subtracting, because the unsigned difference would wrap for a text wider
    // than the field.
    const std::size_t padding = width > text.size() ? width - text.size() : 0;
    out.append(directive.left ? 0 : padding, L' ').append(text).append(directive.left ? padding : 0, L' ');
}

template <class Number>
void AppendNumber(std::wstring& out, const char* conversion, Number number, const DirectiveT& directive) {
    // Width and precision travel as arguments, so `%02d` becomes `%0*.*lld` with 2 and -1. Left
    // alignment wins over zeros.
    const std::string format = std::string(directive.left ? "%-" : directive.zeros ? "%0" : "%") + "*.*" + conversion;
    const auto print = [&](std::string& into) {
        return std::snprintf(into.data(), into.size() + 1, format.c_str(), directive.width, directive.precision,
                             number);
    };
    // The first try uses the room a string has without allocating. snprintf returns the full
    // length even when it cuts the output, so a longer number is printed again after the resize.
    std::string text(std::string().capacity(), '\0');
    const auto length = static_cast<std::size_t>(print(text));
    const bool fitted = length <= text.size();
    text.resize(length);
    if (!fitted) {
        print(text);
    }
    out.append(text.begin(), text.end());
}

} // namespace

StringC StringC::FromUtf8(std::string_view text) {
    std::wstring wide;
    wide.reserve(text.size());
    while (!text.empty()) {
        wide += static_cast<wchar_t>(TakeUtf8(text));
    }
    return wide;
}

std::string StringC::ToUtf8() const {
    std::string text;
    text.reserve(m_text.size());
    for (const wchar_t character : m_text) {
        const auto code = static_cast<char32_t>(character);
        const int following = code < 0x80 ? 0 : code < 0x800 ? 1 : code < 0x10000 ? 2 : 3;
        // The shifted 0xFF80 leaves the lead byte's marker in the low eight bits. U+20AC has two
        // following bytes: 0xE0 | 0x2 gives E2, and the loop adds 82 and AC.
        text += static_cast<char>(following == 0 ? code : 0xFF80U >> following | code >> (6 * following));
        for (int i = following - 1; i >= 0; --i) {
            text += static_cast<char>(0x80U | (code >> (6 * i) & 0x3FU));
        }
    }
    return text;
}

int StringC::Find(wchar_t character, int start) const {
    // A negative start searches from the beginning; one past the end finds nothing.
    const std::size_t index = m_text.find(character, static_cast<std::size_t>(std::max(start, 0)));
    return index == std::wstring::npos ? NotFound : static_cast<int>(index);
}

StringC StringC::Mid(int first, int count) const {
    // A first equal to the length is valid and gives an empty text; a count that runs past the end
    // is cut by substr.
    if (first < 0 || first > GetLength() || count < 0) {
        return {};
    }
    return m_text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count));
}

void StringC::Normalize() {
    // With nothing but blanks, npos + 1 wraps to 0 and the whole text is erased.
    m_text.erase(m_text.find_last_not_of(L' ') + 1);
    m_text.erase(0, m_text.find_first_not_of(L' '));
}

StringC StringC::FormatList(const StringC& format, std::initializer_list<ArgumentT> arguments) {
    const ArgumentT* next = arguments.begin();
    const auto take = [&]<class T>(T& value) {
        // The argument is used up even when its type differs, so the directives after it still
        // meet their own arguments. The value then keeps its default.
        const T* argument = next == arguments.end() ? nullptr : std::get_if<T>(next++);
        if (Verify(argument != nullptr, "the argument fits its format")) {
            value = *argument;
        }
        return argument != nullptr;
    };
    const wchar_t* at = format.m_text.c_str();
    const auto takeCount = [&] {
        long long count = 0;
        if (*at == L'*') {
            ++at;
            take(count);
        }
        for (; *at >= L'0' && *at <= L'9'; ++at) {
            count = count * 10 + (*at - L'0');
        }
        return static_cast<int>(std::max(count, 0LL));
    };

    std::wstring out;
    out.reserve(2 * format.m_text.size());
    while (*at != L'\0') {
        // For `%%` the test has already stepped onto the second sign, which is then copied as a
        // plain character.
        if (*at != L'%' || *++at == L'%') {
            out += *at++;
            continue;
        }
        DirectiveT directive;
        for (; *at == L'-' || *at == L'0'; ++at) {
            (*at == L'-' ? directive.left : directive.zeros) = true;
        }
        directive.width = takeCount();
        if (*at == L'.') {
            ++at;
            directive.precision = takeCount();
        }
        // `%ld` and `%ls` read like `%d` and `%s`, as the argument's type comes from the list.
        at += std::wcsspn(at, L"l");
        // Stays on the terminator when the format ends inside a directive; stepping over it would
        // carry the loop past the end.
        directive.conversion = *at == L'\0' ? *at : *at++;

        std::wstring_view text;
        long long integer = 0;
        double number = 0.0;
        // A conversion that is not known here takes no argument and prints nothing.
        if (directive.conversion == L's' && take(text)) {
            AppendPadded(out, text, directive);
        } else if (directive.conversion == L'c' && take(integer)) {
            AppendPadded(out, std::wstring(1, static_cast<wchar_t>(integer)), directive);
        } else if (directive.conversion == L'd' && take(integer)) {
            AppendNumber(out, "lld", integer, directive);
        } else if (directive.conversion == L'f' && take(number)) {
            AppendNumber(out, "f", number, directive);
        }
    }
    return out;
}
