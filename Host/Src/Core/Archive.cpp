/*
 * Writes strings, integers, doubles and truth values one after another into a byte string and
 * reads them back. The writers append at the end, while the readers move a separate position
 * forward and check the tag there first, so reads must follow the order of the writes. A read that
 * finds the wrong tag or too few bytes throws and leaves the position where it was.
 */
#include "ARC_Archive.h"

#include <bit>
#include <cstdint>

// Each value is a tag byte that names its type, then its bytes, least significant first, so that an archive written
// on one platform reads the same on another.

namespace ARC {

ArchiveErrorC::~ArchiveErrorC() = default;

namespace {

enum class TagT : char { String = 'S', Int = 'I', Double = 'D', Bool = 'B' };

template <class Unsigned>
void Put(std::string& bytes, Unsigned value) {
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
        // For 0x01020304 this appends 04, 03, 02, 01.
        bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFFU));
    }
}

} // namespace

void ArchiveC::WriteString(const StringC& value) {
    const std::string text = value.ToUtf8();
    m_bytes.push_back(static_cast<char>(TagT::String));
    // The length counts UTF-8 bytes, not characters, and stands between the tag and the text: "A"
    // becomes S, 1, 0, 0, 0, A.
    Put(m_bytes, static_cast<std::uint32_t>(text.size()));
    m_bytes += text;
}

void ArchiveC::WriteInt(int value) {
    m_bytes.push_back(static_cast<char>(TagT::Int));
    Put(m_bytes, static_cast<std::uint32_t>(value));
}

void ArchiveC::WriteDouble(double value) {
    m_bytes.push_back(static_cast<char>(TagT::Double));
    Put(m_bytes, std::bit_cast<std::uint64_t>(value));
}

void ArchiveC::WriteBool(bool value) {
    m_bytes.push_back(static_cast<char>(TagT::Bool));
    m_bytes.push_back(value ? 1 : 0);
}

namespace {

/// Takes the next value's bytes after its tag; throws, reading nothing, when they are not there.
std::string_view Take(const std::string& bytes, std::size_t& read, TagT tag, std::size_t size) {
    // The order matters: the first test keeps the index in range and the subtraction from wrapping
    // below zero.
    if (read >= bytes.size() || bytes[read] != static_cast<char>(tag) || bytes.size() - read - 1 < size) {
        throw ArchiveErrorC(read >= bytes.size() ? "the archive ends here" : "the archive holds another value here");
    }
    const std::string_view value(bytes.data() + read + 1, size);
    read += 1 + size;
    return value;
}

template <class Unsigned>
Unsigned Get(std::string_view bytes) {
    Unsigned value = 0;
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
        // Without the step through unsigned char, a byte such as 0x80 could be sign-extended and
        // set the higher bits too.
        value |= static_cast<Unsigned>(static_cast<unsigned char>(bytes[i])) << (8 * i);
    }
    return value;
}

} // namespace

StringC ArchiveC::ReadString() {
    // A local position, so that a text cut short after its length leaves m_read at the tag.
    std::size_t read = m_read;
    const auto size = Get<std::uint32_t>(Take(m_bytes, read, TagT::String, sizeof(std::uint32_t)));
    if (m_bytes.size() - read < size) {
        throw ArchiveErrorC("the archive ends inside a text");
    }
    m_read = read + size;
    return StringC::FromUtf8(std::string_view(m_bytes).substr(read, size));
}

int ArchiveC::ReadInt() {
    return static_cast<int>(Get<std::uint32_t>(Take(m_bytes, m_read, TagT::Int, sizeof(std::uint32_t))));
}

double ArchiveC::ReadDouble() {
    return std::bit_cast<double>(Get<std::uint64_t>(Take(m_bytes, m_read, TagT::Double, sizeof(std::uint64_t))));
}

bool ArchiveC::ReadBool() {
    std::size_t read = m_read;
    const char value = Take(m_bytes, read, TagT::Bool, 1)[0];
    if (value != 0 && value != 1) {
        throw ArchiveErrorC("the archive holds no truth value here");
    }
    m_read = read;
    return value == 1;
}

} // namespace ARC
