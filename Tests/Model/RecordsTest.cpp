/*
 * Pins down how station settings and measurement results are kept in a generic record: under which
 * key text, with which value type, and what a getter returns when the key is absent. Two tables
 * describe the keys, and one template, CheckKeys, takes each row through an empty record, a record
 * with defaults and a record holding a single stored value. The remaining tests cover the setters,
 * the trace lines and their order, and the weather text. The accessors hold no values of their own
 * here: they work on the record they are bound to, so a test can write through the accessor and
 * look into the record directly.
 */
#include "ModelFixture.h"

#include "Core/Services.h"

#include <variant>

// The keys are the stored format: what one station wrote, the export and the next station read back. The key texts
// below are written out as the job files have them, not taken from the code.

namespace {

using MRV::DbMRVApplSettingAccessorC;
using MRV::DbMRVMeasurementResultAccessorC;
using ODM::DbValueC;
using TypeT = DbValueC::TypeT;

/// Everything that passes to the host's trace while it lives.
class TraceLog {
public:
    // The sink holds a pointer to this object, so the object must stay where it was made for as
    // long as the sink is set.
    TraceLog() {
        HOST::SetTraceSink([this](const std::string& line) { lines.push_back(line); });
    }
    // An empty sink is put in place before the lines go; the host would otherwise write the next
    // trace into a destroyed vector.
    ~TraceLog() { HOST::SetTraceSink({}); }
    std::vector<std::string> lines;
};

// One row of the key tables: the key's text, the type it is stored with, its getter, and the
// values expected from that getter.
template <class Accessor>
struct KeyCaseT {
    const char* key;
    TypeT stored;
    // The getters return many different types. Wrapping each so that it gives the common variant
    // lets them all stand in one table.
    std::function<MRV::RecordValueT(const Accessor&)> get;
    MRV::RecordValueT missing;
    /// After InitDefaults; the missing value where a new record leaves the key unset.
    std::optional<MRV::RecordValueT> initial;
};

// The overloads choose the variant's alternative from the literal, so 0L is a long and 0.0 a
// double. The one for wide text is needed because a pointer would otherwise convert to bool, and
// an empty text would be taken as true.
MRV::RecordValueT Value(long value) { return value; }
MRV::RecordValueT Value(double value) { return value; }
MRV::RecordValueT Value(bool value) { return value; }
MRV::RecordValueT Value(const wchar_t* value) { return StringC(value); }

template <class T>
MRV::RecordValueT Got(T value) {
    // Variants holding different alternatives are never equal, so short, int and enum results are
    // all widened to long to match the tables. Bool counts as an integral type too and has to be
    // picked out first, or it would turn into a long.
    if constexpr (std::is_enum_v<T> || std::is_integral_v<T>) {
        if constexpr (std::is_same_v<T, bool>) {
            return value;
        } else {
            return static_cast<long>(value);
        }
    } else {
        return value;
    }
}

using S = DbMRVApplSettingAccessorC;
// Makes a getter's name into a function for the table. It is undefined straight after the table,
// so the short name does not reach the rest of the file.
#define SETTING(getter) [](const S& s) { return Got(s.getter()); }

// The last column also says whether InitDefaults writes the key. _JobName reads as empty text
// either way but is stored in a new record, while _VKakusaTol is not stored at all. Where the last
// two columns differ, the reader sees the change: _HzSets is 0 when absent and 2 in a new record.
const std::vector<KeyCaseT<S>> SettingKeys = {
    {"_StationNumber", TypeT::Short, SETTING(GetStationNumber), Value(0L), std::nullopt},
    {"_VKakusaTol", TypeT::Double, SETTING(GetVKakusaTol), Value(0.0), std::nullopt},
    {"_JobName", TypeT::Text, SETTING(GetJobName), Value(L""), Value(L"")},
    {"_Operater", TypeT::Text, SETTING(GetOperator), Value(L""), Value(L"")},
    {"_ZktVersion", TypeT::Long, SETTING(GetZKTVersion), Value(1L), Value(1L)},
    {"_StationComment", TypeT::Text, SETTING(GetStationComent), Value(L""), Value(L"")},
    {"_StationId", TypeT::Text, SETTING(GetStationID), Value(L""), Value(L"")},
    {"_BackSightName", TypeT::Text, SETTING(GetBackSightName), Value(L""), std::nullopt},
    {"_ForsightPtName", TypeT::Text, SETTING(GetForSightName), Value(L""), std::nullopt},
    {"_NextFsId", TypeT::Text, SETTING(GetNextFsId), Value(L""), Value(L"")},
    {"_BSHeight", TypeT::Double, SETTING(GetBackSightHeight), Value(0.0), std::nullopt},
    {"_ForsightHeight", TypeT::Double, SETTING(GetForSightHeight), Value(0.0), std::nullopt},
    {"_dHi", TypeT::Double, SETTING(GetStationHeight), Value(0.0), Value(0.0)},
    {"_bStationOffset", TypeT::Bool, SETTING(GetStationOffset), Value(false), Value(false)},
    {"_MeasClass", TypeT::Long, SETTING(GetMeasClass), Value(1L), Value(1L)},
    {"_MeasMode", TypeT::Long, SETTING(GetMeasMode), Value(1L), Value(1L)},
    {"_MeasType", TypeT::Long, SETTING(GetMeasType), Value(1L), Value(1L)},
    {"_HzSets", TypeT::Short, SETTING(GetHzSets), Value(0L), Value(2L)},
    {"_ForsightPtNum", TypeT::Short, SETTING(GetForsightPtNum), Value(0L), std::nullopt},
    {"_VSets", TypeT::Short, SETTING(GetVSets), Value(0L), Value(1L)},
    {"_SDSets", TypeT::Short, SETTING(GetSDSets), Value(0L), Value(2L)},
    {"_dBaikakuTol", TypeT::Double, SETTING(GetBaikakuTol), Value(0.0), std::nullopt},
    {"_KansokuTol", TypeT::Double, SETTING(GetKansokuTol), Value(0.0), std::nullopt},
    {"_KakusaTol", TypeT::Double, SETTING(GetKakusaTol), Value(0.0), std::nullopt},
    {"_SdHalfSetTol", TypeT::Double, SETTING(GetSdHalfSetTol), Value(0.0), std::nullopt},
    {"_SdSetTol", TypeT::Double, SETTING(GetSdSetTol), Value(0.0), std::nullopt},
    {"_StartTime", TypeT::Double, SETTING(GetStartTime), Value(0.0), std::nullopt},
    {"_EndTime", TypeT::Double, SETTING(GetEndTime), Value(0.0), std::nullopt},
    {"_ShotsNumber", TypeT::Short, SETTING(GetShotsNumber), Value(0L), Value(2L)},
};
#undef SETTING

using R = DbMRVMeasurementResultAccessorC;
#define RESULT(getter) [](const R& r) { return Got(r.getter()); }

// An absent flag does not always read as a new one: _bSD1 and _bSD2 are true when the key is
// missing but false after InitDefaults, so a record without the keys and a new record are told
// apart. The include flags and the back-sight flag are true in both cases.
const std::vector<KeyCaseT<R>> ResultKeys = {
    {"_ForsightNo", TypeT::Short, RESULT(GetForsightNo), Value(0L), std::nullopt},
    {"_nSetNumber", TypeT::Long, RESULT(GetSetsNumber), Value(0L), Value(0L)},
    {"_ReMeasureNum", TypeT::Short, RESULT(GetRemeasNo), Value(0L), Value(0L)},
    {"_HalfSetNo", TypeT::Short, RESULT(GetHalfSetNo), Value(0L), std::nullopt},
    {"_RLSetNo", TypeT::Short, RESULT(GetRLSetNo), Value(0L), std::nullopt},
    {"_bBackSight", TypeT::Bool, RESULT(GetbBackSight), Value(true), Value(true)},
    {"_MearsStatus", TypeT::Short, RESULT(GetMeasStatus), Value(1L), Value(1L)},
    {"_bBasicMatterB", TypeT::Bool, RESULT(GetbBasicMatterB), Value(false), Value(false)},
    {"_bBasicMatterC", TypeT::Bool, RESULT(GetbBasicMatterC), Value(false), Value(false)},
    {"_bIncludeHz", TypeT::Bool, RESULT(GetbIncludeHz), Value(true), Value(true)},
    {"_bIncludeV", TypeT::Bool, RESULT(GetbIncludeV), Value(true), Value(true)},
    {"_bIncludeSD", TypeT::Bool, RESULT(GetbIncludeSD), Value(true), Value(true)},
    {"_strOperatorName", TypeT::Text, RESULT(GetstrOperatorName), Value(L""), Value(L"")},
    {"_strGroupC", TypeT::Text, RESULT(GetstrGroupC), Value(L""), Value(L"")},
    {"_strGroupB", TypeT::Text, RESULT(GetstrGroupB), Value(L""), Value(L"")},
    {"_bSD1", TypeT::Bool, RESULT(GetbSD1), Value(true), Value(false)},
    {"_bSD2", TypeT::Bool, RESULT(GetbSD2), Value(true), Value(false)},
    {"_dSD1", TypeT::Double, RESULT(GetdSD1), Value(0.0), Value(0.0)},
    {"_dSD2", TypeT::Double, RESULT(GetdSD2), Value(0.0), Value(0.0)},
    {"_strCommentC", TypeT::Text, RESULT(GetstrCommentC), Value(L""), Value(L"")},
    {"_strdTDate", TypeT::Double, RESULT(GetdtDate), Value(0.0), Value(0.0)},
    {"_ManualDistFlag", TypeT::Bool, RESULT(GetManualDistInputFlag), Value(false), std::nullopt},
};
#undef RESULT

/// A stored value of the key's type that is neither its missing value nor its default.
DbValueC Unusual(TypeT type) {
    switch (type) {
    case TypeT::Short:
        return DbValueC(static_cast<short>(7));
    case TypeT::Long:
        return DbValueC(7L);
    case TypeT::Double:
        // 7.25 has an exact binary form, so it can be compared for equality after being stored and
        // read.
        return DbValueC(7.25, DbValueC::QuantityT::Length);
    case TypeT::Text:
        return DbValueC(L"7");
    default:
        return DbValueC(true);
    }
}

MRV::RecordValueT UnusualRead(TypeT type, const MRV::RecordValueT& missing) {
    // Mirrors Unusual, as the getter should return it. Short and Long share a result because Got
    // widens both to long. A bool has only one other value, so the answer is the opposite of the
    // missing one.
    switch (type) {
    case TypeT::Short:
    case TypeT::Long:
        return 7L;
    case TypeT::Double:
        return 7.25;
    case TypeT::Text:
        return StringC(L"7");
    default:
        return !std::get<bool>(missing);
    }
}

template <class Accessor>
void CheckKeys(const std::vector<KeyCaseT<Accessor>>& keys) {
    for (const KeyCaseT<Accessor>& key : keys) {
        // Names the key in any failure, since all rows run through the same lines.
        SCOPED_TRACE(key.key);
        ODM::DbGenericResultC empty;
        Accessor accessor;
        // The accessor is bound to the record and does not copy it: the defaults it writes further
        // down are looked up in this same object.
        accessor.SetGenericResult(empty);
        EXPECT_EQ(key.get(accessor), key.missing) << "missing";

        accessor.InitDefaults();
        // A key that InitDefaults leaves out must still read as missing. This value alone cannot
        // show whether the key was written, so its presence is checked separately below.
        EXPECT_EQ(key.get(accessor), key.initial.value_or(key.missing)) << "default";
        DbValueC stored;
        EXPECT_EQ(empty.GetValue(key.key, stored), key.initial.has_value()) << "a new record holds it";

        // A value stored under the key's text, with a bool the other way round, reads back through the getter.
        ODM::DbGenericResultC written;
        const TypeT type = key.stored;
        // A bool is inverted here and not taken from Unusual: a fixed true would equal the missing
        // value of keys such as _bIncludeHz, and a getter that ignored the record would then pass.
        written.SetValue(key.key, type == TypeT::Bool ? DbValueC(!std::get<bool>(key.missing)) : Unusual(type));
        // The new record holds this one key, so what the getter returns cannot come from the
        // defaults written before.
        accessor.SetGenericResult(written);
        EXPECT_EQ(key.get(accessor), UnusualRead(type, key.missing)) << "stored";
    }
}

TEST(RecordsTest, EachSettingsKeyReadsItsMissingValueItsDefaultAndWhatIsStoredUnderItsText) { CheckKeys(SettingKeys); }

TEST(RecordsTest, EachResultKeyReadsItsMissingValueItsDefaultAndWhatIsStoredUnderItsText) { CheckKeys(ResultKeys); }

TEST(RecordsTest, SettersStoreUnderTheKeyTextWithTheKeysTypeAndTheSecondWriteStays) {
    ODM::DbGenericResultC record;
    DbMRVApplSettingAccessorC settings;
    settings.SetGenericResult(record);
    settings.SetOperator(L"Sato");
    settings.SetHzSets(3);
    settings.SetZKTVersion(MRV::ZKTVersionT::Version2);
    settings.SetSdHalfSetTol(0.005);
    settings.SetKakusaTol(4e-5);
    // A second write under the same key replaces the first; 5e-5 is what reads back below.
    settings.SetKakusaTol(5e-5);
    DbValueC value;
    ASSERT_TRUE(record.GetValue("_Operater", value));
    EXPECT_EQ(value.GetType(), TypeT::Text);
    EXPECT_EQ(value.GetString(), StringC(L"Sato"));
    ASSERT_TRUE(record.GetValue("_HzSets", value));
    EXPECT_EQ(value.GetType(), TypeT::Short);
    ASSERT_TRUE(record.GetValue("_ZktVersion", value));
    EXPECT_EQ(value.GetType(), TypeT::Long);
    EXPECT_EQ(value.GetLong(), 2);
    ASSERT_TRUE(record.GetValue("_SdHalfSetTol", value));
    EXPECT_EQ(value.GetDouble(), 0.005);
    // The observation-difference tolerance is kept under "_KakusaTol"; "_KansokuTol" is nobody's.
    EXPECT_EQ(settings.GetKakusaTol(), 5e-5);
    // Nothing was written under this getter's key, so it gives the missing value, and the lookup
    // in the record confirms that the key is absent.
    EXPECT_EQ(settings.GetKansokuTol(), 0.0);
    EXPECT_FALSE(record.GetValue("_KansokuTol", value));

    // A second kind of accessor is bound to the record already holding settings. Their keys
    // differ, so both can write to it.
    DbMRVMeasurementResultAccessorC result;
    result.SetGenericResult(record);
    result.SetdtDate(46000.25);
    EXPECT_TRUE(record.GetValue("_strdTDate", value));
    EXPECT_FALSE(record.GetValue("_dtDate", value));
    result.SetMeasStatus(MRV::MeasureStatusT::Remeasured);
    ASSERT_TRUE(record.GetValue("_MearsStatus", value));
    // Enumerations are not all stored alike: the status is a short, while the version above is a
    // long. Reading with the wrong width is what these type checks would show.
    EXPECT_EQ(value.GetType(), TypeT::Short);
    EXPECT_EQ(result.GetMeasStatus(), MRV::MeasureStatusT::Remeasured);
}

TEST(RecordsTest, ANewRecordTracesEachDefaultsSetterOnceInItsOrder) {
    ODM::DbGenericResultC record;
    // The trace starts before the accessor is made, so the comparison also shows that making an
    // unbound accessor and binding it write no line of their own.
    TraceLog trace;
    DbMRVApplSettingAccessorC settings;
    settings.SetGenericResult(record);
    settings.InitDefaults();
    // These fifteen setters match the fifteen rows of SettingKeys that have an initial value. A
    // default added to InitDefaults needs a row there and a step here, in calling order.
    const std::vector<std::string> settingsSteps = {
        "SetJobName",   "SetOperator", "SetZKTVersion",    "SetShotsNumber",   "SetStationComent",
        "SetStationID", "SetNextFsId", "SetStationHeight", "SetStationOffset", "SetMeasClass",
        "SetMeasMode",  "SetMeasType", "SetHzSets",        "SetVSets",         "SetSDSets"};
    std::vector<std::string> expected;
    expected.reserve(settingsSteps.size());
    for (const std::string& setter : settingsSteps) {
        expected.push_back("DbMRVApplSettingAccessorC::" + setter + "()\n");
    }
    EXPECT_EQ(trace.lines, expected);

    // The lines gathered so far are dropped so that the second comparison sees the result accessor
    // alone.
    trace.lines.clear();
    DbMRVMeasurementResultAccessorC result;
    result.SetGenericResult(record);
    result.InitDefaults();
    // The order is that of the calls, not of the table: _ReMeasureNum is near the top of
    // ResultKeys, yet its setter comes last.
    const std::vector<std::string> resultSteps = {
        "SetSetsNumber", "SetbBackSight", "SetMeasStatus",      "SetbBasicMatterB", "SetbBasicMatterC", "SetbIncludeHz",
        "SetbIncludeV",  "SetbIncludeSD", "SetstrOperatorName", "SetstrGroupC",     "SetbSD1",          "SetbSD2",
        "SetdSD1",       "SetdSD2",       "SetstrCommentC",     "SetstrGroupB",     "SetdtDate",        "SetRemeasNo"};
    expected.clear();
    for (const std::string& setter : resultSteps) {
        expected.push_back("DbMRVMeasurementResultAccessorC::" + setter + "()\n");
    }
    EXPECT_EQ(trace.lines, expected);
}

TEST(RecordsTest, AnAccessorMadeOnARecordTracesItselfAndOneMadeWithoutTracesNothing) {
    ODM::DbGenericResultC record;
    TraceLog trace;
    // Kept apart from the pair below, which gets the record in its constructor: that way of making
    // an accessor is the one that leaves a trace line.
    const DbMRVApplSettingAccessorC none;
    const DbMRVMeasurementResultAccessorC alsoNone;
    EXPECT_TRUE(trace.lines.empty());
    const DbMRVApplSettingAccessorC settings(&record);
    const DbMRVMeasurementResultAccessorC result(&record);
    EXPECT_EQ(trace.lines,
              (std::vector<std::string>{"DbMRVApplSettingAccessorC::DbMRVApplSettingAccessorC()\n",
                                        "DbMRVMeasurementResultAccessorC::DbMRVMeasurementResultAccessorC()\n"}));
    EXPECT_STREQ(settings.GetAccessorName(), "QVRMRVApplSettings");
    EXPECT_STREQ(result.GetAccessorName(), "QVRMRVMeasResult");
}

TEST(RecordsTest, GroupCHoldsWeatherWindTemperaturePressureAndPpm) {
    // The enumerations are written as their numbers, here 1 and 2, and the measured values with
    // one decimal, separated by commas without spaces. Whole values keep their decimal, so 12.0
    // does not become 12.
    EXPECT_EQ(DbMRVMeasurementResultAccessorC::GroupCText(MRV::WeatherT::Fine, MRV::WindT::Light, 12.0, 900.0, 0.0),
              StringC(L"1,2,12.0,900.0,0.0"));
}

} // namespace
