/*
 * Describes a station set-up record as one table with a row per setting, so that the typed getters
 * and setters need no code of their own. A getter or setter picks its row by using its Key
 * enumerator as an index into GetKeys(), then hands the row to Records::Read or Records::Write.
 * InitDefaults passes the whole table to Records::WriteDefaults. To add a setting, add a key text,
 * an enumerator before Count and a row at the same position.
 */
#include "MRV_DbApplSettingAccessor.h"

namespace MRV {

// Goes with the row into each Records::Write and into Records::WriteDefaults. It is not the
// record's name, which GetAccessorName returns.
const char* const DbMRVApplSettingAccessorC::c_szCLASS = "DbMRVApplSettingAccessorC";

// The texts are the stored format: the export and earlier stations of the same job read them back, odd spellings and
// all.
const char* const DbMRVApplSettingAccessorC::c_szKEY_STATIONNUMBER = "_StationNumber";
// A separate setting from "_KakusaTol" below; the two keys differ only by the V.
const char* const DbMRVApplSettingAccessorC::c_szKEY_VKAKUSATOL = "_VKakusaTol";
const char* const DbMRVApplSettingAccessorC::c_szKEY_JOBNAME = "_JobName";
const char* const DbMRVApplSettingAccessorC::c_szKEY_OPERATOR = "_Operater";
const char* const DbMRVApplSettingAccessorC::c_szKEY_ZKTVERSION = "_ZktVersion";
const char* const DbMRVApplSettingAccessorC::c_szKEY_STATIONCOMMENT = "_StationComment";
const char* const DbMRVApplSettingAccessorC::c_szKEY_STATIONID = "_StationId";
const char* const DbMRVApplSettingAccessorC::c_szKEY_BACKSIGHTPTNAME = "_BackSightName";
const char* const DbMRVApplSettingAccessorC::c_szKEY_FORSIGHTPTNAME = "_ForsightPtName";
const char* const DbMRVApplSettingAccessorC::c_szKEY_NEXTFSID = "_NextFsId";
const char* const DbMRVApplSettingAccessorC::c_szKEY_BACKSIGHTHEIGHT = "_BSHeight";
const char* const DbMRVApplSettingAccessorC::c_szKEY_FORSIGHTHEIGHT = "_ForsightHeight";
// Read and written through GetStationHeight and SetStationHeight, although neither the constant
// nor the text says so.
const char* const DbMRVApplSettingAccessorC::c_szKEY_DHI = "_dHi";
const char* const DbMRVApplSettingAccessorC::c_szKEY_BSTATIONOFFSET = "_bStationOffset";
const char* const DbMRVApplSettingAccessorC::c_szKEY_MEASCLASS = "_MeasClass";
const char* const DbMRVApplSettingAccessorC::c_szKEY_MEASMODE = "_MeasMode";
const char* const DbMRVApplSettingAccessorC::c_szKEY_MEASTYPE = "_MeasType";
const char* const DbMRVApplSettingAccessorC::c_szKEY_HZSETS = "_HzSets";
// A count, stored as a Short; the similar "_ForsightPtName" above holds a text.
const char* const DbMRVApplSettingAccessorC::c_szKEY_FORSIGHTPTNUM = "_ForsightPtNum";
const char* const DbMRVApplSettingAccessorC::c_szKEY_VSETS = "_VSets";
const char* const DbMRVApplSettingAccessorC::c_szKEY_SDSETS = "_SDSets";
const char* const DbMRVApplSettingAccessorC::c_szKEY_BAIKAKUTOL = "_dBaikakuTol";
const char* const DbMRVApplSettingAccessorC::c_szKEY_KANSOKUTOL = "_KansokuTol";
const char* const DbMRVApplSettingAccessorC::c_szKEY_KAKUSATOL = "_KakusaTol";
const char* const DbMRVApplSettingAccessorC::c_szKEY_SDHALFSETTOL = "_SdHalfSetTol";
const char* const DbMRVApplSettingAccessorC::c_szKEY_SDSETTOL = "_SdSetTol";
const char* const DbMRVApplSettingAccessorC::c_szKEY_START_TIME = "_StartTime";
const char* const DbMRVApplSettingAccessorC::c_szKEY_END_TIME = "_EndTime";
const char* const DbMRVApplSettingAccessorC::c_szKEY_SHOT_NUM = "_ShotsNumber";

DbMRVApplSettingAccessorC::DbMRVApplSettingAccessorC(ODM::DbGenericResultC* record)
    : ODM::DbGenericResultAccessorC(record) {
    // The default constructor delegates here with a null record, so a view that gets its record
    // later through SetGenericResult leaves no trace line.
    if (GetGenericResult() != nullptr) {
        Trace("DbMRVApplSettingAccessorC::DbMRVApplSettingAccessorC()\n");
    }
}

DbMRVApplSettingAccessorC::~DbMRVApplSettingAccessorC() = default;

const char* DbMRVApplSettingAccessorC::GetAccessorName() const { return "QVRMRVApplSettings"; }

// Just the rows with a default step take part. The other 14, such as the station number, the sight
// heights and the times, get nothing here, so until they are set their getters return the missing
// value.
void DbMRVApplSettingAccessorC::InitDefaults() { Records::WriteDefaults(*this, c_szCLASS, GetKeys()); }

// The half-set distance tolerance is kept as an angle, the set distance tolerance as a length: the stored records
// have it so.
std::span<const RecordKeyT> DbMRVApplSettingAccessorC::GetKeys() {
    using S = StoredT;
    const StringC none;
    // Row order must equal the order of the Key enumerators, while the default steps run
    // separately: SetShotsNumber is the last row but has step 4, between the version (3) and the
    // station comment (5). Missing value and default may differ: without "_HzSets" GetHzSets
    // returns 0, whereas a newly initialised record gives 2. Integer values are written as long
    // even where the row is stored as Short.
    static const RecordKeyT keys[] = {
        // setter, key, stored as, missing, default step, default
        {"SetStationNumber", c_szKEY_STATIONNUMBER, S::Short, 0L},
        {"SetVKakusaTol", c_szKEY_VKAKUSATOL, S::Angle, 0.0},
        {"SetJobName", c_szKEY_JOBNAME, S::Text, none, 1, none},
        {"SetOperator", c_szKEY_OPERATOR, S::Text, none, 2, none},
        {"SetZKTVersion", c_szKEY_ZKTVERSION, S::Long, 1L, 3, 1L},
        {"SetStationComent", c_szKEY_STATIONCOMMENT, S::Text, none, 5, none},
        {"SetStationID", c_szKEY_STATIONID, S::Text, none, 6, none},
        {"SetBackSightName", c_szKEY_BACKSIGHTPTNAME, S::Text, none},
        {"SetForSightName", c_szKEY_FORSIGHTPTNAME, S::Text, none},
        {"SetNextFsId", c_szKEY_NEXTFSID, S::Text, none, 7, none},
        {"SetBackSightHeight", c_szKEY_BACKSIGHTHEIGHT, S::Length, 0.0},
        {"SetForSightHeight", c_szKEY_FORSIGHTHEIGHT, S::Length, 0.0},
        {"SetStationHeight", c_szKEY_DHI, S::Length, 0.0, 8, 0.0},
        {"SetStationOffset", c_szKEY_BSTATIONOFFSET, S::Bool, false, 9, false},
        {"SetMeasClass", c_szKEY_MEASCLASS, S::Long, 1L, 10, 1L},
        {"SetMeasMode", c_szKEY_MEASMODE, S::Long, 1L, 11, 1L},
        {"SetMeasType", c_szKEY_MEASTYPE, S::Long, 1L, 12, 1L},
        {"SetHzSets", c_szKEY_HZSETS, S::Short, 0L, 13, 2L},
        {"SetForsightPtNum", c_szKEY_FORSIGHTPTNUM, S::Short, 0L},
        {"SetVSets", c_szKEY_VSETS, S::Short, 0L, 14, 1L},
        {"SetSDSets", c_szKEY_SDSETS, S::Short, 0L, 15, 2L},
        {"SetBaikakuTol", c_szKEY_BAIKAKUTOL, S::Angle, 0.0},
        {"SetKansokuTol", c_szKEY_KANSOKUTOL, S::Angle, 0.0},
        {"SetKakusaTol", c_szKEY_KAKUSATOL, S::Angle, 0.0},
        {"SetSdHalfSetTol", c_szKEY_SDHALFSETTOL, S::Angle, 0.0},
        {"SetSdSetTol", c_szKEY_SDSETTOL, S::Length, 0.0},
        {"SetStartTime", c_szKEY_START_TIME, S::Date, 0.0},
        {"SetEndTime", c_szKEY_END_TIME, S::Date, 0.0},
        {"SetShotsNumber", c_szKEY_SHOT_NUM, S::Short, 0L, 4, 2L},
    };
    // Catches a row or enumerator added without its partner, but not two rows swapped: that still
    // compiles, and both settings would then be read and written under each other's key.
    static_assert(std::size(keys) == Key::Count);
    // The span stays valid after the return because the table is static; it is built once, on the
    // first call.
    return keys;
}

} // namespace MRV
