/*
 * Keeps the result of one observation as keyed values in a job record, driven by a single table. A
 * getter or setter picks its table line by enumerator, and the shared functions in Records do the
 * conversion, the trace and the store. InitDefaults walks the same table by step number, which is
 * not the order of the lines. A new key therefore needs a text, an enumerator and a table line at
 * the matching place.
 */
#include "MRV_DbMeasurementResultAccessor.h"

namespace MRV {

// First half of a setter's trace: Records::Write joins it with the setter's name, as in
// "DbMRVMeasurementResultAccessorC::SetdSD1()".
const char* const DbMRVMeasurementResultAccessorC::c_szCLASS = "DbMRVMeasurementResultAccessorC";

// The texts are the stored format, which the export and earlier stations read back, odd spellings and all.
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_Forsight_No = "_ForsightNo";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_nSetNumber = "_nSetNumber";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_ReMeasure_Number = "_ReMeasureNum";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_HalfSet_No = "_HalfSetNo";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_RLSet_No = "_RLSetNo";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_bBackSight = "_bBackSight";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_MeasStatus = "_MearsStatus";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_bBasicMatterB = "_bBasicMatterB";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_bBasicMatterC = "_bBasicMatterC";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_bIncludeHz = "_bIncludeHz";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_bIncludeV = "_bIncludeV";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_bIncludeSD = "_bIncludeSD";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_strOperatorName = "_strOperatorName";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_strGroupC = "_strGroupC";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_strGroupB = "_strGroupB";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_bSD1 = "_bSD1";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_bSD2 = "_bSD2";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_dSD1 = "_dSD1";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_dSD2 = "_dSD2";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_strCommentC = "_strCommentC";
// Holds a date number, not text: GetKeys pairs this key with StoredT::Date.
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_DT_TIME = "_strdTDate";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_dtDate = "_dtDate";
const char* const DbMRVMeasurementResultAccessorC::c_szKEY_Manual_Dist_Flag = "_ManualDistFlag";

DbMRVMeasurementResultAccessorC::DbMRVMeasurementResultAccessorC(ODM::DbGenericResultC* record)
    : ODM::DbGenericResultAccessorC(record) {
    // An accessor that is built empty and bound later, as in ReadObservation, leaves no trace line
    // here.
    if (GetGenericResult() != nullptr) {
        Trace("DbMRVMeasurementResultAccessorC::DbMRVMeasurementResultAccessorC()\n");
    }
}

DbMRVMeasurementResultAccessorC::~DbMRVMeasurementResultAccessorC() = default;

const char* DbMRVMeasurementResultAccessorC::GetAccessorName() const { return "QVRMRVMeasResult"; }

// Begins with step 1, SetSetsNumber, and ends with step 18, SetRemeasNo; the four table lines
// without a step are passed over.
void DbMRVMeasurementResultAccessorC::InitDefaults() { Records::WriteDefaults(*this, c_szCLASS, GetKeys()); }

// The lines stand in the order of Key, because Get and Set index the table with the enumerator:
// Key::RemeasNo is 2 and finds the third line, "_ReMeasureNum". The table is built on the first
// call and then kept, so the returned span stays valid after the call.
std::span<const RecordKeyT> DbMRVMeasurementResultAccessorC::GetKeys() {
    using S = StoredT;
    const StringC none;
    // The type of each literal must suit the stored type, as it picks the alternative of
    // RecordValueT: 0L for Short and Long, 0.0 for Length and Date. With a mismatch, std::get
    // throws std::bad_variant_access when the value is used.
    static const RecordKeyT keys[] = {
        // setter, key, stored as, missing, default step, default
        {"SetForsightNo", c_szKEY_Forsight_No, S::Short, 0L},
        {"SetSetsNumber", c_szKEY_nSetNumber, S::Long, 0L, 1, 0L},
        {"SetRemeasNo", c_szKEY_ReMeasure_Number, S::Short, 0L, 18, 0L},
        {"SetHalfSetNo", c_szKEY_HalfSet_No, S::Short, 0L},
        {"SetRLSetNo", c_szKEY_RLSet_No, S::Short, 0L},
        {"SetbBackSight", c_szKEY_bBackSight, S::Bool, true, 2, true},
        {"SetMeasStatus", c_szKEY_MeasStatus, S::Short, 1L, 3, 1L},
        {"SetbBasicMatterB", c_szKEY_bBasicMatterB, S::Bool, false, 4, false},
        {"SetbBasicMatterC", c_szKEY_bBasicMatterC, S::Bool, false, 5, false},
        {"SetbIncludeHz", c_szKEY_bIncludeHz, S::Bool, true, 6, true},
        {"SetbIncludeV", c_szKEY_bIncludeV, S::Bool, true, 7, true},
        {"SetbIncludeSD", c_szKEY_bIncludeSD, S::Bool, true, 8, true},
        {"SetstrOperatorName", c_szKEY_strOperatorName, S::Text, none, 9, none},
        {"SetstrGroupC", c_szKEY_strGroupC, S::Text, none, 10, none},
        {"SetstrGroupB", c_szKEY_strGroupB, S::Text, none, 16, none},
        {"SetbSD1", c_szKEY_bSD1, S::Bool, true, 11, false},
        {"SetbSD2", c_szKEY_bSD2, S::Bool, true, 12, false},
        {"SetdSD1", c_szKEY_dSD1, S::Length, 0.0, 13, 0.0},
        {"SetdSD2", c_szKEY_dSD2, S::Length, 0.0, 14, 0.0},
        {"SetstrCommentC", c_szKEY_strCommentC, S::Text, none, 15, none},
        {"SetdtDate", c_szKEY_DT_TIME, S::Date, 0.0, 17, 0.0},
        {"SetManualDistInputFlag", c_szKEY_Manual_Dist_Flag, S::Bool, false},
    };
    // Catches a line added or dropped without its enumerator, but not two lines swapped, which
    // would then read and write each other's keys.
    static_assert(std::size(keys) == Key::Count);
    return keys;
}

StringC DbMRVMeasurementResultAccessorC::GroupCText(WeatherT weather, WindT wind, double temperature, double pressure,
                                                    double ppm) {
    // Fine and Calm at 20 °C, 1013 hPa and 5 ppm give "1,1,20.0,1013.0,5.0"; the enumerations go
    // in as their stored numbers.
    return StringC::Format(L"%d,%d,%.1f,%.1f,%.1f", weather, wind, temperature, pressure, ppm);
}

} // namespace MRV
