#pragma once

#include "UTL_String.h"

#include <stdexcept>
#include <string>

namespace ARC {

class ArchiveErrorC : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
    ~ArchiveErrorC() override;
};

/// A sequence of typed values, read back in the order they were written. Reading past the end, or a value of another
/// type, throws ArchiveErrorC.
class ArchiveC {
public:
    explicit ArchiveC(std::string bytes = {}) : m_bytes(std::move(bytes)) {}

    void WriteString(const StringC& value);
    void WriteInt(int value);
    void WriteDouble(double value);
    void WriteBool(bool value);

    StringC ReadString();
    int ReadInt();
    double ReadDouble();
    bool ReadBool();

    const std::string& GetBytes() const { return m_bytes; }

private:
    std::string m_bytes;
    std::size_t m_read = 0;
};

} // namespace ARC
