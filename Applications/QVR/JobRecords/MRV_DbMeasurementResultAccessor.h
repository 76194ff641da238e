#pragma once

#include "MRV_RecordKeys.h"
#include "MRV_Types.h"

#include <span>

namespace MRV {

/// What one stored observation was: the "QVRMRVMeasResult" record on its measurement. Distances are metres, the date a
/// host date.
///
/// A view for the length of one call, like DbMRVApplSettingAccessorC: every setter traces its own name, then writes; a
/// getter of a missing key returns the key's missing value, which for "_bSD1" and "_bSD2" (true) is not the default of
/// a new record (false).
class DbMRVMeasurementResultAccessorC : public ODM::DbGenericResultAccessorC {
public:
    /// Traces its own name when it is given a record.
    DbMRVMeasurementResultAccessorC() : DbMRVMeasurementResultAccessorC(nullptr) {}
    explicit DbMRVMeasurementResultAccessorC(ODM::DbGenericResultC* record);
    DbMRVMeasurementResultAccessorC(const DbMRVMeasurementResultAccessorC&) = default;
    DbMRVMeasurementResultAccessorC& operator=(const DbMRVMeasurementResultAccessorC&) = default;
    ~DbMRVMeasurementResultAccessorC() override;

    const char* GetAccessorName() const override;
    /// Writes the 18 defaults of a new record, each through its setter. The target, half-set and RL-set numbers and
    /// the typed-distance flag stay unset.
    void InitDefaults() override;

    /// Every key of the record, in the order of the accessor pairs below.
    static std::span<const RecordKeyT> GetKeys();

    /// The target within the station: BackSightNo, then the others in the order they were stored.
    short GetForsightNo() const { return Get<short>(Key::ForsightNo); }
    void SetForsightNo(short number) { Set(Key::ForsightNo, number); }
    /// From SetNumber::First; SetNumber::HalfSet and SetNumber::RLSet mark the runs.
    int GetSetsNumber() const { return Get<int>(Key::SetsNumber); }
    void SetSetsNumber(int number) { Set(Key::SetsNumber, number); }
    short GetRemeasNo() const { return Get<short>(Key::RemeasNo); }
    void SetRemeasNo(short number) { Set(Key::RemeasNo, number); }
    short GetHalfSetNo() const { return Get<short>(Key::HalfSetNo); }
    void SetHalfSetNo(short number) { Set(Key::HalfSetNo, number); }
    short GetRLSetNo() const { return Get<short>(Key::RLSetNo); }
    void SetRLSetNo(short number) { Set(Key::RLSetNo, number); }
    /// Read only on the back sight's record: whether its distance counts.
    bool GetbBackSight() const { return Get<bool>(Key::bBackSight); }
    void SetbBackSight(bool use) { Set(Key::bBackSight, use); }
    /// Remeasured replaces the earlier readings of its target, set and face, as far as the include flags say.
    MeasureStatusT GetMeasStatus() const { return Get<MeasureStatusT>(Key::MeasStatus); }
    void SetMeasStatus(MeasureStatusT status) { Set(Key::MeasStatus, status); }
    /// The record carries the operator and date in group B.
    bool GetbBasicMatterB() const { return Get<bool>(Key::bBasicMatterB); }
    void SetbBasicMatterB(bool carries) { Set(Key::bBasicMatterB, carries); }
    /// The atmosphere of group C was changed just before the record.
    bool GetbBasicMatterC() const { return Get<bool>(Key::bBasicMatterC); }
    void SetbBasicMatterC(bool carries) { Set(Key::bBasicMatterC, carries); }
    bool GetbIncludeHz() const { return Get<bool>(Key::bIncludeHz); }
    void SetbIncludeHz(bool include) { Set(Key::bIncludeHz, include); }
    bool GetbIncludeV() const { return Get<bool>(Key::bIncludeV); }
    void SetbIncludeV(bool include) { Set(Key::bIncludeV, include); }
    bool GetbIncludeSD() const { return Get<bool>(Key::bIncludeSD); }
    void SetbIncludeSD(bool include) { Set(Key::bIncludeSD, include); }
    StringC GetstrOperatorName() const { return Get<StringC>(Key::strOperatorName); }
    void SetstrOperatorName(StringC name) { Set(Key::strOperatorName, std::move(name)); }
    /// "weather,wind,temperature,pressure,ppm", see GroupCText.
    StringC GetstrGroupC() const { return Get<StringC>(Key::strGroupC); }
    void SetstrGroupC(StringC group) { Set(Key::strGroupC, std::move(group)); }
    /// "operator,date".
    StringC GetstrGroupB() const { return Get<StringC>(Key::strGroupB); }
    void SetstrGroupB(StringC group) { Set(Key::strGroupB, std::move(group)); }
    /// Whether GetdSD1 holds the first of the two shots, or the typed distance.
    bool GetbSD1() const { return Get<bool>(Key::bSD1); }
    void SetbSD1(bool kept) { Set(Key::bSD1, kept); }
    bool GetbSD2() const { return Get<bool>(Key::bSD2); }
    void SetbSD2(bool kept) { Set(Key::bSD2, kept); }
    double GetdSD1() const { return Get<double>(Key::dSD1); }
    void SetdSD1(double distance) { Set(Key::dSD1, distance); }
    double GetdSD2() const { return Get<double>(Key::dSD2); }
    void SetdSD2(double distance) { Set(Key::dSD2, distance); }
    /// The point code.
    StringC GetstrCommentC() const { return Get<StringC>(Key::strCommentC); }
    void SetstrCommentC(StringC comment) { Set(Key::strCommentC, std::move(comment)); }
    double GetdtDate() const { return Get<double>(Key::dtDate); }
    void SetdtDate(double date) { Set(Key::dtDate, date); }
    /// The distance was typed in: GetdSD1 is the slope distance.
    bool GetManualDistInputFlag() const { return Get<bool>(Key::ManualDistInputFlag); }
    void SetManualDistInputFlag(bool typed) { Set(Key::ManualDistInputFlag, typed); }

    /// The group C text of an atmosphere: °C, hPa and the correction in ppm, each with one decimal.
    static StringC GroupCText(WeatherT weather, WindT wind, double temperature, double pressure, double ppm);

private:
    enum Key : int {
        ForsightNo,
        SetsNumber,
        RemeasNo,
        HalfSetNo,
        RLSetNo,
        bBackSight,
        MeasStatus,
        bBasicMatterB,
        bBasicMatterC,
        bIncludeHz,
        bIncludeV,
        bIncludeSD,
        strOperatorName,
        strGroupC,
        strGroupB,
        bSD1,
        bSD2,
        dSD1,
        dSD2,
        strCommentC,
        dtDate,
        ManualDistInputFlag,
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
    static const char* const c_szKEY_Forsight_No;
    static const char* const c_szKEY_nSetNumber;
    static const char* const c_szKEY_ReMeasure_Number;
    static const char* const c_szKEY_HalfSet_No;
    static const char* const c_szKEY_RLSet_No;
    static const char* const c_szKEY_bBackSight;
    static const char* const c_szKEY_MeasStatus;
    static const char* const c_szKEY_bBasicMatterB;
    static const char* const c_szKEY_bBasicMatterC;
    static const char* const c_szKEY_bIncludeHz;
    static const char* const c_szKEY_bIncludeV;
    static const char* const c_szKEY_bIncludeSD;
    static const char* const c_szKEY_strOperatorName;
    static const char* const c_szKEY_strGroupC;
    static const char* const c_szKEY_strGroupB;
    static const char* const c_szKEY_bSD1;
    static const char* const c_szKEY_bSD2;
    static const char* const c_szKEY_dSD1;
    static const char* const c_szKEY_dSD2;
    static const char* const c_szKEY_strCommentC;
    static const char* const c_szKEY_DT_TIME;
    /// No record holds it: the date is kept under c_szKEY_DT_TIME.
    static const char* const c_szKEY_dtDate;
    static const char* const c_szKEY_Manual_Dist_Flag;
};

} // namespace MRV
