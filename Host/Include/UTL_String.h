#pragma once

#include <compare>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

/// An enumeration of text tokens. It names its table with a function `TextTableOf(token)` in its own namespace.
template <class T>
concept TextToken = std::is_enum_v<T> && requires(T token) {
    TextTableOf(token);
};

/// Wide text of any length: identifiers, comments and everything on the screen.
class StringC {
public:
    static constexpr int NotFound = -1;

    StringC() = default;
    StringC(const wchar_t* text) : m_text(text) {}
    StringC(std::wstring text) : m_text(std::move(text)) {}
    /// From UTF-8. A byte that is no UTF-8 becomes U+FFFD.
    StringC(const char* text) : StringC(FromUtf8(text)) {}
    /// The wording of a token; application 0 is the host. A token without wording is an assertion report.
    StringC(int application, int token) { LoadText(application, token); }
    template <TextToken T>
    StringC(T token) : StringC(TextTableOf(token), static_cast<int>(token)) {}

    static StringC FromUtf8(std::string_view text);
    void LoadText(int application, int token);

    /// printf for wide text, the same on every platform: `%s` takes a StringC, a wide text or a token, `%c` a character
    /// code, `%d` any integer or enumeration and `%f` a number, with flags, width, precision and `*`. Widths count
    /// characters. An argument that is missing or of the wrong kind is an assertion report and prints nothing.
    template <class... Args>
    [[nodiscard]] static StringC Format(const StringC& format, const Args&... args) {
        return FormatList(format, {ToArgument(Worded(args))...});
    }

    int GetLength() const { return static_cast<int>(m_text.size()); }
    bool IsEmpty() const { return m_text.empty(); }
    /// Index of the first such character from `start` on, or NotFound.
    int Find(wchar_t character, int start = 0) const;
    /// At most `count` characters from `first` on; empty when that lies outside the text.
    StringC Mid(int first, int count) const;
    /// Removes blanks at both ends.
    void Normalize();

    const std::wstring& GetWide() const { return m_text; }
    std::string ToUtf8() const;
    /// CP932, which Japanese office software reads. A character that it lacks becomes '?'.
    std::string ToNarrow() const;

    StringC& operator+=(const StringC& other) {
        m_text += other.m_text;
        return *this;
    }
    friend StringC operator+(StringC left, const StringC& right) { return left += right; }
    friend bool operator==(const StringC&, const StringC&) = default;
    friend std::strong_ordering operator<=>(const StringC& left, const StringC& right) {
        return left.m_text <=> right.m_text;
    }

private:
    using ArgumentT = std::variant<long long, double, std::wstring_view>;

    template <class T>
    static decltype(auto) Worded(const T& value) {
        if constexpr (TextToken<T>) {
            return StringC(value);
        } else {
            return (value);
        }
    }
    template <class T>
    static ArgumentT ToArgument(const T& value) {
        if constexpr (std::is_floating_point_v<T>) {
            return static_cast<double>(value);
        } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>) {
            return static_cast<long long>(value);
        } else if constexpr (std::is_same_v<T, StringC>) {
            return std::wstring_view(value.m_text);
        } else {
            return std::wstring_view(value);
        }
    }
    static StringC FormatList(const StringC& format, std::initializer_list<ArgumentT> arguments);

    std::wstring m_text;
};
