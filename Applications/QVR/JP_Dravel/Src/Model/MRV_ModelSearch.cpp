/*
 * Walks the observations stored under a station's application and deletes, or copies out, those
 * that match a set, face, status or repeat number. The deletions by number differ only in the test
 * they hand to DeleteWhere(); the searches do their own walk and answer through reference
 * parameters. Which station is meant comes from the application references held in the model, so
 * these must be set before a call. The bool that a search returns tells whether the job could be
 * read, not whether anything matched.
 */
#include "GEO_Angles.h"
#include "MRV_Model.h"
#include "MRV_Texts.h"

// The stored observations of the current station: found, read and deleted. Each call is one transaction, so a
// deletion that fails half way leaves the job as it was.

namespace MRV {
namespace {

// Goes by the face in the record. SearchBSPointMeasData() goes by the zenith angle instead, so the
// two can differ for the same reading.
bool IsFace(const ObservationT& observation, FaceKindT face) { return observation.reading.GetFace() == face; }

} // namespace

// Puts each observation of the station to the test and deletes those that pass. The walk doesn't
// stop at a match, so several observations can go in one call, and the result doesn't tell how
// many did. The caller chooses through onNoJob how a missing job is treated.
bool SetsModelC::DeleteWhere(const ODM::DbApplicationRefC& station, OnNoJob onNoJob,
                             const std::function<bool(const ObservationT&)>& test, UTL::SourceT where) {
    return InJob(
        OnDbError::Tell, onNoJob,
        [&](ODM::DbDatabaseC& database) {
            ForEachObservation(
                database, station,
                [&](const ObservationT& observation) {
                    if (test(observation)) {
                        DeleteObservation(observation.ref);
                    }
                    return Walk::On;
                },
                {}, where);
        },
        where);
}

// The test lets everything pass, so the station's observations go whatever their set, face or
// status. A missing job is asserted here, while the deletions by number below stay quiet about it.
bool SetsModelC::DelAllMeasuerment() {
    return DeleteWhere(GetDbApplicationRef(), OnNoJob::Assert, [](const ObservationT&) { return true; });
}

bool SetsModelC::DelAllDravelMeasuerment() {
    return DeleteWhere(GetDravelDbApplicationRef(), OnNoJob::Assert, [](const ObservationT&) { return true; });
}

bool SetsModelC::DeleteAllSetsMeasurementRef(int setNumber) {
    return DeleteWhere(GetDbApplicationRef(), OnNoJob::Quiet, [setNumber](const ObservationT& observation) {
        return observation.result.GetSetsNumber() == setNumber;
    });
}

// Takes the repeated readings of all sets at once; DeleteOneSetReMeasMeasurementRef() is the
// narrower choice, for one repeat in one set.
bool SetsModelC::DeleteAllReMeasMeasurementRef() {
    return DeleteWhere(GetDbApplicationRef(), OnNoJob::Quiet, [](const ObservationT& observation) {
        return observation.result.GetMeasStatus() == MeasureStatusT::Remeasured;
    });
}

// Both numbers must match: an observation with the same half-set number in another set stays.
bool SetsModelC::DeleteOneSetHalfMeasMeasurementRef(int halfSetNo, int setNumber) {
    return DeleteWhere(GetDbApplicationRef(), OnNoJob::Quiet, [=](const ObservationT& observation) {
        return observation.result.GetSetsNumber() == setNumber && observation.result.GetHalfSetNo() == halfSetNo;
    });
}

bool SetsModelC::DeleteOneSetRlMeasMeasurementRef(int rlSetNo, int setNumber) {
    return DeleteWhere(GetDbApplicationRef(), OnNoJob::Quiet, [=](const ObservationT& observation) {
        return observation.result.GetSetsNumber() == setNumber && observation.result.GetRLSetNo() == rlSetNo;
    });
}

// Selects by repeat number and set alone; the measuring status isn't looked at, unlike in
// DeleteAllReMeasMeasurementRef().
bool SetsModelC::DeleteOneSetReMeasMeasurementRef(int remeasNo, int setNumber) {
    return DeleteWhere(GetDbApplicationRef(), OnNoJob::Quiet, [=](const ObservationT& observation) {
        return observation.result.GetRemeasNo() == remeasNo && observation.result.GetSetsNumber() == setNumber;
    });
}

// For a caller that already holds the reference: nothing is searched, and the station isn't
// consulted.
bool SetsModelC::DeleteMeasurementRef(const ODM::DbQVRMeasurementRefC& ref) {
    return InJob(OnDbError::Tell, [&ref](ODM::DbDatabaseC&) { DeleteObservation(ref); });
}

// Deletes by set and face over all targets of the station, going through its measurement set
// directly. Without a station, or with an empty measurement set, it ends before anything is
// deleted.
bool SetsModelC::DeleteMeasurementRef(const ODM::DbQVRMeasurementRefC& /*ref*/, short setNumber, FaceKindT face) {
    const ODM::DbApplicationRefC station = GetDbApplicationRef();
    return InJob(OnDbError::Tell, OnNoJob::Quiet, [&](ODM::DbDatabaseC&) {
        if (station.IsNull()) {
            return;
        }
        const ODM::DbMeasurementSetC* measurements = station->GetMeasurementSet();
        if (!Verify(measurements != nullptr && !measurements->IsEmpty(), "poMeasSet != 0 && !poMeasSet->IsEmpty()")) {
            return;
        }
        for (auto each = measurements->GetIterator(); each.IsValid(); each.Next()) {
            const ObservationT observation = ReadObservation(each.GetRef());
            if (observation.result.GetSetsNumber() == setNumber && IsFace(observation, face)) {
                DeleteObservation(observation.ref);
            }
        }
    });
}

// Looks for the reading of one point in one set and face. Test found before using the results:
// after a miss, ref stands at the last observation visited, and the returned reading may be one of
// the right set in the other face. If nothing of that set was visited, the reading is a default
// one.
SDI::QVRMeasDataC SetsModelC::SearchMeasData(ODM::DbQVRMeasurementRefC& ref, StringC pointId, short setNumber,
                                             FaceKindT face, bool& found) {
    found = false;
    SDI::QVRMeasDataC reading;
    const ODM::DbApplicationRefC station = GetDbApplicationRef();
    InJob(OnDbError::Tell, [&](ODM::DbDatabaseC& database) {
        ForEachObservation(database, station,
                           [&](const ObservationT& observation) {
                               ref = observation.ref;
                               if (observation.result.GetSetsNumber() != setNumber) {
                                   return Walk::On;
                               }
                               // Copied before the face is tested, so a later observation of the
                               // same set replaces it until the face matches and the walk stops.
                               reading = observation.reading;
                               found = IsFace(observation, face);
                               return found ? Walk::Stop : Walk::On;
                           },
                           {SDI::CoordinateClassT::Measured, pointId});
    });
    return reading;
}

// The same search for the target that the model's point list currently stands at.
SDI::QVRMeasDataC SetsModelC::SearchMeasData(ODM::DbQVRMeasurementRefC& ref, short setNumber, FaceKindT face,
                                             bool& found) {
    return SearchMeasData(ref, vecPoints_GetId(), setNumber, face, found);
}

// All six values must agree, and the first observation in walk order that does so ends the search.
// Without a match ref keeps what the caller passed in, so clear it beforehand to tell the two
// cases apart.
bool SetsModelC::SearchLastMeasurementForHalfSet(ODM::DbQVRMeasurementRefC& ref, short forsightNo, FaceKindT face,
                                                 short setNumber, short measStatus, short remeasNo, short halfSetNo) {
    const ODM::DbApplicationRefC station = GetDbApplicationRef();
    return InJob(OnDbError::Tell, [&](ODM::DbDatabaseC& database) {
        ForEachObservation(database, station, [&](const ObservationT& observation) {
            const DbMRVMeasurementResultAccessorC& result = observation.result;
            const bool passes = result.GetSetsNumber() == setNumber && result.GetForsightNo() == forsightNo &&
                                static_cast<int>(result.GetMeasStatus()) == measStatus &&
                                result.GetRemeasNo() == remeasNo && result.GetHalfSetNo() == halfSetNo &&
                                IsFace(observation, face);
            if (passes) {
                ref = observation.ref;
            }
            return passes ? Walk::Stop : Walk::On;
        });
    });
}

// Deletes the newest reading unless the set still needs it. The reference parameters receive its
// values even when the deletion is refused, because they are read before the decision.
bool SetsModelC::DeleteLastMeasurement(double& hz, double& v, short& forsightNo, FaceKindT& face, short& setNumber,
                                       short& measStatus, short& remeasNo, short& halfSetNo) {
    const ODM::DbApplicationRefC station = GetDbApplicationRef();
    const ODM::DbQVRMeasurementRefC last = GetrefLastMeasureMent();
    Verify(!last.IsNull(), "!refMeas.IsNull()");
    bool refused = false;
    bool tell = false;
    const bool ran = InJob(OnDbError::Tell, OnNoJob::Quiet, [&](ODM::DbDatabaseC&) {
        if (station.IsNull() || last.IsNull()) {
            return;
        }
        const ObservationT observation = ReadObservation(last);
        hz = observation.reading.GetHz();
        v = observation.reading.GetV();
        face = observation.reading.GetFace();
        setNumber = static_cast<short>(observation.result.GetSetsNumber());
        measStatus = static_cast<short>(observation.result.GetMeasStatus());
        remeasNo = observation.result.GetRemeasNo();
        halfSetNo = observation.result.GetHalfSetNo();
        forsightNo = observation.result.GetForsightNo();

        // The back sight that opens a set, or a run, stays: the set is reduced to it.
        const bool backSight = forsightNo == BackSightNo;
        const MeasureClassT measureClass = GetMeasClass();
        // With the half-set class, the back sight of the half-set round and that of the first set
        // are both kept; the RL-set class works alike. The back sight of a later set isn't held
        // back by this test.
        refused = backSight && ((measureClass == MeasureClassT::HalfSet && setNumber == SetNumber::HalfSet) ||
                                (measureClass == MeasureClassT::RLSet && setNumber == SetNumber::RLSet) ||
                                setNumber == SetNumber::First);
        // At the first target, a reading of that target from a set already counted as measured is
        // kept too, and the user is told. With 2 measured sets, set numbers 1 and 2 are refused
        // here, and 3 is not.
        if (!refused && vecPoints_IsAtBegin() && forsightNo == vecPoints_GetPosition() + 1 &&
            setNumber < GetMeasuredSetNb() + 1) {
            refused = tell = true;
        }
        if (!refused) {
            DeleteObservation(last);
        }
    });
    // The message waits until the transaction is over, so the job isn't held open while it is
    // shown.
    if (tell) {
        Tell(Text::EndHere, GUI::MessageTypeT::Question);
    }
    return ran && !refused;
}

// Collects the back sight's first-round readings in both faces, from the old or the last
// application. A face that wasn't observed leaves its four parameters untouched, so the caller
// must give them starting values.
bool SetsModelC::SearchBSPointMeasData(StringC& pointId, StringC& comment, double& hzI, double& vI, double& sdI,
                                       double& distI, double& hzII, double& vII, double& sdII, double& distII,
                                       StringC& reflectorName, float& reflectorHeight, float& reflectorConstant,
                                       bool fromOldApplication) {
    const ODM::DbApplicationRefC station = fromOldApplication ? GetDbOldApplicationRef() : GetLastDbApplicationRef();
    const unsigned short position = vecPoints_GetPosition();
    // The list is moved to its first target to get the back sight's identifier and comment, then
    // put back where the caller had it.
    vecPoints_Reset(false);
    const StringC id = vecPoints_GetId();
    comment = vecPoints_GetComment();
    vecPoints_SetPosition(position);

    // The round is chosen by the class in use when these readings were taken over, not by the
    // current one, which may have changed since.
    const MeasureClassT oldClass = GetOldMeasClass();
    const int expectedSet = oldClass == MeasureClassT::HalfSet ? SetNumber::HalfSet
                            : oldClass == MeasureClassT::RLSet ? SetNumber::RLSet
                                                               : SetNumber::First;
    return InJob(OnDbError::Tell, OnNoJob::Quiet, [&](ODM::DbDatabaseC& database) {
        ForEachObservation(database, station,
                           [&](const ObservationT& observation) {
                               pointId = observation.pointId;
                               const DbMRVMeasurementResultAccessorC& result = observation.result;
                               if (result.GetMeasStatus() != MeasureStatusT::Observed ||
                                   result.GetSetsNumber() != expectedSet || result.GetForsightNo() != BackSightNo) {
                                   return Walk::On;
                               }
                               const SDI::QVRMeasDataC& reading = observation.reading;
                               // 0.0 stands for no separate first distance; the slope distance is
                               // copied without such a test.
                               const double first = result.GetbSD1() ? result.GetdSD1() : 0.0;
                               // The face is told by the zenith angle, whatever the record says.
                               const bool faceI = reading.GetV() < GEO::Pi;
                               (faceI ? hzI : hzII) = reading.GetHz();
                               (faceI ? vI : vII) = reading.GetV();
                               (faceI ? sdI : sdII) = reading.GetSlopeDistance();
                               (faceI ? distI : distII) = first;
                               reflectorName = reading.GetReflectorName();
                               reflectorHeight = reading.GetReflectorHeight();
                               reflectorConstant = reading.GetPrismConstant();
                               // Goes on after a match because the other face may follow. If a
                               // face occurs twice, the later observation wins, and the reflector
                               // data come from the last match of either face.
                               return Walk::On;
                           },
                           {SDI::CoordinateClassT::Measured, id});
    });
}

// Removes no record: the application is turned back into a set-up by its type, and its
// observations aren't touched here.
bool SetsModelC::DeleteApplication() {
    const ODM::DbApplicationRefC station = GetDbApplicationRef();
    return InJob(OnDbError::Tell, OnNoJob::Quiet, [&station](ODM::DbDatabaseC&) {
        station.GetGenericResult().SetApplicationType(ApplicationType::Setup);
    });
}

// Acts only if the creation flag is set and there is an application. The flag is cleared after the
// change has succeeded, so a failure leaves it set and the call can be repeated.
bool SetsModelC::DeleteLastRLHalfSetApplication() {
    if (!GetCreateAppDbFlag() || GetDbApplicationRef().IsNull() || !DeleteApplication()) {
        return false;
    }
    SetCreateAppDbFlag(false);
    return true;
}

} // namespace MRV
