/*
 * Holds typed values under string keys and keeps them in a row of a job's database. Reads go
 * through Current, which decodes the row again when the job's generation differs from the one the
 * values were taken at; SetValue encodes the whole map, updates the row and only then replaces the
 * values in memory. A record with no job lives in memory alone. The accessors wrap an optional
 * record and forward to it. EncodeRecord and DecodeRecord define the stored bytes between them, so
 * a change to one needs its match in the other.
 */
#include "Core/Services.h"
#include "Store/Job.h"
#include "UTL_Diagnostics.h"

#include <bit>
#include <cmath>
#include <limits>

namespace ODM {

DbErrorC::~DbErrorC() = default;

// ---- typed values

namespace {

using TypeT = DbValueC::TypeT;

/// The type that each alternative of the value stands for, in the order of the alternatives.
constexpr TypeT TypeOfAlternative[] = {TypeT::Empty,  TypeT::Short, TypeT::Long,
                                       TypeT::Double, TypeT::Text,  TypeT::Bool};

// Cuts the fraction off and holds the result in the range of Integer: for short, 2.9 gives 2 and
// 70000.0 gives 32767. The limits come before the cast because casting a double that is out of
// range is undefined; NaN, which no clamp brings into range, becomes 0.
template <class Integer>
Integer Clamped(double value) {
    if (std::isnan(value)) {
        return 0;
    }
    constexpr auto least = static_cast<double>(std::numeric_limits<Integer>::min());
    constexpr auto most = static_cast<double>(std::numeric_limits<Integer>::max());
    return static_cast<Integer>(std::clamp(std::trunc(value), least, most));
}

} // namespace

DbValueC::DbValueC(short value) : m_value(value) {}

DbValueC::DbValueC(long value) : m_value(Clamped<std::int32_t>(static_cast<double>(value))) {}

DbValueC::DbValueC(double value, QuantityT quantity) : m_value(value), m_quantity(quantity) {}

// Null becomes an empty text, whose type is still Text and not Empty.
DbValueC::DbValueC(const wchar_t* value) : m_value(std::wstring(value != nullptr ? value : L"")) {}

DbValueC::DbValueC(bool value) : m_value(value) {}

DbValueC::TypeT DbValueC::GetType() const { return TypeOfAlternative[m_value.index()]; }

short DbValueC::GetShort() const {
    if (const auto* value = std::get_if<short>(&m_value)) {
        return *value;
    }
    return GetType() == TypeT::Long || GetType() == TypeT::Double ? Clamped<short>(GetDouble()) : short{0};
}

long DbValueC::GetLong() const {
    if (const auto* value = std::get_if<std::int32_t>(&m_value)) {
        return *value;
    }
    return GetType() == TypeT::Short || GetType() == TypeT::Double ? Clamped<std::int32_t>(GetDouble()) : 0L;
}

double DbValueC::GetDouble() const {
    if (const auto* value = std::get_if<double>(&m_value)) {
        return *value;
    }
    if (const auto* value = std::get_if<short>(&m_value)) {
        return *value;
    }
    if (const auto* value = std::get_if<std::int32_t>(&m_value)) {
        return *value;
    }
    return 0.0;
}

StringC DbValueC::GetString() const {
    const auto* value = std::get_if<std::wstring>(&m_value);
    return value != nullptr ? StringC(*value) : StringC();
}

bool DbValueC::GetBool() const {
    const auto* value = std::get_if<bool>(&m_value);
    return value != nullptr && *value;
}

// ---- keyed records

/// The values of a record as they stand in the job now.
static std::map<std::string, DbValueC>& Current(HOST::Store::RecordT& record) {
    // The generation is the job's, not the row's, so a difference means only that the values may
    // be stale. It is noted last: if reading or decoding throws, the next call tries again.
    if (record.job && record.generation != record.job->GetGeneration()) {
        const std::string sql = record.owner == HOST::Store::TableT::Application
                                    ? "SELECT record FROM application WHERE id = ?1"
                                    : "SELECT record FROM measurement WHERE id = ?1";
        HOST::Store::StatementC row = record.job->Row(sql, record.id);
        record.values = HOST::Store::DecodeRecord(row.GetBlob(0), record.job->GetName());
        record.generation = record.job->GetGeneration();
    }
    return record.values;
}

DbGenericResultC::DbGenericResultC() : m_record(std::make_shared<HOST::Store::RecordT>()) {}

void DbGenericResultC::SetValue(const char* key, const DbValueC& value) {
    HOST::Store::RecordT& record = *m_record;
    // Worked on as a copy: if the update throws, record.values stays as it was.
    std::map<std::string, DbValueC> values = Current(record);
    if (value.GetType() == DbValueC::TypeT::Empty) {
        values.erase(key);
    } else {
        values[key] = value;
    }
    if (record.job) {
        const std::string sql = record.owner == HOST::Store::TableT::Application
                                    ? "UPDATE application SET record = ?2 WHERE id = ?1"
                                    : "UPDATE measurement SET record = ?2 WHERE id = ?1";
        HOST::Store::StatementC change = record.job->Prepare(sql);
        change.Bind(1, record.id).BindBlob(2, HOST::Store::EncodeRecord(values));
        record.job->Change(change);
        // Taken after the change, so that the record's own write doesn't make Current read the row
        // back.
        record.generation = record.job->GetGeneration();
    }
    record.values = std::move(values);
}

// Leaves value untouched when the key is absent, so a caller can preset a default.
bool DbGenericResultC::GetValue(const char* key, DbValueC& value) const {
    const auto& values = Current(*m_record);
    const auto found = values.find(key);
    if (found == values.end()) {
        return false;
    }
    value = found->second;
    return true;
}

void DbGenericResultC::SetApplicationType(int type) {
    HOST::Store::RecordT& record = *m_record;
    // The type is a column of its own, outside the encoded values. A record without a job, or one
    // of a measurement, is turned away with nothing written.
    if (!Verify(record.job && record.owner == HOST::Store::TableT::Application, "record of an application")) {
        return;
    }
    HOST::Store::StatementC change = record.job->Prepare("UPDATE application SET type = ?2 WHERE id = ?1");
    change.Bind(1, record.id).Bind(2, type);
    record.job->Change(change);
}

// ---- accessors

DbGenericResultAccessorC::DbGenericResultAccessorC(DbGenericResultC* record) {
    if (record != nullptr) {
        m_record = *record;
    }
}

DbGenericResultAccessorC::~DbGenericResultAccessorC() = default;

void DbGenericResultAccessorC::SetGenericResult(const DbGenericResultC& record) { m_record = record; }

// The record goes in first, so that InitDefaults finds it in place; SetGenericResult runs no
// defaults.
void DbGenericResultAccessorC::Attach(const DbGenericResultC& record) {
    m_record = record;
    InitDefaults();
}

DbGenericResultC* DbGenericResultAccessorC::GetGenericResult() { return m_record ? &*m_record : nullptr; }

bool DbGenericResultAccessorC::GetValue(const char* key, DbValueC& value) const {
    return m_record && m_record->GetValue(key, value);
}

void DbGenericResultAccessorC::Trace(const char* text) const { HOST::WriteTrace(text); }

} // namespace ODM

// ---- the bytes of a record

namespace HOST::Store {

// The reference points into the record itself: a later SetValue or reload changes what it shows,
// so copy what must last.
const std::map<std::string, ODM::DbValueC>& ValuesOf(const ODM::DbGenericResultC& record) {
    return ODM::Current(*JobC::RecordOf(record));
}

namespace {

/// Leads the bytes, so that a later layout can be told from this one.
constexpr unsigned char RecordLayout = 1;

// Lowest byte first, whatever the machine's own order: the 16-bit 0x0102 is written as 02 01.
// ReaderC::Get puts the bytes together the same way.
template <class Unsigned>
void Put(std::string& bytes, Unsigned value) {
    for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
        bytes.push_back(static_cast<char>(value >> (8 * i) & 0xFFU));
    }
}

void PutText(std::string& bytes, const std::string& text) {
    Put(bytes, static_cast<std::uint32_t>(text.size()));
    bytes += text;
}

// Walks the bytes once from front to back and throws on the first read that would pass their end.
// It holds references, so the bytes and the job name must outlive it.
class ReaderC {
public:
    ReaderC(const std::string& bytes, const StringC& jobName) : m_bytes(bytes), m_jobName(jobName) {}

    bool AtEnd() const { return m_at == m_bytes.size(); }

    template <class Unsigned>
    Unsigned Get() {
        Need(sizeof(Unsigned));
        Unsigned value = 0;
        for (std::size_t i = 0; i < sizeof(Unsigned); ++i) {
            // Through unsigned char first, since a negative char would fill the upper bits with
            // ones; then widened before the shift, so that the upper bytes of a 64-bit value
            // aren't lost.
            value |= static_cast<Unsigned>(static_cast<unsigned char>(m_bytes[m_at++])) << (8 * i);
        }
        return value;
    }
    std::string GetText() {
        const auto size = Get<std::uint32_t>();
        Need(size);
        std::string text = m_bytes.substr(m_at, size);
        m_at += size;
        return text;
    }
    [[noreturn]] void Damaged() const {
        throw ODM::DbErrorC(
            StringC::Format(StringC(HFX::HostText::JobStorageFailed), m_jobName, StringC(L"damaged record")).ToUtf8());
    }

private:
    void Need(std::size_t size) const {
        // Since m_at never passes the size, this subtraction can't wrap, however large the count
        // read from the bytes.
        if (m_bytes.size() - m_at < size) {
            Damaged();
        }
    }

    const std::string& m_bytes;
    const StringC& m_jobName;
    std::size_t m_at = 0;
};

} // namespace

// Writes a layout byte, then for each key its text, a type byte and the payload. A Short 5 under
// "n" takes nine bytes: 1 for the layout, 5 for the key, 1 for the type and 2 for the number. The
// type byte is TypeT's own number, so renumbering TypeT would change the meaning of stored
// records.
std::string EncodeRecord(const std::map<std::string, ODM::DbValueC>& values) {
    using TypeT = ODM::DbValueC::TypeT;
    std::string bytes(1, static_cast<char>(RecordLayout));
    for (const auto& [key, value] : values) {
        PutText(bytes, key);
        bytes.push_back(static_cast<char>(value.GetType()));
        switch (value.GetType()) {
        case TypeT::Short:
            Put(bytes, static_cast<std::uint16_t>(value.GetShort()));
            break;
        case TypeT::Long:
            Put(bytes, static_cast<std::uint32_t>(value.GetLong()));
            break;
        case TypeT::Double:
            bytes.push_back(static_cast<char>(value.GetQuantity()));
            Put(bytes, std::bit_cast<std::uint64_t>(value.GetDouble()));
            break;
        case TypeT::Text:
            PutText(bytes, value.GetString().ToUtf8());
            break;
        case TypeT::Bool:
            bytes.push_back(value.GetBool() ? 1 : 0);
            break;
        case TypeT::Empty:
            break;
        }
    }
    return bytes;
}

std::map<std::string, ODM::DbValueC> DecodeRecord(const std::string& bytes, const StringC& jobName) {
    using TypeT = ODM::DbValueC::TypeT;
    std::map<std::string, ODM::DbValueC> values;
    // No bytes at all mean a record without values, not a damaged one.
    if (bytes.empty()) {
        return values;
    }
    ReaderC reader(bytes, jobName);
    if (reader.Get<std::uint8_t>() != RecordLayout) {
        reader.Damaged();
    }
    while (!reader.AtEnd()) {
        std::string key = reader.GetText();
        ODM::DbValueC value;
        switch (static_cast<TypeT>(reader.Get<std::uint8_t>())) {
        case TypeT::Short:
            value = ODM::DbValueC(static_cast<short>(reader.Get<std::uint16_t>()));
            break;
        case TypeT::Long:
            // Goes through int32_t to restore the sign: FF FF FF FF is -1, where a 64-bit long
            // taken straight from the unsigned number would be 4294967295.
            value = ODM::DbValueC(static_cast<long>(static_cast<std::int32_t>(reader.Get<std::uint32_t>())));
            break;
        case TypeT::Double: {
            const auto quantity = static_cast<ODM::DbValueC::QuantityT>(reader.Get<std::uint8_t>());
            value = ODM::DbValueC(std::bit_cast<double>(reader.Get<std::uint64_t>()), quantity);
            break;
        }
        case TypeT::Text:
            value = ODM::DbValueC(StringC::FromUtf8(reader.GetText()).GetWide().c_str());
            break;
        case TypeT::Bool:
            value = ODM::DbValueC(reader.Get<std::uint8_t>() != 0);
            break;
        // The payload length of an unknown type can't be told, so reading can't go on. Empty ends
        // here too; SetValue erases a key rather than store it.
        default:
            reader.Damaged();
        }
        values.insert_or_assign(std::move(key), std::move(value));
    }
    return values;
}

} // namespace HOST::Store
