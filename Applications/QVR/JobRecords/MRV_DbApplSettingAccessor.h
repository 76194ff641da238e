#pragma once

#include "MRV_RecordKeys.h"
#include "MRV_Types.h"

#include <span>

namespace MRV {

/// The settings of one station set-up: the "QVRMRVApplSettings" record on the station's application. Angles are
/// radians, heights metres, times host dates.
///
/// A view for the length of one call: attach it with SetGenericResult, inside a transaction, and let it go. Every
/// setter first traces its own name, then writes; a getter of a key that the record lacks returns the key's missing
/// value, which for the set counts and the shots number (0) is not the default of a new record.
class DbMRVApplSettingAccessorC : public ODM::DbGenericResultAccessorC {
public:
    /// Traces its own name when it is given a record.
    DbMRVApplSettingAccessorC() : DbMRVApplSettingAccessorC(nullptr) {}
    explicit DbMRVApplSettingAccessorC(ODM::DbGenericResultC* record);
    DbMRVApplSettingAccessorC(const DbMRVApplSettingAccessorC&) = default;
    DbMRVApplSettingAccessorC& operator=(const DbMRVApplSettingAccessorC&) = default;
    ~DbMRVApplSettingAccessorC() override;

    const char* GetAccessorName() const override;
    /// Writes the 15 defaults of a new record, each through its setter.
    void InitDefaults() override;

    /// Every key of the record, in the order of the accessor pairs below.
    static std::span<const RecordKeyT> GetKeys();

    /// Running number of the station in the job; the highest is the last station.
    short GetStationNumber() const { return Get<short>(Key::StationNumber); }
    void SetStationNumber(short number) { Set(Key::StationNumber, number); }
    double GetVKakusaTol() const { return Get<double>(Key::VKakusaTol); }
    void SetVKakusaTol(double tolerance) { Set(Key::VKakusaTol, tolerance); }
    StringC GetJobName() const { return Get<StringC>(Key::JobName); }
    void SetJobName(StringC name) { Set(Key::JobName, std::move(name)); }
    StringC GetOperator() const { return Get<StringC>(Key::Operator); }
    void SetOperator(StringC name) { Set(Key::Operator, std::move(name)); }
    ZKTVersionT GetZKTVersion() const { return Get<ZKTVersionT>(Key::ZKTVersion); }
    void SetZKTVersion(ZKTVersionT version) { Set(Key::ZKTVersion, version); }
    StringC GetStationComent() const { return Get<StringC>(Key::StationComent); }
    void SetStationComent(StringC comment) { Set(Key::StationComent, std::move(comment)); }
    StringC GetStationID() const { return Get<StringC>(Key::StationID); }
    void SetStationID(StringC id) { Set(Key::StationID, std::move(id)); }
    /// Of the instrument's orientation when the record was written.
    StringC GetBackSightName() const { return Get<StringC>(Key::BackSightName); }
    void SetBackSightName(StringC name) { Set(Key::BackSightName, std::move(name)); }
    StringC GetForSightName() const { return Get<StringC>(Key::ForSightName); }
    void SetForSightName(StringC name) { Set(Key::ForSightName, std::move(name)); }
    StringC GetNextFsId() const { return Get<StringC>(Key::NextFsId); }
    void SetNextFsId(StringC id) { Set(Key::NextFsId, std::move(id)); }
    double GetBackSightHeight() const { return Get<double>(Key::BackSightHeight); }
    void SetBackSightHeight(double height) { Set(Key::BackSightHeight, height); }
    double GetForSightHeight() const { return Get<double>(Key::ForSightHeight); }
    void SetForSightHeight(double height) { Set(Key::ForSightHeight, height); }
    /// The instrument height.
    double GetStationHeight() const { return Get<double>(Key::StationHeight); }
    void SetStationHeight(double height) { Set(Key::StationHeight, height); }
    bool GetStationOffset() const { return Get<bool>(Key::StationOffset); }
    void SetStationOffset(bool offset) { Set(Key::StationOffset, offset); }
    MeasureClassT GetMeasClass() const { return Get<MeasureClassT>(Key::MeasClass); }
    void SetMeasClass(MeasureClassT measureClass) { Set(Key::MeasClass, measureClass); }
    MeasureModeT GetMeasMode() const { return Get<MeasureModeT>(Key::MeasMode); }
    void SetMeasMode(MeasureModeT mode) { Set(Key::MeasMode, mode); }
    MeasureTypeT GetMeasType() const { return Get<MeasureTypeT>(Key::MeasType); }
    void SetMeasType(MeasureTypeT type) { Set(Key::MeasType, type); }
    /// Kept in 16 bits.
    int GetHzSets() const { return Get<short>(Key::HzSets); }
    void SetHzSets(int sets) { Set(Key::HzSets, sets); }
    /// Targets observed at the station, the back sight included.
    short GetForsightPtNum() const { return Get<short>(Key::ForsightPtNum); }
    void SetForsightPtNum(short count) { Set(Key::ForsightPtNum, count); }
    int GetVSets() const { return Get<short>(Key::VSets); }
    void SetVSets(int sets) { Set(Key::VSets, sets); }
    int GetSDSets() const { return Get<short>(Key::SDSets); }
    void SetSDSets(int sets) { Set(Key::SDSets, sets); }
    double GetBaikakuTol() const { return Get<double>(Key::BaikakuTol); }
    void SetBaikakuTol(double tolerance) { Set(Key::BaikakuTol, tolerance); }
    /// Nobody writes it: the observation-difference tolerance is kept under "_KakusaTol".
    double GetKansokuTol() const { return Get<double>(Key::KansokuTol); }
    void SetKansokuTol(double tolerance) { Set(Key::KansokuTol, tolerance); }
    /// The observation-difference tolerance.
    double GetKakusaTol() const { return Get<double>(Key::KakusaTol); }
    void SetKakusaTol(double tolerance) { Set(Key::KakusaTol, tolerance); }
    /// Metres, between the two shots of a half set.
    double GetSdHalfSetTol() const { return Get<double>(Key::SdHalfSetTol); }
    void SetSdHalfSetTol(double tolerance) { Set(Key::SdHalfSetTol, tolerance); }
    /// Metres, between sets.
    double GetSdSetTol() const { return Get<double>(Key::SdSetTol); }
    void SetSdSetTol(double tolerance) { Set(Key::SdSetTol, tolerance); }
    double GetStartTime() const { return Get<double>(Key::StartTime); }
    void SetStartTime(double date) { Set(Key::StartTime, date); }
    double GetEndTime() const { return Get<double>(Key::EndTime); }
    void SetEndTime(double date) { Set(Key::EndTime, date); }
    /// The distance sets configured when the record was written.
    short GetShotsNumber() const { return Get<short>(Key::ShotsNumber); }
    void SetShotsNumber(short count) { Set(Key::ShotsNumber, count); }

private:
    enum Key : int {
        StationNumber,
        VKakusaTol,
        JobName,
        Operator,
        ZKTVersion,
        StationComent,
        StationID,
        BackSightName,
        ForSightName,
        NextFsId,
        BackSightHeight,
        ForSightHeight,
        StationHeight,
        StationOffset,
        MeasClass,
        MeasMode,
        MeasType,
        HzSets,
        ForsightPtNum,
        VSets,
        SDSets,
        BaikakuTol,
        KansokuTol,
        KakusaTol,
        SdHalfSetTol,
        SdSetTol,
        StartTime,
        EndTime,
        ShotsNumber,
        Count
    };

    template <class T>
    T Get(Key key) const {
        return Records::As<T>(Records::Read(*this, GetKeys()[key]));
    }
    template <class T>
    void Set(Key key, T value) {
        Records::Write(*this, c_szCLASS, GetKeys()[key], Records::From(std::move(value)));
    }

    static const char* const c_szCLASS;
    static const char* const c_szKEY_STATIONNUMBER;
    static const char* const c_szKEY_VKAKUSATOL;
    static const char* const c_szKEY_JOBNAME;
    static const char* const c_szKEY_OPERATOR;
    static const char* const c_szKEY_ZKTVERSION;
    static const char* const c_szKEY_STATIONCOMMENT;
    static const char* const c_szKEY_STATIONID;
    static const char* const c_szKEY_BACKSIGHTPTNAME;
    static const char* const c_szKEY_FORSIGHTPTNAME;
    static const char* const c_szKEY_NEXTFSID;
    static const char* const c_szKEY_BACKSIGHTHEIGHT;
    static const char* const c_szKEY_FORSIGHTHEIGHT;
    static const char* const c_szKEY_DHI;
    static const char* const c_szKEY_BSTATIONOFFSET;
    static const char* const c_szKEY_MEASCLASS;
    static const char* const c_szKEY_MEASMODE;
    static const char* const c_szKEY_MEASTYPE;
    static const char* const c_szKEY_HZSETS;
    static const char* const c_szKEY_FORSIGHTPTNUM;
    static const char* const c_szKEY_VSETS;
    static const char* const c_szKEY_SDSETS;
    static const char* const c_szKEY_BAIKAKUTOL;
    static const char* const c_szKEY_KANSOKUTOL;
    static const char* const c_szKEY_KAKUSATOL;
    static const char* const c_szKEY_SDHALFSETTOL;
    static const char* const c_szKEY_SDSETTOL;
    static const char* const c_szKEY_START_TIME;
    static const char* const c_szKEY_END_TIME;
    static const char* const c_szKEY_SHOT_NUM;
};

} // namespace MRV
