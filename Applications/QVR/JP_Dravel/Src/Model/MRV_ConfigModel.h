#pragma once

#include "HFX_Config.h"
#include "HFX_Jobs.h"
#include "MRV_Types.h"
#include "OBS_Observer.h"
#include "RMZ_Measurement.h"

#include <array>

namespace MRV {

/// A count of sets that some class has. Any other comes from a damaged archive or record and is passed over: the
/// set lists are built from it.
inline constexpr bool IsSetCount(int sets) { return sets >= 0 && sets <= MaxSets; }

/// The observer's settings, kept in the application's archive between runs. Angles are radians, heights and
/// distances metres, temperatures °C, pressures hPa.
///
/// Made with `new` and held by the model handlers that it is attached to; the archive controller restores it when the
/// application starts and stores it when the application ends.
class ConfigModelC : public HFX::AppConfigModelC {
public:
    /// No class has more user classes.
    static constexpr int UserClassCount = 10;
    /// Notified, with parameter 0, before another display mask is kept.
    static constexpr int DisplayMaskChanged = 5000;

    /// Asks the instrument whether it is motorised.
    ConfigModelC();
    ~ConfigModelC() override;

    /// Tells the subject first, when the mask is another.
    void SetDisplayMask(const StringC& mask) override;
    void SetFullFileName(StringC name) { FullFileName = std::move(name); }
    StringC GetFullFileName() const { return FullFileName; }
    /// Pages listen here to hear of configuration changes.
    OBS::SubjectC* GetSubject() { return &Subject; }

    /// Made and destroyed with the configuration; nothing else uses it.
    RMZ::MeasProgramC MeasProgram;
    StringC strJobName;
    StringC strOperator;
    ZKTVersionT ZKTVersion = ZKTVersionT::Version2;
    /// Kept in the archive only.
    int Option = 3;
    StringC strStationID;
    StringC strStationComment;
    /// The instrument height.
    double dHi = 0.0;
    bool StationOffset = false;
    MeasureClassT MeasClass = MeasureClassT::Class1;
    MeasureModeT MeasMode = MeasureModeT::HzVDistance;
    MeasureTypeT MeasType = MeasureTypeT::Automatic;
    /// The instrument turns by itself; without it only MeasureTypeT::Manual is offered.
    bool InstrumentFlag = false;
    int nHzSets = 2;
    int nVSets = 1;
    /// Also the number of distance shots per pointing.
    int nSDSets = 2;
    /// Double angle.
    double dBaikakuTol = 0.0;
    /// Observation difference; kept in the settings record under "_KakusaTol".
    double dKansokuTol = 0.0;
    double dVKakusaTol = 0.0;
    /// Between the two shots of a half set.
    double dSDHalfSetTol = 0.0;
    /// Between sets.
    double dSDSetTol = 0.0;

    // The user classes: slot i is element i of every array.
    std::array<int, UserClassCount> UserClass{};
    std::array<int, UserClassCount> UserMode{};
    std::array<int, UserClassCount> UserType{};
    std::array<int, UserClassCount> UserHzSets{};
    std::array<int, UserClassCount> UserVSets{};
    std::array<int, UserClassCount> UserSDSets{};
    std::array<double, UserClassCount> UserBaikakuTol{};
    std::array<double, UserClassCount> UserKansokuTol{};
    std::array<double, UserClassCount> UserVKakusaTol{};
    std::array<double, UserClassCount> UserSDHalfSetTol{};
    std::array<double, UserClassCount> UserSDSetTol{};
    std::array<StringC, UserClassCount> UserName{};
    std::array<StringC, UserClassCount> UserComment{};
    std::array<bool, UserClassCount> UserUsed{};
    /// The slot being edited, 0 to 9.
    short CurUserClass = 0;

    double Temperature = 25.0;
    double Pressure = 1020.0;
    WeatherT Weather = WeatherT::Fine;
    WindT Wind = WindT::Calm;
    /// The job that the measured-data view reads.
    StringC SelectedJobName = L"default";
    // Nothing reads these.
    int SpareInt = 1;
    StringC FileName;
    StringC SpareText = L"01";
    /// A copy of strStationID when a station is set up.
    StringC strNewStationID;
    StringC strLastStationID;
    bool ResultFlag = false;
    bool MapOption1 = true;
    bool MapOption2 = true;
    // Nothing reads these.
    bool SpareFlag = true;
    short SpareShort = 1;
    /// strStationID and dHi as they were before the station page could change them.
    StringC strSavedStationID;
    StringC strProposedStationID;
    double dSavedHi = 0.0;
    double dProposedHi = 0.0;
    /// Nothing reads it.
    double SpareDouble = 0.0;
    /// The number of the station being set up.
    int StationNumber = 0;

    // The steps of the begin panel.
    bool StepLastSettings = false;
    bool StepClass = false;
    bool StepTolerance = false;
    bool StepAtmosphere = false;
    bool StepStation = false;
    /// The station stands on a control point, and the fore sights get coordinates.
    bool CoordMode = false;
    bool StepSpare = false;

    /// The job that the measured-data view reads, and its device.
    ODM::DbDatabaseInfoC DatabaseInfo;
    HFX::AppSystemInfoC::eDevicesT Device = HFX::AppSystemInfoC::eDevicesT::Internal;

private:
    StringC FullFileName;
    OBS::SubjectC Subject{1};
};

} // namespace MRV
