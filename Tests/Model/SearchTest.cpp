/*
 * Runs the model's searches and deletions against a real job file with two stations, so that each
 * operation can be seen to touch its own station and nothing else. Observations are stored through
 * the fixture, the model is told which station is current, and the outcome is read back from the
 * job rather than from the model. The boolean results mostly say whether the work on the job went
 * through, not whether something was found; that has to be taken from the reference or the found
 * flag. Failures show up as boxes for the observer, as assertion reports or as neither, and the
 * tests tell these apart.
 */
#include "ModelFixture.h"

#include "Store/JobStore.h"

#include <functional>

// The observations of a station in a real job: found, deleted, and given up.

namespace {

using MRV::FaceKindT;
using MRV::MeasureStatusT;
using Ids = std::vector<std::wstring>;

class SearchTest : public ModelTest {
protected:
    // Members are initialised in the order they are declared, so station is the first set-up in
    // the job and other the second. The tests that read the job by index rely on that.
    SearchTest() : station(AddStation()), other(AddStation()) { Model().SetDbApplicationRef(station); }

    /// Target numbers from 1, face I, set 1, unless the shot says otherwise.
    ODM::DbQVRMeasurementRefC Store(const ShotT& shot) { return Observe(station, shot); }

    ODM::DbApplicationRefC station;
    ODM::DbApplicationRefC other;
};

TEST_F(SearchTest, DeletingAStationsObservationsTakesTheirPointsAndLeavesOtherStations) {
    Store({.pointId = L"BS"});
    Store({.pointId = L"P1", .target = 2});
    Observe(other, {.pointId = L"P9"});
    // The count is compared before and after instead of with a fixed number. Two observations of
    // the current station go, so exactly two points must go with them, and P9 keeps its own.
    const int pointsBefore = CountRows("technical_point");
    EXPECT_TRUE(Model().DelAllMeasuerment());
    EXPECT_EQ(StoredIds(station), Ids());
    EXPECT_EQ(StoredIds(other), Ids{L"P9"});
    EXPECT_EQ(CountRows("technical_point"), pointsBefore - 2);
    // Nothing left, or no station at all: the walk runs and finds nothing.
    EXPECT_TRUE(Model().DelAllMeasuerment());
    Model().SetDbApplicationRef({});
    EXPECT_TRUE(Model().DelAllMeasuerment());
    // The current station is empty at this point, so this deletion must be using its own station
    // reference.
    Model().SetDravelDbApplicationRef(other);
    EXPECT_TRUE(Model().DelAllDravelMeasuerment());
    EXPECT_EQ(StoredIds(other), Ids());
}

TEST_F(SearchTest, DeletionsBySetRunAndReMeasurementTakeOnlyTheirOwn) {
    for (const int set : {1, 2, 3}) {
        Store({.pointId = StringC::Format(L"S%d", set), .setNumber = set});
    }
    EXPECT_TRUE(Model().DeleteAllSetsMeasurementRef(2));
    EXPECT_EQ(StoredIds(station), (Ids{L"S1", L"S3"}));

    // The number is captured by value because the returned function is called after this one has
    // ended.
    const auto remeasured = [](short number) {
        return [number](MRV::DbMRVMeasurementResultAccessorC& result) { result.SetRemeasNo(number); };
    };
    Store({.pointId = L"R1", .setNumber = 3, .status = MeasureStatusT::Remeasured, .write = remeasured(1)});
    Store({.pointId = L"R2", .setNumber = 2, .status = MeasureStatusT::Remeasured, .write = remeasured(1)});
    // The arguments are the re-measurement number and then the set. R1 matches both. S3 has the
    // set but not the number, R2 the number but not the set, so both stay.
    EXPECT_TRUE(Model().DeleteOneSetReMeasMeasurementRef(1, 3));
    EXPECT_EQ(StoredIds(station), (Ids{L"S1", L"S3", L"R2"})) << "set 3 of re-measurement 0 stays";
    EXPECT_TRUE(Model().DeleteAllReMeasMeasurementRef());
    EXPECT_EQ(StoredIds(station), (Ids{L"S1", L"S3"}));

    Store({.pointId = L"H1",
           .setNumber = MRV::SetNumber::HalfSet,
           .write = [](MRV::DbMRVMeasurementResultAccessorC& result) { result.SetHalfSetNo(2); }});
    Store({.pointId = L"L1",
           .setNumber = MRV::SetNumber::RLSet,
           .write = [](MRV::DbMRVMeasurementResultAccessorC& result) { result.SetRLSetNo(1); }});
    // H1 belongs to half set 2, so asking for half set 1 removes nothing and still succeeds. The
    // call for 2 further down is the one that takes it.
    EXPECT_TRUE(Model().DeleteOneSetHalfMeasMeasurementRef(1, MRV::SetNumber::HalfSet));
    EXPECT_TRUE(Model().DeleteOneSetRlMeasMeasurementRef(1, MRV::SetNumber::RLSet));
    EXPECT_TRUE(Model().DeleteOneSetHalfMeasMeasurementRef(2, MRV::SetNumber::HalfSet));
    EXPECT_EQ(StoredIds(station), (Ids{L"S1", L"S3"}));
}

TEST_F(SearchTest, ADatabaseErrorHalfWayThroughADeletionLeavesTheJobAsItWas) {
    for (const wchar_t* id : {L"P1", L"P2", L"P3", L"P4"}) {
        Store({.pointId = id});
    }
    const int points = CountRows("technical_point");
    // The card fails as the third observation's point is deleted, after two observations have gone.
    RunSql("CREATE TRIGGER worn_card BEFORE DELETE ON technical_point "
           "WHEN old.point IN (SELECT id FROM point WHERE name = 'P3') BEGIN SELECT RAISE(ABORT, 'worn card'); END;");
    // The whole deletion is one unit of work: the error at P3 also brings back P1 and P2, with
    // their points.
    EXPECT_FALSE(Model().DelAllMeasuerment());
    // The box is the only sign of the failure; an assertion report would fail the test, since none
    // is taken here.
    EXPECT_EQ(boxes.size(), 1U) << "the observer is told";
    EXPECT_EQ(StoredIds(station), (Ids{L"P1", L"P2", L"P3", L"P4"}));
    EXPECT_EQ(CountRows("measurement"), 4);
    EXPECT_EQ(CountRows("technical_point"), points);

    RunSql("DROP TRIGGER worn_card;");
    // The same deletion now goes through, so the failed attempt has left nothing behind that
    // blocks the job.
    EXPECT_TRUE(Model().DelAllMeasuerment());
    EXPECT_EQ(StoredIds(station), Ids());
}

TEST_F(SearchTest, AReadingIsFoundByPointSetAndFace) {
    Store({.pointId = L"P1", .setNumber = 1, .hz = 0.1});
    Store({.pointId = L"P1", .setNumber = 2, .face = FaceKindT::FaceII, .hz = 0.2, .v = 4.7});
    Store({.pointId = L"P2", .setNumber = 2, .hz = 0.3});

    ODM::DbQVRMeasurementRefC ref;
    bool found = false;
    SDI::QVRMeasDataC reading = Model().SearchMeasData(ref, L"P1", 2, FaceKindT::FaceII, found);
    EXPECT_TRUE(found);
    // P1 also has a reading in set 1 with Hz 0.1; 0.2 shows that set and face were both compared.
    EXPECT_EQ(reading.GetHz(), 0.2);
    EXPECT_EQ(ref->GetPointId(), StringC(L"P1"));

    // The set is right but not the face: not found, and the reading is that observation's.
    reading = Model().SearchMeasData(ref, L"P2", 2, FaceKindT::FaceII, found);
    EXPECT_FALSE(found);
    EXPECT_EQ(reading.GetHz(), 0.3);

    ODM::DbQVRMeasurementRefC untouched;
    reading = Model().SearchMeasData(untouched, L"P7", 1, FaceKindT::FaceI, found);
    EXPECT_FALSE(found);
    EXPECT_TRUE(untouched.IsNull());
    // A validity of 0 means that none of the values was measured, so the caller gets an empty
    // reading and not an old one.
    EXPECT_EQ(reading.GetValidity(), 0U);

    Model().vecPoints_Add();
    Model().vecPoints_SetId(L"P1");
    // Without an identifier the search takes the point under the list's cursor, which has just
    // been named P1.
    reading = Model().SearchMeasData(ref, 1, FaceKindT::FaceI, found);
    EXPECT_TRUE(found);
    EXPECT_EQ(reading.GetHz(), 0.1);
}

TEST_F(SearchTest, TheObservationStoredBeforeIsFoundByAllItsNumbers) {
    const auto half = [](MRV::DbMRVMeasurementResultAccessorC& result) { result.SetHalfSetNo(1); };
    Store({.pointId = L"P1", .setNumber = 9, .target = 2, .write = half});
    Store({.pointId = L"P2", .setNumber = 9, .target = 2, .write = half});
    ODM::DbQVRMeasurementRefC ref;
    // Both stored observations fit all these numbers, so walking order decides and P1 is returned.
    EXPECT_TRUE(Model().SearchLastMeasurementForHalfSet(ref, 2, FaceKindT::FaceI, 9, 1, 0, 1));
    ASSERT_FALSE(ref.IsNull());
    EXPECT_EQ(ref->GetPointId(), StringC(L"P1")) << "the first in walking order";
    ODM::DbQVRMeasurementRefC none;
    // Only the face differs from the call above. The result is still true because the walk itself
    // succeeded; the empty reference is what says that nothing was found.
    EXPECT_TRUE(Model().SearchLastMeasurementForHalfSet(none, 2, FaceKindT::FaceII, 9, 1, 0, 1));
    EXPECT_TRUE(none.IsNull());
}

TEST_F(SearchTest, TheLastObservationIsDeletedUnlessItIsTheBackSightThatOpensASet) {
    struct CaseT {
        const char* what;
        MRV::MeasureClassT measureClass;
        int setNumber;
        short target;
        short measuredSets;
        bool deleted;
        std::size_t boxes;
    };
    // Target 1 is the back sight. Set number 9 protects it only when the class is HalfSet: the
    // same number in class 1 is deleted. In set 2 the count of measured sets decides: with 2
    // measured the set is complete, so the deletion is refused and the observer told, while with 1
    // measured the set is still in progress and the back sight goes.
    const CaseT cases[] = {
        {"back sight of set 1", MRV::MeasureClassT::Class1, 1, 1, 0, false, 0},
        {"back sight of a half-set run", MRV::MeasureClassT::HalfSet, 9, 1, 0, false, 0},
        {"back sight of an RL run", MRV::MeasureClassT::RLSet, 10, 1, 0, false, 0},
        {"set number 9 in class 1", MRV::MeasureClassT::Class1, 9, 1, 0, true, 0},
        {"back sight of a set measured already", MRV::MeasureClassT::Class1, 2, 1, 2, false, 1},
        {"back sight of the set in progress", MRV::MeasureClassT::Class1, 2, 1, 1, true, 0},
        {"a fore sight", MRV::MeasureClassT::Class1, 1, 3, 0, true, 0},
    };
    Model().vecPoints_Add();
    Model().vecPoints_SetPosition(0);
    for (const CaseT& each : cases) {
        SCOPED_TRACE(each.what);
        // Boxes add up over the test, so they are cleared to let each case count its own.
        boxes.clear();
        Model().SetMeasClass(each.measureClass);
        Model().SetMeasuredSetNb(each.measuredSets);
        Model().SetrefLastMeasureMent(Store({.pointId = L"P1",
                                             .setNumber = each.setNumber,
                                             .target = each.target,
                                             .face = FaceKindT::FaceII,
                                             .hz = 2.5,
                                             .v = 4.5}));
        double hz = 0.0;
        double v = 0.0;
        // The last two start at -1 because 0 is the expected result; starting from 0 would not
        // show whether they were written.
        short target = 0, set = 0, status = 0, remeasNo = -1, halfSetNo = -1;
        FaceKindT face = FaceKindT::FaceI;
        EXPECT_EQ(Model().DeleteLastMeasurement(hz, v, target, face, set, status, remeasNo, halfSetNo), each.deleted);
        // The values are handed back in every case, including those where the deletion is refused.
        EXPECT_EQ(
            std::tie(hz, v, target, set, status, remeasNo, halfSetNo),
            std::make_tuple(2.5, 4.5, each.target, static_cast<short>(each.setNumber), short{1}, short{0}, short{0}));
        EXPECT_EQ(face, FaceKindT::FaceII);
        EXPECT_EQ(StoredIds(station).empty(), each.deleted);
        EXPECT_EQ(boxes.size(), each.boxes);
        // Where the deletion was refused the observation is still stored. Removing it lets the
        // next case start from an empty station, which its check of the stored identifiers depends
        // on.
        Model().DelAllMeasuerment();
    }

    Model().SetrefLastMeasureMent({});
    double hz = 7.0, v = 7.0;
    short target = 7, set = 7, status = 7, remeasNo = 7, halfSetNo = 7;
    FaceKindT face = FaceKindT::FaceII;
    // With no last observation the call reports it and still returns true, so the result alone
    // does not mean that something was deleted.
    EXPECT_TRUE(Model().DeleteLastMeasurement(hz, v, target, face, set, status, remeasNo, halfSetNo));
    EXPECT_EQ(hz, 7.0) << "nothing is written";
    EXPECT_EQ(TakeAssertions().size(), 1U);
}

TEST_F(SearchTest, TheBackSightIsReadFromTheOldStationFaceByFace) {
    const auto withFirst = [](double distance) {
        return [distance](MRV::DbMRVMeasurementResultAccessorC& result) {
            result.SetbSD1(distance > 0.0);
            result.SetdSD1(distance);
        };
    };
    // The first two rows are the wanted ones, set 1 in each face. The other three differ from them
    // in one respect each, being a second set, a re-measurement and a fore sight, and their Hz
    // values of 9, 8 and 7 would give away a wrong pick.
    Observe(other, {.pointId = L"BS", .hz = 0.25, .v = 1.5, .distance = 50.002, .write = withFirst(50.001)});
    Observe(other, {.pointId = L"BS", .face = FaceKindT::FaceII, .hz = 3.39, .v = GEO::Pi, .distance = 50.003});
    Observe(other, {.pointId = L"BS", .setNumber = 2, .hz = 9.0, .v = 1.5});
    Observe(other, {.pointId = L"BS", .hz = 8.0, .v = 1.5, .status = MeasureStatusT::Remeasured});
    Observe(other, {.pointId = L"P1", .target = 2, .hz = 7.0});
    Model().SetDbOldApplicationRef(other);
    Model().vecPoints_Add();
    Model().vecPoints_SetId(L"BS");
    Model().vecPoints_SetComment(L"pillar");
    // A second point moves the cursor off BS, so the search has to look through the list for the
    // comment and then restore position 1.
    Model().vecPoints_Add();

    StringC id, comment, reflector;
    double hzI = -1, vI = -1, sdI = -1, distI = -1, hzII = -1, vII = -1, sdII = -1, distII = -1;
    float height = -1.0F, constant = -1.0F;
    // The last argument chooses the station: true reads the old one set above, false, further
    // down, the last one.
    EXPECT_TRUE(Model().SearchBSPointMeasData(id, comment, hzI, vI, sdI, distI, hzII, vII, sdII, distII, reflector,
                                              height, constant, true));
    EXPECT_EQ(id, StringC(L"BS"));
    EXPECT_EQ(comment, StringC(L"pillar"));
    EXPECT_EQ(std::tie(hzI, vI, sdI, distI), std::make_tuple(0.25, 1.5, 50.002, 50.001));
    // A zenith angle of exactly π is face II; without a first shot the distance is 0.
    EXPECT_EQ(std::tie(hzII, vII, sdII, distII), std::make_tuple(3.39, GEO::Pi, 50.003, 0.0));
    EXPECT_EQ(height, 1.5F);
    EXPECT_EQ(Model().vecPoints_GetPosition(), 1) << "the cursor is put back";

    // The last station has no back sight: only the comment is written.
    Model().SetLastDbApplicationRef(station);
    StringC untouched = L"none";
    double unset = -1;
    // One variable can stand for all eight values because none of them is written when there is no
    // back sight.
    EXPECT_TRUE(Model().SearchBSPointMeasData(untouched, comment, unset, unset, unset, unset, unset, unset, unset,
                                              unset, reflector, height, constant, false));
    EXPECT_EQ(untouched, StringC(L"none"));
    EXPECT_EQ(unset, -1);
}

TEST_F(SearchTest, AGivenUpStationIsNoLongerAStationButKeepsItsObservations) {
    Store({.pointId = L"BS"});
    Model().SetCreateAppDbFlag(false);
    // While the flag is off, the call refuses and both stations stay in the job.
    EXPECT_FALSE(Model().DeleteLastRLHalfSetApplication());
    EXPECT_EQ(ReadJob().size(), 2U);

    Model().SetCreateAppDbFlag(true);
    EXPECT_TRUE(Model().DeleteLastRLHalfSetApplication());
    // The call clears the flag itself, which is why the repeated call below is refused.
    EXPECT_FALSE(Model().GetCreateAppDbFlag());
    EXPECT_EQ(ReadJob().size(), 1U);
    // The station is not removed but changes its type to Setup, so a search for stations passes it
    // by while its observation can still be read.
    const std::vector<StoredSetupT> retired = ReadJob(MRV::ApplicationType::Setup);
    ASSERT_EQ(retired.size(), 1U);
    EXPECT_EQ(retired[0].observations.size(), 1U);
    EXPECT_FALSE(Model().DeleteLastRLHalfSetApplication()) << "only once";

    Model().SetDbApplicationRef(other);
    // The flag is off by now, so this deletion does not depend on it.
    EXPECT_TRUE(Model().DeleteApplication());
    EXPECT_TRUE(ReadJob().empty());
}

TEST_F(SearchTest, JobWorkIsLastingOrToldAndGone) {
    EXPECT_TRUE(
        MRV::WriteSettings(station, [](MRV::DbMRVApplSettingAccessorC& settings) { settings.SetStationID(L"K1"); }));
    EXPECT_EQ(ReadJob()[0].settings.GetStationID(), StringC(L"K1"));

    // A failure half way through: nothing of it stays, the observer is told, and the assertion follows.
    EXPECT_FALSE(MRV::WriteSettings(station, [](MRV::DbMRVApplSettingAccessorC& settings) {
        settings.SetStationID(L"K2");
        // Thrown after the identifier has been set to K2, so that there is a change to take back.
        // K1 is read again below.
        throw ODM::DbErrorC("worn card");
    }));
    EXPECT_EQ(ReadJob()[0].settings.GetStationID(), StringC(L"K1"));
    EXPECT_EQ(boxes.size(), 1U);
    EXPECT_EQ(TakeAssertions().size(), 1U);

    // A job that is not there is told of, and not made.
    const HFX::JobEntryT missing{ODM::DbDatabaseInfoC(L"nowhere"), HFX::AppSystemInfoC::eDevicesT::Internal};
    EXPECT_FALSE(MRV::InJob(missing, MRV::OnDbError::Tell, [](ODM::DbDatabaseC&) {}));
    // The count includes the box from the failed write above, so this failure adds one.
    EXPECT_EQ(boxes.size(), 2U);
    EXPECT_FALSE(std::filesystem::exists(JobFile().parent_path() / "nowhere.sqlite"));
}

TEST_F(SearchTest, WithoutAJobOnlyTheNamedSearchesReportIt) {
    // Stored while the job is still open: the deletions below need a valid reference, so that the
    // closed job is the one thing that stops them.
    const ODM::DbQVRMeasurementRefC stored = Store({.pointId = L"BS"});
    Model().SetrefLastMeasureMent(stored);
    Model().SetDravelDbApplicationRef(other);
    Model().SetCreateAppDbFlag(true);
    Model().vecPoints_Add();
    HOST::JobStore::Close();

    double hz = 0.0, v = 0.0, sd = 0.0, first = 0.0;
    short target = 0, set = 0, status = 0, remeasNo = 0, halfSetNo = 0;
    FaceKindT face = FaceKindT::FaceI;
    StringC id, comment, reflector;
    float height = 0.0F, constant = 0.0F;
    // Starts as true, so the search has to write false itself for its case to pass.
    bool found = true;
    ODM::DbQVRMeasurementRefC ref;
    // Each row wraps one operation so that they can all be called alike. The last field says
    // whether the operation reports the closed job by an assertion or fails without a word.
    const struct {
        const char* operation;
        std::function<bool()> call;
        bool reports;
    } cases[] = {
        {"DelAllMeasuerment", [&] { return Model().DelAllMeasuerment(); }, true},
        {"DelAllDravelMeasuerment", [&] { return Model().DelAllDravelMeasuerment(); }, true},
        {"DeleteMeasurementRef", [&] { return Model().DeleteMeasurementRef(stored); }, true},
        {"SearchMeasData",
         [&] {
             Model().SearchMeasData(ref, L"BS", 1, face, found);
             // This search returns a reading and not a success flag, so found stands in as its
             // result.
             return found;
         },
         true},
        {"SearchLastMeasurementForHalfSet",
         [&] { return Model().SearchLastMeasurementForHalfSet(ref, 1, face, 1, 1, 0, 0); }, true},
        {"DeleteMeasurementRef by set", [&] { return Model().DeleteMeasurementRef(stored, 1, face); }, false},
        {"DeleteAllSetsMeasurementRef", [&] { return Model().DeleteAllSetsMeasurementRef(1); }, false},
        {"DeleteAllReMeasMeasurementRef", [&] { return Model().DeleteAllReMeasMeasurementRef(); }, false},
        {"DeleteOneSetHalfMeasMeasurementRef", [&] { return Model().DeleteOneSetHalfMeasMeasurementRef(1, 1); }, false},
        {"DeleteOneSetRlMeasMeasurementRef", [&] { return Model().DeleteOneSetRlMeasMeasurementRef(1, 1); }, false},
        {"DeleteOneSetReMeasMeasurementRef", [&] { return Model().DeleteOneSetReMeasMeasurementRef(1, 1); }, false},
        {"DeleteLastMeasurement",
         [&] { return Model().DeleteLastMeasurement(hz, v, target, face, set, status, remeasNo, halfSetNo); }, false},
        {"SearchBSPointMeasData",
         [&] {
             return Model().SearchBSPointMeasData(id, comment, hz, v, sd, first, hz, v, sd, first, reflector, height,
                                                  constant, true);
         },
         false},
        {"DeleteApplication", [&] { return Model().DeleteApplication(); }, false},
        {"DeleteLastRLHalfSetApplication", [&] { return Model().DeleteLastRLHalfSetApplication(); }, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.operation);
        EXPECT_FALSE(each.call());
        // Taking the reports also empties the list, so each operation is judged by its own.
        EXPECT_EQ(TakeAssertions().size(), each.reports ? 1U : 0U);
    }
    EXPECT_TRUE(boxes.empty());
    // The station was not given up, so the flag must still be on; clearing it before the work had
    // succeeded would block a later attempt.
    EXPECT_TRUE(Model().GetCreateAppDbFlag());
}

} // namespace
