#pragma once

#include "GEO_Angles.h"
#include "MRV_ConfigModel.h"
#include "MRV_JobRecords.h"
#include "MRV_Types.h"
#include "OBS_Observer.h"
#include "RMZ_SurveyModel.h"

#include <span>
#include <vector>

// The observation model of a station: what is known of the job, and the state of the observation in progress.
// Angles are radians, distances and heights metres, dates host dates. Every call comes on the host's one thread.

namespace MRV {

using FaceKindT = SDI::QVRMeasDataC::FaceKindT;

// A station's orientation, and each set's back-sight direction, is the direction that the circle reads in face I,
// whichever face the telescope was in when it was set or read: face II reads half a circle round.

/// The face that a reading was taken in, told by its zenith angle.
FaceKindT FaceOfZenith(double v);
/// The face-I direction of a reading taken in either face.
double FaceIDirection(double hz, double v);
/// The face-I zenith angle of a reading taken in either face.
double FaceIZenith(double v);
/// What the circle reads in `face` where it reads `direction` in face I.
double CircleReadingIn(FaceKindT face, double direction);

/// A station of the job, as its settings record has it.
struct StaInfo {
    StringC StationID;
    short nHzSets = 0;
    short nVSets = 0;
    short nSDSets = 0;
    /// Targets stored at the station, the back sight included.
    int ForsightPtNum = 0;
    double StationHeight = 0.0;
    MeasureClassT MeasClass = MeasureClassT::Class1;
    MeasureModeT MeasMode = MeasureModeT::HzVDistance;
    /// As GUI::DateFormatT::ShortTime shows them.
    StringC StartTime = L"--:--";
    StringC EndTime = L"--:--";
};

/// A target of the observation in progress.
struct PointInfo {
    StringC Id;
    StringC Comment;
    /// Target height.
    double Hr = 0.0;
    /// Where the target was found when it was first observed; the later rounds turn there.
    double HzOrigin = 0.0;
    double VOrigin = 0.0;
    StringC ReflectorName;
    SDI::QVRMeasDataC::ZLTModeEnumT Zlt = SDI::QVRMeasDataC::ZLTModeEnumT::Off;
    /// The measured distances are kept only while it is set, or while a distance is typed.
    bool SDInvalid = true;
    bool ManualInputFlag = false;
    double InputDist = 0.0;
};

/// Which readings of a set take part.
struct SetInfo {
    bool HzInclude = false;
    bool VInclude = false;
    bool SDInclude = false;
};

/// One stored observation, as the views show it.
struct MeasDataInfo {
    StringC PointId;
    /// From SetNumber::First; SetNumber::HalfSet and SetNumber::RLSet for the runs.
    int SetNumber = SetNumber::First;
    /// NotObserved for a reading that the row doesn't carry.
    double Hz = 0.0;
    double V = 0.0;
    /// 0 when no distance was kept.
    double SD = 0.0;
    /// The first of two shots, or the typed distance.
    double SD1 = 0.0;
    /// 1 face I, 2 face II.
    short Face = 1;
    double Hr = 0.0;
    /// Empty without a reflector.
    StringC ReflectorName;
    /// BackSightNo, then the others in storing order.
    short ForsightNo = 0;

    /// Far outside any angle in radians.
    static constexpr double NotObserved = 1000.0;
};

/// A detail point of a radial-shot station, with its plane coordinates.
struct DravelPointInfo {
    StringC Id;
    double X = 0.0;
    double Y = 0.0;
};

/// A point of the job with known coordinates. X is north, Y east.
struct CtrlPointInfo {
    enum RoleT : short { None = 0, Station = 1, BackSight = 2 };

    StringC Id;
    double X = 0.0;
    double Y = 0.0;
    double H = 0.0;
    short Role = None;
};

/// A station set-up as the job analysis finds it, with its rows in the analysis's list.
struct StaBlockInfo {
    /// Counts of a class-9 station: one reading on one face.
    static constexpr short OneReading = 9;
    static constexpr int ResultCount = 9;

    /// Kept false; nothing reads it.
    bool Flag = false;
    StringC StationID;
    double StationHeight = 0.0;
    /// The back sight's row.
    short FirstRow = 0;
    short FirstFsRow = 0;
    /// Kept 0; nothing reads it.
    short Spare = 0;
    /// The back sight included.
    short RowCount = 0;
    /// 0 when the station doesn't observe them, OneReading for class 9.
    short nHzSets = 0;
    short nVSets = 0;
    /// Kept false and 0; nothing reads them.
    bool Mark1 = false;
    bool Mark2 = false;
    double Results[ResultCount] = {};
};

/// A target of a station set-up as the job analysis finds it: readings by set and face, then what they reduce to.
struct FsRowInfo {
    static constexpr int FaceI = 0;
    static constexpr int FaceII = 1;

    StringC PointId;
    double Hr = 0.0;
    /// Whole seconds, by set and face; none where nothing was observed.
    std::optional<double> HzRead[MaxSets][2];
    std::optional<double> VRead[MaxSets][2];
    /// The distances of each set and face, whole millimetres: a re-measurement replaces them, a repeat adds to them.
    std::vector<double> SDRead[MaxSets][2];
    /// Of all the distances above.
    double SDSum = 0.0;
    unsigned short SDCount = 0;
    /// None until the reduction finds them: a point without a direction or a zenith angle gets no coordinates.
    std::optional<double> HzReduced;
    std::optional<double> VReduced;
    std::optional<double> SDReduced;
    double X = 0.0;
    double Y = 0.0;
    double H = 0.0;
};

/// A series of point identifiers: the prefix and the trailing digits, leading zeros kept.
struct IdGenEntry {
    StringC Prefix;
    StringC Number;
};

/// The state of the observation in progress. Reached only through the accessors of SetsModelC.
class SetsModelDataC {
public:
    SetsModelDataC() = default;
    SetsModelDataC(const SetsModelDataC&) = default;
    SetsModelDataC& operator=(const SetsModelDataC&) = default;
    virtual ~SetsModelDataC();

    /// The station being observed: every search, deletion and store works under it.
    ODM::DbApplicationRefC DbApplicationRef;
    ODM::DbApplicationRefC DbApplicationRef_Setup;
    /// The station before this one, whose back sight a distance run reads.
    ODM::DbApplicationRefC DbOldApplicationRef;
    /// The station in force before a radial-shot station was made.
    ODM::DbApplicationRefC LastDbApplicationRef;
    ODM::DbApplicationRefC DravelDbApplicationRef;
    /// The observation stored last, which the delete-last key takes back.
    ODM::DbQVRMeasurementRefC refLastMeasureMent;
    /// Nothing uses it.
    ODM::DbQVRMeasurementRefC SpareMeasurementRef;
    ZKTVersionT ZKTVersion = ZKTVersionT::Version2;
    bool LogFile = false;
    bool RemeasureFlag = false;
    /// The operator and date, and the atmosphere, go into the next result record.
    bool BasicMatterB = false;
    bool BasicMatterC = false;
    MeasureTypeT RemeasMode = MeasureTypeT::Automatic;
    ReMeasSetT RemeasSet = ReMeasSetT::AllSets;
    double TimeStamp = 0.0;
    /// Sets finished; a new row belongs to set MeasuredSetNb + 1.
    short MeasuredSetNb = 0;
    bool FirstHalfSet = true;
    /// The turn of the circle from one set to the next.
    double BackSightAngle = 0.0;
    bool AllDistFlag = true;
    ODM::DbTechnicalPointRefC StationPoint;
    bool OrientationFlag = false;
    short ShowTypeflag = 0;
    bool Twoshotsflag = true;
    bool TwoshotsflagInHalfSet = true;
    /// The first of two distance shots, until the record step.
    double Sd1 = 0.0;
    short CurrentSetsNum = 0;
    /// The kind of run, and the kind before the result step changed it.
    DistMeasureT DistMeas = DistMeasureT::Sets;
    DistMeasureT DistMeas_ = DistMeasureT::Sets;
    double StartTime = 0.0;
    double EndTime = 0.0;
    bool ZltError = false;
    bool ExitMeasFlag = false;
    bool ManualDistFlag = false;
    double ManualDist = 0.0;
    short RemeasNum = 0;
    /// The back sight's face-I direction in set 1.
    double OrientAngle = 0.0;
    /// Nothing uses it.
    bool SpareFlag = false;
    bool ReachLastFlag = true;
    /// Where the instrument turns to for the back sight, with CurrentOrientVAngle: a pair in either face.
    double CurrentOrientAngle = 0.0;
    double CurrentOrientVAngle = 0.0;
    /// No station has been set up in this run yet.
    bool First = true;
    short HalfSetNo = 0;
    /// The face the next measurement needs.
    FaceKindT DesignatedFace = FaceKindT::FaceI;
    bool PressDistFlag = false;
    short RLSetNo = 0;
    bool MeasSDFlag = true;
    bool FirstMeas = true;
    MeasureTypeT RLHalfMeasType = MeasureTypeT::Automatic;
    short LastPVecPos = 0;
    bool SurveyDlgFirst = true;
    MeasureClassT OldMeasClass = MeasureClassT::Class1;
    bool RemeasInvalidFlag = true;
    bool BSUsePrismFlag = true;
    bool RemeasDataDelFlag = false;
    /// The application of the last run may still be given up.
    bool CreateAppDbFlag = true;
    /// A distance is measured to the back sight.
    bool BackSightSDFlag = true;
    double OrientationDist = 0.0;
    bool SDShowActiveFlag = false;
    bool CreateNewAppFlag = false;
    short DravelDistNum = 1;
    bool DravelFlag = false;
    bool DravelBackFlag = false;
    StringC LastPointId;
    bool ZLTEnableFlag = false;
    /// The next radial-shot survey starts a radial-shot station of its own.
    bool NewDravelFlag = true;
    StringC LastDravelPointId;
    bool FixDistanceRowFlag = false;
    /// While a list is not empty its cursor names an entry.
    std::vector<SetInfo> vecSets;
    unsigned short vecSetsPos = 0;
    std::vector<PointInfo> vecPoints;
    unsigned short vecPointsPos = 0;
};

/// The observation model, the host survey model of every measuring controller. Made with `new` by the application and
/// held by its model handler.
class SetsModelC : public RMZ::SurveyModelC {
public:
    /// Holds a counted reference on the configuration, which it gives back when it goes.
    explicit SetsModelC(ConfigModelC* poConfigModel);
    ~SetsModelC() override;

    // The state of the run.

    /// Forgets the points, sets, rows and counters of the observation in progress. The stations, the identifier
    /// lists, the application references and nForsightNo stay.
    void ResetModelData();
    /// Begins the observation of the current station's sets from its first round, as the set-up left it: the targets
    /// (back sight first) with their directions in set 1 and the rows of set 1, the orientation on the back sight and
    /// the circle shift between sets. The set list, BackSightSDFlag, the station point and the application references
    /// stay; the rest of an earlier run goes. False after a database error, with the targets read so far.
    bool TakeOverStation();
    /// Empties the lists that come from the job; the stations and the run stay.
    void clear_all_vec();
    /// A set with every reading taking part, under the cursor.
    void vecSets_Add();
    void vecSets_Clear();
    /// A new point under the cursor.
    void vecPoints_Add();
    /// Before `index`; the cursor stays where it is. An index outside 0 to the size is reported and changes nothing.
    void vecPoints_Insert(int index, StringC id, double hr, StringC reflectorName);
    /// The point under the cursor; the cursor goes one back.
    void vecPoints_Delete();
    void vecPoints_Clear();
    /// Forgets the rows of one set.
    void DeleteVecSetsData(int nSet);

    ConfigModelC* GetConfigModel() const { return m_Config.Get(); }
    OBS::SubjectC* GetSubject() { return &m_Subject; }

    // The configuration.

    StringC GetstrOperator() const { return Config().strOperator; }
    void SetstrOperator(StringC value) { Config().strOperator = std::move(value); }
    StringC GetstrStationID() const { return Config().strStationID; }
    void SetstrStationID(StringC value) { Config().strStationID = std::move(value); }
    StringC GetstrStationComment() const { return Config().strStationComment; }
    void SetstrStationComment(StringC value) { Config().strStationComment = std::move(value); }
    double GetdHi() const { return Config().dHi; }
    void SetdHi(double value) { Config().dHi = value; }
    bool GetStationOffset() const { return Config().StationOffset; }
    void SetStationOffset(bool value) { Config().StationOffset = value; }
    MeasureClassT GetMeasClass() const { return Config().MeasClass; }
    void SetMeasClass(MeasureClassT value) { Config().MeasClass = value; }
    MeasureModeT GetMeasMode() const { return Config().MeasMode; }
    void SetMeasMode(MeasureModeT value) { Config().MeasMode = value; }
    MeasureTypeT GetMeasType() const { return Config().MeasType; }
    void SetMeasType(MeasureTypeT value) { Config().MeasType = value; }
    int GetnHzSets() const { return Config().nHzSets; }
    void SetnHzSets(int value) { Config().nHzSets = value; }
    int GetnVSets() const { return Config().nVSets; }
    void SetnVSets(int value) { Config().nVSets = value; }
    int GetnSDSets() const { return Config().nSDSets; }
    void SetnSDSets(int value) { Config().nSDSets = value; }
    /// The tolerances as the observer sees them: rounded to the angle resolution and the distance decimals of the
    /// host's units. NoValue for a class without that tolerance.
    double GetdBaikakuTol() const { return GetResolutionAngle(Config().dBaikakuTol); }
    void SetdBaikakuTol(double value) { Config().dBaikakuTol = value; }
    double GetdKansokuTol() const { return GetResolutionAngle(Config().dKansokuTol); }
    void SetdKansokuTol(double value) { Config().dKansokuTol = value; }
    double GetdVKakusaTol() const { return GetResolutionAngle(Config().dVKakusaTol); }
    void SetdVKakusaTol(double value) { Config().dVKakusaTol = value; }
    double GetdSDHalfSetTol() const { return GetResolutionDist(Config().dSDHalfSetTol); }
    void SetdSDHalfSetTol(double value) { Config().dSDHalfSetTol = value; }
    double GetdSDSetTol() const { return GetResolutionDist(Config().dSDSetTol); }
    void SetdSDSetTol(double value) { Config().dSDSetTol = value; }
    WeatherT GetWeather() const { return Config().Weather; }
    void SetWeather(WeatherT value) { Config().Weather = value; }
    WindT GetWind() const { return Config().Wind; }
    void SetWind(WindT value) { Config().Wind = value; }
    double GetTemperature() const { return Config().Temperature; }
    void SetTemperature(double value) { Config().Temperature = value; }
    double GetPressure() const { return Config().Pressure; }
    void SetPressure(double value) { Config().Pressure = value; }

    // The observation in progress.

    ODM::DbApplicationRefC GetDbApplicationRef() const { return m_Data->DbApplicationRef; }
    void SetDbApplicationRef(ODM::DbApplicationRefC value) { m_Data->DbApplicationRef = std::move(value); }
    ODM::DbApplicationRefC GetDbApplicationRef_Setup() const { return m_Data->DbApplicationRef_Setup; }
    void SetDbApplicationRef_Setup(ODM::DbApplicationRefC value) { m_Data->DbApplicationRef_Setup = std::move(value); }
    ODM::DbApplicationRefC GetDbOldApplicationRef() const { return m_Data->DbOldApplicationRef; }
    void SetDbOldApplicationRef(ODM::DbApplicationRefC value) { m_Data->DbOldApplicationRef = std::move(value); }
    ODM::DbApplicationRefC GetLastDbApplicationRef() const { return m_Data->LastDbApplicationRef; }
    void SetLastDbApplicationRef(ODM::DbApplicationRefC value) { m_Data->LastDbApplicationRef = std::move(value); }
    ODM::DbApplicationRefC GetDravelDbApplicationRef() const { return m_Data->DravelDbApplicationRef; }
    void SetDravelDbApplicationRef(ODM::DbApplicationRefC value) { m_Data->DravelDbApplicationRef = std::move(value); }
    ODM::DbQVRMeasurementRefC GetrefLastMeasureMent() const { return m_Data->refLastMeasureMent; }
    void SetrefLastMeasureMent(ODM::DbQVRMeasurementRefC value) { m_Data->refLastMeasureMent = std::move(value); }
    ZKTVersionT GetZKTVersion() const { return m_Data->ZKTVersion; }
    void SetZKTVersion(ZKTVersionT value) { m_Data->ZKTVersion = value; }
    bool GetLogFile() const { return m_Data->LogFile; }
    void SetLogFile(bool value) { m_Data->LogFile = value; }
    bool GetRemeasureFlag() const { return m_Data->RemeasureFlag; }
    void SetRemeasureFlag(bool value) { m_Data->RemeasureFlag = value; }
    bool GetBasicMatterB() const { return m_Data->BasicMatterB; }
    void SetBasicMatterB(bool value) { m_Data->BasicMatterB = value; }
    bool GetBasicMatterC() const { return m_Data->BasicMatterC; }
    void SetBasicMatterC(bool value) { m_Data->BasicMatterC = value; }
    MeasureTypeT GetRemeasMode() const { return m_Data->RemeasMode; }
    void SetRemeasMode(MeasureTypeT value) { m_Data->RemeasMode = value; }
    ReMeasSetT GetRemeasSet() const { return m_Data->RemeasSet; }
    void SetRemeasSet(ReMeasSetT value) { m_Data->RemeasSet = value; }
    double GetTimeStamp() const { return m_Data->TimeStamp; }
    void SetTimeStamp(double value) { m_Data->TimeStamp = value; }
    short GetMeasuredSetNb() const { return m_Data->MeasuredSetNb; }
    void SetMeasuredSetNb(short value) { m_Data->MeasuredSetNb = value; }
    bool GetFirstHalfSet() const { return m_Data->FirstHalfSet; }
    void SetFirstHalfSet(bool value) { m_Data->FirstHalfSet = value; }
    double GetBackSightAngle() const { return m_Data->BackSightAngle; }
    void SetBackSightAngle(double value) { m_Data->BackSightAngle = value; }
    bool GetAllDistFlag() const { return m_Data->AllDistFlag; }
    void SetAllDistFlag(bool value) { m_Data->AllDistFlag = value; }
    ODM::DbTechnicalPointRefC GetStationPoint() const { return m_Data->StationPoint; }
    void SetStationPoint(ODM::DbTechnicalPointRefC value) { m_Data->StationPoint = std::move(value); }
    bool GetOrientationFlag() const { return m_Data->OrientationFlag; }
    void SetOrientationFlag(bool value) { m_Data->OrientationFlag = value; }
    short GetShowTypeflag() const { return m_Data->ShowTypeflag; }
    void SetShowTypeflag(short value) { m_Data->ShowTypeflag = value; }
    bool GetTwoshotsflag() const { return m_Data->Twoshotsflag; }
    void SetTwoshotsflag(bool value) { m_Data->Twoshotsflag = value; }
    bool GetTwoshotsflagInHalfSet() const { return m_Data->TwoshotsflagInHalfSet; }
    void SetTwoshotsflagInHalfSet(bool value) { m_Data->TwoshotsflagInHalfSet = value; }
    double GetSd1() const { return m_Data->Sd1; }
    void SetSd1(double value) { m_Data->Sd1 = value; }
    short GetCurrentSetsNum() const { return m_Data->CurrentSetsNum; }
    void SetCurrentSetsNum(short value) { m_Data->CurrentSetsNum = value; }
    DistMeasureT GetDistMeas() const { return m_Data->DistMeas; }
    void SetDistMeas(DistMeasureT value) { m_Data->DistMeas = value; }
    DistMeasureT GetDistMeas_() const { return m_Data->DistMeas_; }
    void SetDistMeas_(DistMeasureT value) { m_Data->DistMeas_ = value; }
    double GetStartTime() const { return m_Data->StartTime; }
    void SetStartTime(double value) { m_Data->StartTime = value; }
    double GetEndTime() const { return m_Data->EndTime; }
    void SetEndTime(double value) { m_Data->EndTime = value; }
    bool GetZltError() const { return m_Data->ZltError; }
    void SetZltError(bool value) { m_Data->ZltError = value; }
    bool GetExitMeasFlag() const { return m_Data->ExitMeasFlag; }
    void SetExitMeasFlag(bool value) { m_Data->ExitMeasFlag = value; }
    bool GetManualDistFlag() const { return m_Data->ManualDistFlag; }
    void SetManualDistFlag(bool value) { m_Data->ManualDistFlag = value; }
    short GetRemeasNum() const { return m_Data->RemeasNum; }
    void SetRemeasNum(short value) { m_Data->RemeasNum = value; }
    double GetOrientAngle() const { return m_Data->OrientAngle; }
    void SetOrientAngle(double value) { m_Data->OrientAngle = value; }
    bool GetReachLastFlag() const { return m_Data->ReachLastFlag; }
    void SetReachLastFlag(bool value) { m_Data->ReachLastFlag = value; }
    double GetCurrentOrientVAngle() const { return m_Data->CurrentOrientVAngle; }
    void SetCurrentOrientVAngle(double value) { m_Data->CurrentOrientVAngle = value; }
    bool GetFirst() const { return m_Data->First; }
    void SetFirst(bool value) { m_Data->First = value; }
    short GetHalfSetNo() const { return m_Data->HalfSetNo; }
    void SetHalfSetNo(short value) { m_Data->HalfSetNo = value; }
    FaceKindT GetDesignatedFace() const { return m_Data->DesignatedFace; }
    void SetDesignatedFace(FaceKindT value) { m_Data->DesignatedFace = value; }
    bool GetPressDistFlag() const { return m_Data->PressDistFlag; }
    void SetPressDistFlag(bool value) { m_Data->PressDistFlag = value; }
    short GetRLSetNo() const { return m_Data->RLSetNo; }
    void SetRLSetNo(short value) { m_Data->RLSetNo = value; }
    bool GetMeasSDFlag() const { return m_Data->MeasSDFlag; }
    void SetMeasSDFlag(bool value) { m_Data->MeasSDFlag = value; }
    bool GetFirstMeas() const { return m_Data->FirstMeas; }
    void SetFirstMeas(bool value) { m_Data->FirstMeas = value; }
    MeasureTypeT GetRLHalfMeasType() const { return m_Data->RLHalfMeasType; }
    void SetRLHalfMeasType(MeasureTypeT value) { m_Data->RLHalfMeasType = value; }
    bool GetSurveyDlgFirst() const { return m_Data->SurveyDlgFirst; }
    void SetSurveyDlgFirst(bool value) { m_Data->SurveyDlgFirst = value; }
    MeasureClassT GetOldMeasClass() const { return m_Data->OldMeasClass; }
    void SetOldMeasClass(MeasureClassT value) { m_Data->OldMeasClass = value; }
    bool GetRemeasInvalidFlag() const { return m_Data->RemeasInvalidFlag; }
    void SetRemeasInvalidFlag(bool value) { m_Data->RemeasInvalidFlag = value; }
    bool GetBSUsePrismFlag() const { return m_Data->BSUsePrismFlag; }
    void SetBSUsePrismFlag(bool value) { m_Data->BSUsePrismFlag = value; }
    bool GetRemeasDataDelFlag() const { return m_Data->RemeasDataDelFlag; }
    void SetRemeasDataDelFlag(bool value) { m_Data->RemeasDataDelFlag = value; }
    bool GetCreateAppDbFlag() const { return m_Data->CreateAppDbFlag; }
    void SetCreateAppDbFlag(bool value) { m_Data->CreateAppDbFlag = value; }
    bool GetBackSightSDFlag() const { return m_Data->BackSightSDFlag; }
    void SetBackSightSDFlag(bool value) { m_Data->BackSightSDFlag = value; }
    double GetOrientationDist() const { return m_Data->OrientationDist; }
    void SetOrientationDist(double value) { m_Data->OrientationDist = value; }
    bool GetSDShowActiveFlag() const { return m_Data->SDShowActiveFlag; }
    void SetSDShowActiveFlag(bool value) { m_Data->SDShowActiveFlag = value; }
    bool GetCreateNewAppFlag() const { return m_Data->CreateNewAppFlag; }
    void SetCreateNewAppFlag(bool value) { m_Data->CreateNewAppFlag = value; }
    short GetDravelDistNum() const { return m_Data->DravelDistNum; }
    void SetDravelDistNum(short value) { m_Data->DravelDistNum = value; }
    bool GetDravelFlag() const { return m_Data->DravelFlag; }
    void SetDravelFlag(bool value) { m_Data->DravelFlag = value; }
    bool GetDravelBackFlag() const { return m_Data->DravelBackFlag; }
    void SetDravelBackFlag(bool value) { m_Data->DravelBackFlag = value; }
    StringC GetLastPointId() const { return m_Data->LastPointId; }
    void SetLastPointId(StringC value) { m_Data->LastPointId = std::move(value); }
    bool GetZLTEnableFlag() const { return m_Data->ZLTEnableFlag; }
    void SetZLTEnableFlag(bool value) { m_Data->ZLTEnableFlag = value; }
    bool GetNewDravelFlag() const { return m_Data->NewDravelFlag; }
    void SetNewDravelFlag(bool value) { m_Data->NewDravelFlag = value; }
    StringC GetLastDravelPointId() const { return m_Data->LastDravelPointId; }
    void SetLastDravelPointId(StringC value) { m_Data->LastDravelPointId = std::move(value); }
    bool GetFixDistanceRowFlag() const { return m_Data->FixDistanceRowFlag; }
    void SetFixDistanceRowFlag(bool value) { m_Data->FixDistanceRowFlag = value; }
    double GetManualDist() const { return m_Data->ManualDist; }
    /// A typed distance has no sign.
    void SetManualDist(double value);
    double GetCurrentOrientAngle() const { return m_Data->CurrentOrientAngle; }
    /// Brought into [0, 2π) by ValideAngle.
    void SetCurrentOrientAngle(double value) { m_Data->CurrentOrientAngle = ValideAngle(value); }
    /// Stores, by its old name.
    void GetLastPVecPos(short value) { m_Data->LastPVecPos = value; }
    /// Returns, by its old name.
    short SetLastPVecPos() const { return m_Data->LastPVecPos; }

    // The sets and the points, each with a cursor. A field accessor at a cursor that names no entry is reported,
    // reads a default and writes nothing.

    unsigned short vecSets_size() const { return static_cast<unsigned short>(m_Data->vecSets.size()); }
    unsigned short vecSets_GetPosition() const { return m_Data->vecSetsPos; }
    void vecSets_SetPosition(unsigned short position) { m_Data->vecSetsPos = position; }
    /// To the first entry, or with `toEnd` the last.
    void vecSets_Reset(bool toEnd);
    /// Also for an empty list.
    bool vecSets_IsAtEnd() const;
    /// Stays on the last entry.
    void vecSets_Advance();
    bool vecSets_GetHzInclude() const;
    void vecSets_SetHzInclude(bool include);
    bool vecSets_GetVInclude() const;
    void vecSets_SetVInclude(bool include);
    bool vecSets_GetSDInclude() const;
    void vecSets_SetSDInclude(bool include);

    unsigned short vecPoints_size() const { return static_cast<unsigned short>(m_Data->vecPoints.size()); }
    unsigned short vecPoints_GetPosition() const { return m_Data->vecPointsPos; }
    void vecPoints_SetPosition(unsigned short position) { m_Data->vecPointsPos = position; }
    void vecPoints_Reset(bool toEnd);
    bool vecPoints_IsAtEnd() const;
    void vecPoints_Advance();
    bool vecPoints_IsAtBegin() const { return m_Data->vecPointsPos == 0; }
    void vecPoints_StepBack();
    /// To the n-th point, from 1; past the end, or for 0 and less, to the last.
    void vecPoints_Move(short n);
    StringC vecPoints_GetId() const;
    void vecPoints_SetId(StringC id);
    StringC vecPoints_GetComment() const;
    void vecPoints_SetComment(StringC comment);
    double vecPoints_GetHr() const;
    void vecPoints_SetHr(double hr);
    double vecPoints_GetHzOrigin() const;
    void vecPoints_SetHzOrigin(double hz);
    double vecPoints_GetVOrigin() const;
    void vecPoints_SetVOrigin(double v);
    StringC vecPoints_GetReflectorName() const;
    void vecPoints_SetReflectorName(StringC name);
    SDI::QVRMeasDataC::ZLTModeEnumT vecPoints_GetZlt() const;
    void vecPoints_SetZlt(SDI::QVRMeasDataC::ZLTModeEnumT zlt);
    bool vecPoints_GetSDInvalid() const;
    void vecPoints_SetSDInvalid(bool keep);
    bool vecPoints_GetManualInputFlag() const;
    void vecPoints_SetManualInputFlag(bool typed);
    double vecPoints_GetInputDist() const;
    void vecPoints_SetInputDist(double distance);

    // Point identifiers.

    /// Unless it is there already.
    void FsIdList_Add(StringC id);
    void FsIdList_Delete(const StringC& id);
    bool FsIdList_IfMeasured(const StringC& id) const;
    /// Notes the identifier's trailing number under its prefix: a wider number always, one no wider only when it
    /// counts higher than the number noted there.
    void MyIdGenerator_Add(const StringC& id);
    /// The last identifier of series `index`; false, with `id` as it was, past the last series.
    bool MyIdGenerator_GetLast(unsigned short index, StringC& id) const;
    /// The identifier after it: P099 gives P100, T9 gives T10.
    bool MyIdGenerator_GetNext(unsigned short index, StringC& id) const;
    /// The identifier after the station's, or empty when the station's ends in no digit.
    StringC MyIdGenerator_GetFirstFsId() const;
    /// Adds the fore sights of every station of the job to both lists.
    void MyIdGenerator_AnalyzeJob();

    // Set arithmetic. A packed angle is degrees + minutes × 0.01 + seconds × 0.0001; the packed results carry a bias
    // of 5e-7, so that a reader that truncates gets the digits that were meant.

    /// a − b, in [0, 2π) for a and b in it.
    static double substract(double a, double b);
    /// One turn off or on at most.
    static double ValideAngle(double angle);
    /// Sum and difference of the seconds of two reduced directions, once their degrees and minutes agree.
    static int CalcBaikaku(double a, double b);
    static int CalcKakusa(double a, double b);
    /// The double angle of a target, in seconds over `minutes`, the minutes that both faces' reduced directions are
    /// brought to. 1 face I, 2 face II; t the target's direction, r the back sight's.
    static int CalcBaikaku1(double t1, double r1, double t2, double r2, int& minutes);
    /// The observation difference of a target, face I less face II, in seconds within ±180°.
    static int CalcKakusa1(double t1, double r1, double t2, double r2);
    /// The first angle less the second, both split and of the same sign; the seconds come out whole.
    static void SubstractDegMinSec(int sign1, int sign2, int& deg1, int& min1, double& sec1, int deg2, int min2,
                                   double sec2);
    /// a − b in seconds, both packed.
    static int CalcVAnglediference(double a, double b);
    /// The sum of the two faces' zenith angles, about 360°, as text and packed.
    static StringC CalcVTotal(double v1, double v2);
    static double CalcVTotal1(double v1, double v2);
    /// Packed sums and differences, of angles and of packed values.
    static double CalcTotalAve(double a, double b);
    static double CalcTotalAve1(double a, double b);
    static double CalcSubstractAve(double a, double b);
    static double CalcSubstractAve1(double a, double b);
    /// A packed value divided, to whole seconds; n is at least 1.
    static double CalcDivideAve(double a, int n);
    /// The mean of the directions of rows 0 to lastRow, columns 0 to lastColumn, in whole seconds; safe across north.
    static double Calc_Average_Hz(double (*directions)[2], unsigned short lastRow, unsigned short lastColumn);
    /// Mean of directions, rounded to whole seconds. Safe across north: 359°59'50" and 0°00'20" give 0°00'05".
    static double MeanDirection(std::span<const double> directions);
    /// Where the instrument must point for the current point in the current set, in the present face: the point's
    /// direction in set 1 when a row has it, else the given one, turned by the sets' circle shift.
    void SearchAngle(double& hz, double& v) const;

    // Units and texts. The host's unit settings are read on every call.

    /// NoValue and its like stay as they are.
    static double GetResolutionAngle(double angle);
    static double GetResolutionDist(double distance);
    /// Whole degrees, minutes and rounded seconds; 360°00'00" gives 0.
    static void GetDegMinSec(double angle, int& degrees, int& minutes, int& seconds);
    /// The text lasts until the next call.
    static const StringC& GetDegMinSecString(double angle);
    /// Of a packed angle, which may be negative.
    static StringC GetDegMinSecString1(double packed);
    /// In the host's angle unit; "-----" for no value. The text lasts until the next call.
    static const StringC& ConvertAngle2UnitString(double angle);
    static const StringC& ConvertDist2UnitString(double distance);
    /// Rounded to whole seconds, and to whole millimetres.
    static double GetRad_Unit_Sec(double angle);
    /// NoValue for no value; beyond the range of int, its end.
    static int GetSec_of_Rad(double angle);
    static double GetDist_Unit_mm(double distance);
    static double abs_(double value);

    // The atmosphere: °C, hPa, per cent. A routine that fails returns false and leaves its result as it was.

    /// The group index of standard air for a carrier wavelength in metres.
    static bool CalcNsa(double wavelength, double& index);
    /// Saturation vapour pressure, over water or over ice.
    static bool CalcE(bool overWater, double temperature, double& pressure);
    /// Vapour pressure from a psychrometer.
    static bool Calce(bool overWater, double pressure, double dry, double wet, double& vapour);
    static bool CalcN(double temperature, double pressure, double vapour, double standardIndex, double& index);
    static bool F_t(bool overWater, double humidity, double pressure, double dry, double wet, double& residual);
    static bool F_tf(bool overWater, double pressure, double dry, double wet, double& slope);
    static bool convDryRel2Wet(double pressure, double dry, double humidity, double& wet);
    static bool convWetDry2Rel(double pressure, double wet, double dry, double& humidity);

    // The observations of the current station in the job. Each runs in a transaction of its own, which a database
    // error rolls back; the observer is then told, and the result is false.

    bool DelAllMeasuerment();
    bool DelAllDravelMeasuerment();
    /// Deletes the observation with its technical point.
    bool DeleteMeasurementRef(const ODM::DbQVRMeasurementRefC& ref);
    /// Deletes every observation of the set on that face; within an open transaction, as part of it.
    bool DeleteMeasurementRef(const ODM::DbQVRMeasurementRefC& ref, short setNumber, FaceKindT face);
    /// The reading of the point in that set and face, and whether there is one.
    SDI::QVRMeasDataC SearchMeasData(ODM::DbQVRMeasurementRefC& ref, StringC pointId, short setNumber, FaceKindT face,
                                     bool& found);
    /// The same for the point under the cursor.
    SDI::QVRMeasDataC SearchMeasData(ODM::DbQVRMeasurementRefC& ref, short setNumber, FaceKindT face, bool& found);
    bool DeleteAllSetsMeasurementRef(int setNumber);
    /// The observations of every re-measurement.
    bool DeleteAllReMeasMeasurementRef();
    bool DeleteOneSetHalfMeasMeasurementRef(int halfSetNo, int setNumber);
    bool DeleteOneSetRlMeasMeasurementRef(int rlSetNo, int setNumber);
    bool DeleteOneSetReMeasMeasurementRef(int remeasNo, int setNumber);
    /// `ref` names the first observation that has all these values, and stays as it was when none has.
    bool SearchLastMeasurementForHalfSet(ODM::DbQVRMeasurementRefC& ref, short forsightNo, FaceKindT face,
                                         short setNumber, short measStatus, short remeasNo, short halfSetNo);
    /// Deletes refLastMeasureMent and tells what it was. The back sight that opens a set stays: false.
    bool DeleteLastMeasurement(double& hz, double& v, short& forsightNo, FaceKindT& face, short& setNumber,
                               short& measStatus, short& remeasNo, short& halfSetNo);
    /// The back sight of the first point as it was observed from the old station, or from the last one: each face
    /// into its own values, which stay as they were where nothing was found. `comment` is the first point's.
    bool SearchBSPointMeasData(StringC& pointId, StringC& comment, double& hzI, double& vI, double& sdI, double& distI,
                               double& hzII, double& vII, double& sdII, double& distII, StringC& reflectorName,
                               float& reflectorHeight, float& reflectorConstant, bool fromOldApplication);
    /// Gives up the station: it is no longer one of the job's stations, though its observations stay.
    bool DeleteApplication();
    /// The same for the application of the last run, once, while CreateAppDbFlag says it may.
    bool DeleteLastRLHalfSetApplication();

    // The stations of the job.

    /// The highest station number; −1 without one, 0 after a database error.
    short GetTotalStationNumber();
    /// The same, and the settings of that station go into the configuration, its fore sight as the new station.
    short GetTotalStationNumberContent();
    /// Of the job's first correction; `factor` stays as it was without one.
    void GetScaleFactor(double& factor);
    /// Lists the stations of the job that the configuration names, and the rows of the selected one.
    void SearchMeasAllStation();
    void SearchStationMeasData(const ODM::DbApplicationRefC& application, ODM::DbDatabaseC* database, StaInfo station);
    /// The blocks and rows of the newest station set-ups, the current one first; it stops at two.
    void AnalyzeJob();

    // Coordinates, in coordinate mode.

    /// Loads the job's control points: true when there are two or more.
    bool Get_vecCtrl();
    /// Computes and stores the coordinates of the current station's fore sights.
    void CoordProcess();
    /// One direction, zenith angle and distance per fore sight, from the readings that exist.
    void Prepare_HzVSD();
    /// From the control point marked as the station, with the instrument's scale factor and atmosphere.
    void CalcCoord();
    /// Stores a computed point, unless the job has it already; asks before it replaces other coordinates.
    void SaveOneCoord(StringC id, double x, double y, double h);

    /// Fore-sight results stored since the model was made.
    short nForsightNo = 0;
    /// The code of the next fore sight.
    StringC strComment;
    std::vector<MeasDataInfo> Rows;
    std::vector<StaInfo> Stations;
    std::vector<DravelPointInfo> DravelPoints;
    /// Into Stations.
    int SelectedStation = 0;
    /// Of the averaged and raw views.
    short SelectedTab = 0;
    std::vector<StringC> FsIdList;
    std::vector<IdGenEntry> IdGenerator;
    std::vector<CtrlPointInfo> CtrlPoints;
    bool bIdGenAnalyzed = false;
    /// One second of arc in radians, for the unit conversions.
    double ArcSecond = GEO::ArcSecond;
    std::vector<StaBlockInfo> Blocks;
    short CurBlock = 0;
    std::vector<FsRowInfo> FsRows;
    short CurRow = 0;

protected:
    SetsModelDataC* GetData() { return m_Data.get(); }
    const SetsModelDataC* GetData() const { return m_Data.get(); }

private:
    /// Takes over the other model's run state; the lists, counters and configuration stay this model's own.
    SetsModelC& operator=(const SetsModelC& other);

    ConfigModelC& Config() const { return *m_Config; }
    PointInfo* CurrentPoint(const char* expression, UTL::SourceT where = UTL::SourceT::Here());
    const PointInfo* CurrentPoint(const char* expression, UTL::SourceT where = UTL::SourceT::Here()) const;
    SetInfo* CurrentSet(const char* expression, UTL::SourceT where = UTL::SourceT::Here());
    const SetInfo* CurrentSet(const char* expression, UTL::SourceT where = UTL::SourceT::Here()) const;

    /// Deletes the observations of the station that pass the test.
    bool DeleteWhere(const ODM::DbApplicationRefC& station, OnNoJob onNoJob,
                     const std::function<bool(const ObservationT&)>& test, UTL::SourceT where = UTL::SourceT::Here());
    void AnalyzeStation(ODM::DbDatabaseC& database, const ODM::DbApplicationRefC& application,
                        DbMRVApplSettingAccessorC& settings);
    /// False, with nothing opened, when the rows would not fit.
    bool OpenBlock(const StaBlockInfo& station);

    UTL::RefPtrC<ConfigModelC> m_Config;
    OBS::SubjectC m_Subject{1};
    std::unique_ptr<SetsModelDataC> m_Data;
};

} // namespace MRV
