// The observation of a station's sets begins from its first round: its targets and the first rows of set 1.

#include "GEO_Angles.h"
#include "MRV_Model.h"

namespace MRV {

// Rebuilds the targets and the rows of set 1 from the station's stored first round. The sets,
// flags and application references must still be in the model when this is called, since they are
// read before the reset. A false result means that the job couldn't be read; the earlier run has
// been cleared by then all the same.
bool SetsModelC::TakeOverStation() {
    // What the station's set-up decided stays; the rest of an earlier run goes.
    const std::vector<SetInfo> sets = m_Data->vecSets;
    const bool backSightDistance = GetBackSightSDFlag();
    const ODM::DbTechnicalPointRefC stationPoint = GetStationPoint();
    // A full copy, taken before the reset because the application references are put back from it.
    const SetsModelDataC kept = *m_Data;
    ResetModelData();
    m_Data->vecSets = sets;
    m_Data->vecSetsPos = 0;
    SetBackSightSDFlag(backSightDistance);
    SetStationPoint(stationPoint);
    m_Data->DbApplicationRef = kept.DbApplicationRef;
    m_Data->DbApplicationRef_Setup = kept.DbApplicationRef_Setup;
    m_Data->DbOldApplicationRef = kept.DbOldApplicationRef;
    m_Data->LastDbApplicationRef = kept.LastDbApplicationRef;
    m_Data->DravelDbApplicationRef = kept.DravelDbApplicationRef;
    SetOldMeasClass(GetMeasClass());
    const int hzSets = GetnHzSets();
    // Half a turn shared among the sets: 2 sets give Pi / 2, 3 give Pi / 3. The test for 0 avoids
    // a division by zero.
    SetBackSightAngle(hzSets > 0 ? GEO::Pi / hzSets : 0.0);

    const ODM::DbApplicationRefC station = GetDbApplicationRef();
    const MeasureClassT measureClass = GetMeasClass();
    const int firstRound = measureClass == MeasureClassT::HalfSet ? SetNumber::HalfSet
                           : measureClass == MeasureClassT::RLSet ? SetNumber::RLSet
                                                                  : SetNumber::First;
    const bool read = InJob(OnDbError::Tell, [&](ODM::DbDatabaseC& database) {
        ForEachObservation(database, station, [&](const ObservationT& observation) {
            const DbMRVMeasurementResultAccessorC& result = observation.result;
            if (result.GetSetsNumber() != firstRound || result.GetMeasStatus() != MeasureStatusT::Observed) {
                return Walk::On;
            }
            const SDI::QVRMeasDataC& reading = observation.reading;
            vecPoints_Add();
            PointInfo& target = m_Data->vecPoints.back();
            target.Id = observation.pointId;
            target.Comment = result.GetstrCommentC();
            target.Hr = reading.GetReflectorHeight();
            target.HzOrigin = reading.GetHz();
            target.VOrigin = reading.GetV();
            target.ReflectorName = reading.GetReflectorName();
            target.Zlt =
                reading.GetZltUsed() ? SDI::QVRMeasDataC::ZLTModeEnumT::On : SDI::QVRMeasDataC::ZLTModeEnumT::Off;
            target.ManualInputFlag = result.GetManualDistInputFlag();
            target.InputDist = result.GetManualDistInputFlag() ? result.GetdSD1() : 0.0;

            MeasDataInfo row;
            row.PointId = target.Id;
            // Filed under the first set whichever round was read, so a half-set or RL-set start
            // fills set 1 too.
            row.SetNumber = SetNumber::First;
            row.Hz = reading.GetHz();
            row.V = reading.GetV();
            const bool distance = (reading.GetValidity() & SDI::QVRMeasDataC::DistanceValid) != 0;
            // The target is already in the list, so a size of 1 means the back sight. Its
            // distances are kept only if the flag saved above asks for them; fore sights keep
            // theirs either way, and 0.0 stands for no distance.
            const bool keepsDistance = m_Data->vecPoints.size() > 1 || backSightDistance;
            row.SD = distance && keepsDistance ? reading.GetSlopeDistance() : 0.0;
            row.SD1 = keepsDistance && result.GetbSD1() ? result.GetdSD1() : 0.0;
            // The zenith angle decides: 1.6 rad gives face 1, 4.7 rad gives face 2.
            row.Face = static_cast<short>(reading.GetV() < GEO::Pi ? 1 : 2);
            row.Hr = target.Hr;
            row.ReflectorName = target.ReflectorName;
            row.ForsightNo = static_cast<short>(m_Data->vecPoints.size());
            Rows.push_back(row);
            return Walk::On;
        });
    });
    vecPoints_Reset(false);
    if (!m_Data->vecPoints.empty()) {
        const PointInfo& backSight = m_Data->vecPoints.front();
        // The orientation goes through FaceIDirection(), while the two current angles below take
        // the back sight's readings as they were stored.
        SetOrientAngle(FaceIDirection(backSight.HzOrigin, backSight.VOrigin));
        SetCurrentOrientAngle(backSight.HzOrigin);
        SetCurrentOrientVAngle(backSight.VOrigin);
    }
    return read;
}

} // namespace MRV
