#pragma once

#include "ODM_Database.h"

#include <optional>
#include <span>
#include <variant>

// What the two record accessors share: a key is described once, by a line of a table, and that line gives its stored
// type, the value read where the record holds none, and the value a new record starts with.

namespace MRV {

/// A value as an accessor hands it over: every integer and enumeration as long.
using RecordValueT = std::variant<long, double, bool, StringC>;

/// How a value is kept in the job. A double is kept with what it stands for.
enum class StoredT { Short, Long, Length, Date, Angle, Text, Bool };

/// One key of a keyed record.
struct RecordKeyT {
    /// The setter that writes it: its trace names it.
    const char* setter;
    /// Stored in the job under this text, which other programs and earlier stations read back.
    const char* key;
    StoredT stored;
    /// Read where the record holds nothing under the key.
    RecordValueT missing;
    /// The place among the defaults of a new record, from 1; 0 for a key that a new record leaves unset.
    int step = 0;
    RecordValueT initial = RecordValueT();
};

namespace Records {

/// Traces "CLASS::SETTER()\n", then stores the value under the key. Without a record it stores nothing and reports
/// the assertion.
void Write(ODM::DbGenericResultAccessorC& accessor, const char* className, const RecordKeyT& key,
           const RecordValueT& value);

/// The stored value, or the key's missing value.
RecordValueT Read(const ODM::DbGenericResultAccessorC& accessor, const RecordKeyT& key);

/// Writes the initial value of every key that has one, in the order of their steps.
void WriteDefaults(ODM::DbGenericResultAccessorC& accessor, const char* className, std::span<const RecordKeyT> keys);

template <class T>
T As(const RecordValueT& value) {
    if constexpr (std::is_same_v<T, StringC> || std::is_same_v<T, bool> || std::is_same_v<T, double>) {
        return std::get<T>(value);
    } else {
        return static_cast<T>(std::get<long>(value));
    }
}

template <class T>
RecordValueT From(T value) {
    if constexpr (std::is_same_v<T, StringC> || std::is_same_v<T, bool> || std::is_same_v<T, double>) {
        return value;
    } else {
        return static_cast<long>(value);
    }
}

} // namespace Records
} // namespace MRV
