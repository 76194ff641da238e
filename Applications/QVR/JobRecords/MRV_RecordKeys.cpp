/*
 * Moves values between the accessors' variant and the typed values of a job record, as each key's
 * table line says. Write and Read convert through ToValue and FromValue, which must stay mirror
 * images for a stored value to come back unchanged. WriteDefaults sends its values through Write,
 * so they are traced like any other.
 */
#include "MRV_RecordKeys.h"

#include "UTL_Diagnostics.h"

#include <algorithm>
#include <string>

namespace MRV::Records {
namespace {

using QuantityT = ODM::DbValueC::QuantityT;

ODM::DbValueC ToValue(StoredT stored, const RecordValueT& value) {
    switch (stored) {
    case StoredT::Short:
        // The variant carries a long, but the record keeps a short, so values for such keys must
        // stay within the range of short.
        return ODM::DbValueC(static_cast<short>(std::get<long>(value)));
    case StoredT::Long:
        return ODM::DbValueC(std::get<long>(value));
    case StoredT::Length:
        return ODM::DbValueC(std::get<double>(value), QuantityT::Length);
    case StoredT::Date:
        return ODM::DbValueC(std::get<double>(value), QuantityT::Date);
    case StoredT::Angle:
        return ODM::DbValueC(std::get<double>(value), QuantityT::Angle);
    case StoredT::Text:
        return ODM::DbValueC(std::get<StringC>(value).GetWide().c_str());
    case StoredT::Bool:
        return ODM::DbValueC(std::get<bool>(value));
    }
    return {};
}

RecordValueT FromValue(StoredT stored, const ODM::DbValueC& value) {
    switch (stored) {
    case StoredT::Short:
        return static_cast<long>(value.GetShort());
    case StoredT::Long:
        return value.GetLong();
    case StoredT::Length:
    case StoredT::Date:
    case StoredT::Angle:
        return value.GetDouble();
    case StoredT::Text:
        return value.GetString();
    case StoredT::Bool:
        return value.GetBool();
    }
    // Reached only by a value outside the enumeration; it gives the variant's first alternative,
    // long 0.
    return {};
}

} // namespace

void Write(ODM::DbGenericResultAccessorC& accessor, const char* className, const RecordKeyT& key,
           const RecordValueT& value) {
    // Traced before the record is checked, so a call without a record still shows up in the trace.
    accessor.Trace((std::string(className) + "::" + key.setter + "()\n").c_str());
    ODM::DbGenericResultC* record = accessor.GetGenericResult();
    if (!Verify(record != nullptr, "0 != GetGenericResult()")) {
        return;
    }
    record->SetValue(key.key, ToValue(key.stored, value));
}

RecordValueT Read(const ODM::DbGenericResultAccessorC& accessor, const RecordKeyT& key) {
    ODM::DbValueC value;
    if (!accessor.GetValue(key.key, value)) {
        return key.missing;
    }
    return FromValue(key.stored, value);
}

void WriteDefaults(ODM::DbGenericResultAccessorC& accessor, const char* className, std::span<const RecordKeyT> keys) {
    // The count doubles as the highest step, so the steps must run from 1 without gap or repeat.
    // With steps 1, 2 and 4 the count is 3: step 3 is reported as not found, and the key with step
    // 4 is never written.
    const auto steps = std::ranges::count_if(keys, [](const RecordKeyT& key) { return key.step > 0; });
    for (int step = 1; step <= steps; ++step) {
        const auto key = std::ranges::find(keys, step, &RecordKeyT::step);
        if (Verify(key != keys.end(), "key != keys.end()")) {
            Write(accessor, className, *key, key->initial);
        }
    }
}

} // namespace MRV::Records
