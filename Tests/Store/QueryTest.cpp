/*
 * Checks the queries and references of the job database: finders for applications, walks over a
 * station's observations, filters on technical points, and the generic records hung on them. An
 * observation joins a station to a technical point of its own, and technical points of one
 * identifier share a point record. Most tests store through the fixture and read back through a
 * query, in the order of storing unless another is asked for. The later ones cover deletion,
 * restart, rollback and the conversion of values.
 */
#include "JobFixture.h"

#include "Store/JobStore.h"

using Class = SDI::CoordinateClassT;
using ODM::ApplicationKindT;
using ODM::DbApplicationSortCriterionC;

namespace {

class QueryTest : public JobTest {
protected:
    ODM::DbApplicationRefC Station(const wchar_t* name, int type = 17387) {
        return Job().AddApplication(name, ApplicationKindT::Survey, type);
    }

    /// A technical point of this class for a new or known point identifier.
    ODM::DbTechnicalPointRefC Determination(const StringC& id, Class coordinateClass,
                                            const ODM::DbApplicationRefC& application = {}) {
        // The identifier is looked up first so that a second determination shares the point record
        // instead of doubling it.
        ODM::DbPointRefC point = HFX::FindPointById(Job(), id);
        if (point.IsNull()) {
            point = Job().AddPoint();
            point->SetId(id);
        }
        auto technicalPoint = Job().AddTechnicalPoint();
        technicalPoint->SetPoint(point);
        technicalPoint->SetCoordinateClass(coordinateClass);
        // Without an application the technical point belongs to no station, and a filter by
        // application is not meant to be tested with it.
        if (!application.IsNull()) {
            technicalPoint->SetApplication(application);
        }
        return technicalPoint;
    }

    // Keeps the query's order and any repeated identifiers, so the tests can check both.
    std::vector<std::wstring> Points(const ODM::DbTechnicalPointFilterListC& filters) {
        std::vector<std::wstring> ids;
        for (auto walk = ODM::DbTechnicalPointC::Query(Job(), filters); walk.IsValid(); walk.Next()) {
            ids.push_back(walk.GetRef()->GetPoint()->GetId().GetWide());
        }
        return ids;
    }
};

TEST_F(QueryTest, ApplicationsComeOldestFirstOrNewestFirstWithinTheirTypes) {
    Station(L"ST1");
    Station(L"setup", 65000);
    // Stored between the two stations to show that the order follows age and not the list of
    // types: asking for 17000 and 17387 gives ST1, imported, ST2. The application of type 65000
    // appears in neither result.
    Station(L"imported", 17000);
    Station(L"ST2");
    EXPECT_EQ(Applications(DbApplicationSortCriterionC::OldestFirst, {17000, 17387}),
              (std::vector<std::wstring>{L"ST1", L"imported", L"ST2"}));
    EXPECT_EQ(Applications(DbApplicationSortCriterionC::NewestFirst, {17387}),
              (std::vector<std::wstring>{L"ST2", L"ST1"}));
}

TEST_F(QueryTest, ARetiredStationLeavesItsTypeButKeepsItsRecord) {
    const auto station = Station(L"ST1");
    station->GetGenericResult().SetValue("_StationID", ODM::DbValueC(L"ST1"));
    // The type is changed through the station's record, yet the station itself must show it: the
    // finder for 17387 no longer yields it, and GetType on the reference held since before gives
    // 65000.
    station->GetGenericResult().SetApplicationType(65000);
    EXPECT_TRUE(Applications({}, {17387}).empty());
    EXPECT_EQ(station->GetType(), 65000);
    ODM::DbValueC value;
    EXPECT_TRUE(station->GetGenericResult().GetValue("_StationID", value));
    EXPECT_EQ(value.GetString().GetWide(), L"ST1");
}

TEST_F(QueryTest, MeasurementsComeInStoringOrderAndEveryStationHasASet) {
    const auto st1 = Station(L"ST1");
    const auto st2 = Station(L"ST2");
    // A station without observations still has a set that can be dereferenced; it is empty, not
    // null.
    EXPECT_TRUE(st1->GetMeasurementSet()->IsEmpty());
    // P2 comes before P1 and comes twice, so neither sorting by name nor merging of equal
    // identifiers would pass.
    for (const wchar_t* id : {L"BS", L"P2", L"P1", L"P2"}) {
        Observe(st1, id);
    }
    Observe(st2, L"P9");
    EXPECT_FALSE(st1->GetMeasurementSet()->IsEmpty());
    EXPECT_EQ(PointIds(*st1->GetMeasurementSet()), (std::vector<std::wstring>{L"BS", L"P2", L"P1", L"P2"}));
    EXPECT_EQ(PointIds(*st2->GetMeasurementSet()), std::vector<std::wstring>{L"P9"});
}

TEST_F(QueryTest, EachObservationHasATechnicalPointOfItsOwnThatFindsItsMeasurement) {
    const auto station = Station(L"ST1");
    // Both sightings are of P1, so only the angles 0.25 and 0.75 tell which measurement a query
    // has found.
    const auto first = Observe(station, L"P1", 0.25);
    const auto second = Observe(station, L"P1", 0.75);
    EXPECT_FALSE(first->GetTechnicalPoint() == second->GetTechnicalPoint());
    EXPECT_TRUE(first->GetTechnicalPoint()->GetPoint() == second->GetTechnicalPoint()->GetPoint())
        << "one point record for one identifier";

    auto found = ODM::DbQVRMeasurementC::Query(*station->GetMeasurementSet(), {second->GetTechnicalPoint()});
    ASSERT_TRUE(found.IsValid());
    EXPECT_TRUE(found.GetRef() == second);
    EXPECT_DOUBLE_EQ(found.GetRef()->GetMeasData().GetHz(), 0.75);
    found.Next();
    EXPECT_FALSE(found.IsValid());
    // Past the end the walk gives a null reference rather than throwing.
    EXPECT_TRUE(found.GetRef().IsNull());

    const auto other = Station(L"ST2");
    // The search is bound to the set it is given: the same technical point finds nothing in
    // another station's set.
    EXPECT_FALSE(ODM::DbQVRMeasurementC::Query(*other->GetMeasurementSet(), {second->GetTechnicalPoint()}).IsValid());
}

TEST_F(QueryTest, AWalkOverAStationReadsEveryObservationAsTheJobHoldsItAlsoAfterAChangeInMidWalk) {
    const auto station = Station(L"ST1");
    const auto other = Station(L"ST2");
    const auto p1 = Observe(station, L"P1", 0.1);
    const auto p2 = Observe(station, L"P2", 0.2);
    const auto p3 = Observe(station, L"P3", 0.3);
    const auto p4 = Observe(station, L"P4", 0.4);
    const auto elsewhere = Observe(other, L"P1", 0.9);
    // Written before the walk starts, so that a value read ahead and kept would show as the old
    // note later on.
    p4.GetGenericResult().SetValue("_Note", ODM::DbValueC(L"as stored"));

    struct ReadT {
        std::wstring id;
        double hz;
        std::wstring note;
    };
    // Where a record has no note, GetValue leaves the empty value as it is and the text comes out
    // empty.
    const auto read = [](const ODM::DbQVRMeasurementRefC& measurement) {
        ODM::DbValueC note;
        measurement.GetGenericResult().GetValue("_Note", note);
        return ReadT{measurement->GetPointId().GetWide(), measurement->GetMeasData().GetHz(),
                     note.GetString().GetWide()};
    };
    const ODM::DbMeasurementSetC& set = *station->GetMeasurementSet();
    std::vector<ReadT> walked;
    // Collected before the walk because p3 can no longer be asked for its technical point once it
    // is deleted.
    const std::vector<ODM::DbTechnicalPointRefC> points = {p1->GetTechnicalPoint(), p2->GetTechnicalPoint(),
                                                           p3->GetTechnicalPoint(), p4->GetTechnicalPoint()};
    for (const auto& point : points) {
        // One query for each point over the same set. A miss adds a "none" entry, so the results
        // keep the positions of the points.
        auto found = ODM::DbQVRMeasurementC::Query(set, {point});
        walked.push_back(found.IsValid() ? read(found.GetRef()) : ReadT{L"none", 0.0, L""});
        // Happens after P2 has been read and before P3 is looked for, so both changes concern
        // entries still to come.
        if (point == points[1]) {
            // With the walk half way, P3 is taken back and P4's record changed.
            p3.Delete();
            p4.GetGenericResult().SetValue("_Note", ODM::DbValueC(L"changed"));
        }
    }
    ASSERT_EQ(walked.size(), 4U);
    EXPECT_EQ(walked[0].id, L"P1");
    EXPECT_DOUBLE_EQ(walked[0].hz, 0.1);
    EXPECT_EQ(walked[1].id, L"P2");
    EXPECT_DOUBLE_EQ(walked[1].hz, 0.2);
    // Only the observation was deleted. Its technical point still exists, so the query finds
    // nothing instead of throwing.
    EXPECT_EQ(walked[2].id, L"none") << "a deleted observation is not found";
    EXPECT_EQ(walked[3].id, L"P4");
    EXPECT_DOUBLE_EQ(walked[3].hz, 0.4);
    EXPECT_EQ(walked[3].note, L"changed");

    // The same point identifier at another station is that station's own observation.
    auto there = ODM::DbQVRMeasurementC::Query(*other->GetMeasurementSet(), {elsewhere->GetTechnicalPoint()});
    ASSERT_TRUE(there.IsValid());
    EXPECT_DOUBLE_EQ(there.GetRef()->GetMeasData().GetHz(), 0.9);
    EXPECT_FALSE(ODM::DbQVRMeasurementC::Query(set, {elsewhere->GetTechnicalPoint()}).IsValid());
    // Reads P1 of the first station after the queries on the other one, whose P1 has the angle
    // 0.9. The two must not be mixed up.
    EXPECT_DOUBLE_EQ(read(p1).hz, 0.1) << "and the first station reads as before";
}

TEST_F(QueryTest, ClassFiltersYieldWhatTheWalksAndTheExportLookFor) {
    const auto station = Station(L"ST1");
    HOST::JobStore::AddControlPoint(L"K1", SDI::PositionC(100.0, 200.0, 10.0));
    // Needs an application of its own, so that it is not counted with the observations of ST1.
    Determination(L"C1", Class::Computed, Station(L"JP_Mirvane"));
    Determination(L"ST1", Class::Station, station);
    Observe(station, L"P1");
    Observe(Station(L"ST2"), L"P2");

    const struct {
        Class filter;
        std::vector<std::wstring> ids;
    } cases[] = {
        {Class::Control, {L"K1", L"C1"}},         {Class::Computed, {L"C1"}}, {Class::Measured, {L"P1", L"P2"}},
        {Class::MeasuredInSetup, {L"P1", L"P2"}}, {Class::Station, {L"ST1"}},
    };
    for (const auto& row : cases) {
        ODM::DbTechnicalPointFilterListC filters;
        filters.Add(ODM::DbTechPointCoordinateClassFilterC{row.filter});
        EXPECT_EQ(Points(filters), row.ids) << "class " << static_cast<int>(row.filter);
    }

    ODM::DbTechnicalPointFilterListC ofStation;
    ofStation.Add(ODM::DbTechPointCoordinateClassFilterC{Class::Measured});
    // Filters in one list must all hold: P1 and P2 are both measured, but only P1 belongs to this
    // station.
    ofStation.Add(ODM::DbTechPointApplicationFilterC{station});
    EXPECT_EQ(Points(ofStation), std::vector<std::wstring>{L"P1"});

    ODM::DbTechnicalPointFilterListC byId;
    byId.Add(ODM::DbTechPointIdFilterC{L"K1"});
    byId.Add(ODM::DbTechPointCoordinateClassFilterC{Class::Control});
    const auto control = ODM::DbTechnicalPointC::Query(Job(), byId);
    ASSERT_TRUE(control.IsValid());
    const SDI::CoordinatesC coordinates = control.GetRef()->GetCoordinates();
    EXPECT_EQ(coordinates.GetClass(), Class::Control);
    EXPECT_DOUBLE_EQ(coordinates.GetPosition().GetX(), 100.0);
    EXPECT_DOUBLE_EQ(coordinates.GetPosition().GetY(), 200.0);
    EXPECT_DOUBLE_EQ(coordinates.GetPosition().GetH(), 10.0);

    ODM::DbTechnicalPointFilterListC unknown;
    unknown.Add(ODM::DbTechPointIdFilterC{L"nowhere"});
    EXPECT_TRUE(Points(unknown).empty());
}

TEST_F(QueryTest, AWalkSurvivesTheDeletionOfItsItemsAndDeletedThingsThrowOnUse) {
    const auto station = Station(L"ST1");
    for (const wchar_t* id : {L"P1", L"P2", L"P3"}) {
        Observe(station, id);
    }
    std::vector<ODM::DbQVRMeasurementRefC> deleted;
    std::vector<ODM::DbTechnicalPointRefC> deletedPoints;
    // Each round deletes the item the walk stands on, and Next must still reach the one after it.
    // Three deleted entries at the end prove that none was skipped.
    for (auto walk = station->GetMeasurementSet()->GetIterator(); walk.IsValid(); walk.Next()) {
        const auto measurement = walk.GetRef();
        const auto technicalPoint = measurement->GetTechnicalPoint();
        EXPECT_THROW(technicalPoint->Delete(), ODM::DbErrorC) << "an observation still hangs on it";
        // The observation has to go first, as a technical point cannot be deleted while one refers
        // to it.
        measurement.Delete();
        technicalPoint->Delete();
        // The references are kept beyond the deletion to check below that using them throws.
        deleted.push_back(measurement);
        deletedPoints.push_back(technicalPoint);
    }
    ASSERT_EQ(deleted.size(), 3U);
    EXPECT_TRUE(station->GetMeasurementSet()->IsEmpty());
    EXPECT_EQ(CountRows(JobFile(), "technical_point"), 0);

    const auto& measurement = deleted.front();
    EXPECT_THROW(measurement->GetMeasData(), ODM::DbErrorC);
    EXPECT_THROW(measurement->GetGenericResult(), ODM::DbErrorC);
    EXPECT_THROW(measurement->GetPointId(), ODM::DbErrorC);
    EXPECT_THROW(measurement.Delete(), ODM::DbErrorC);
    EXPECT_THROW(deletedPoints.front()->GetCoordinates(), ODM::DbErrorC);
    // A deleted point as the filter is an error, unlike an existing point without an observation,
    // which gives an empty result.
    EXPECT_THROW(ODM::DbQVRMeasurementC::Query(*station->GetMeasurementSet(), {deletedPoints.front()}), ODM::DbErrorC);

    // Null references throw the database's own error when used, so callers can handle them like
    // any other failure.
    EXPECT_THROW(ODM::DbApplicationRefC()->GetName(), ODM::DbErrorC);
    EXPECT_THROW(ODM::DbQVRMeasurementRefC().GetGenericResult(), ODM::DbErrorC);
    EXPECT_THROW(Job().AddMeasurement({}, L"P1", Reading(0, 0, 0), {}, 0), ODM::DbErrorC);
}

TEST_F(QueryTest, ARecordKeepsItsTypesAndItsStoredCopyAcrossARestart) {
    const auto station = Station(L"ST1");
    ODM::DbGenericResultC record;
    // The casts choose the stored type: long and short are kept apart and must come back as Long
    // and Short.
    record.SetValue("_SetsNumber", ODM::DbValueC(static_cast<long>(3)));
    record.SetValue("_ForsightNo", ODM::DbValueC(static_cast<short>(2)));
    record.SetValue("_dSD1", ODM::DbValueC(25.1234, ODM::DbValueC::QuantityT::Length));
    record.SetValue("_strCommentC", ODM::DbValueC(L"東京 mark"));
    record.SetValue("_bSD1", ODM::DbValueC(true));
    // Sets a key for the second time; the later value 4 replaces 2.
    record.SetValue("_ForsightNo", ODM::DbValueC(static_cast<short>(4)));
    SDI::QVRMeasDataC reading = Reading(1.25, 1.75, 25.1234);
    reading.SetFace(SDI::QVRMeasDataC::FaceKindT::FaceII);
    reading.SetReflectorName(L"Round prism");
    reading.SetReflectorHeight(1.5F);
    reading.SetPrismConstant(-0.0175F);
    reading.SetZltUsed(true);
    Job().AddMeasurement(station, L"P1", reading, record, 46000.5);
    record.SetValue("_bSD1", ODM::DbValueC(false)); // after storing: the stored copy stays as it was

    Reopen();
    // The station is found anew because the references from before belong to the closed job. The
    // local reading is a plain value and can still be compared.
    const auto stations = ODM::DbApplicationFinderC(Job()).Find(ODM::DbApplTypeFilterC({17387}), {});
    ASSERT_TRUE(stations.IsValid());
    const auto walk = stations.GetRef()->GetMeasurementSet()->GetIterator();
    ASSERT_TRUE(walk.IsValid());
    const auto measurement = walk.GetRef();
    const SDI::QVRMeasDataC stored = measurement->GetMeasData();
    EXPECT_DOUBLE_EQ(stored.GetHz(), 1.25);
    EXPECT_DOUBLE_EQ(stored.GetV(), 1.75);
    EXPECT_DOUBLE_EQ(stored.GetSlopeDistance(), 25.1234);
    EXPECT_EQ(stored.GetFace(), SDI::QVRMeasDataC::FaceKindT::FaceII);
    EXPECT_EQ(stored.GetValidity(), reading.GetValidity());
    EXPECT_EQ(stored.GetReflectorName().GetWide(), L"Round prism");
    // Compared exactly, so the float must pass through storage without any rounding.
    EXPECT_EQ(stored.GetReflectorHeight(), 1.5F);
    EXPECT_EQ(stored.GetPrismConstant(), -0.0175F);
    EXPECT_TRUE(stored.GetZltUsed());
    EXPECT_EQ(measurement->GetPointId().GetWide(), L"P1");

    const ODM::DbGenericResultC result = measurement->GetGenericResult();
    using TypeT = ODM::DbValueC::TypeT;
    const struct {
        const char* key;
        TypeT type;
    } types[] = {{"_SetsNumber", TypeT::Long},
                 {"_ForsightNo", TypeT::Short},
                 {"_dSD1", TypeT::Double},
                 {"_strCommentC", TypeT::Text},
                 {"_bSD1", TypeT::Bool}};
    for (const auto& row : types) {
        ODM::DbValueC value;
        ASSERT_TRUE(result.GetValue(row.key, value)) << row.key;
        EXPECT_EQ(value.GetType(), row.type) << row.key;
    }
    ODM::DbValueC value;
    result.GetValue("_SetsNumber", value);
    EXPECT_EQ(value.GetLong(), 3);
    result.GetValue("_ForsightNo", value);
    EXPECT_EQ(value.GetShort(), 4);
    result.GetValue("_dSD1", value);
    // The length must come back bit for bit, not merely close to it.
    EXPECT_EQ(value.GetDouble(), 25.1234);
    EXPECT_EQ(value.GetQuantity(), ODM::DbValueC::QuantityT::Length);
    result.GetValue("_strCommentC", value);
    EXPECT_EQ(value.GetString().GetWide(), L"東京 mark");
    result.GetValue("_bSD1", value);
    EXPECT_TRUE(value.GetBool());

    // A missing key gives false and leaves the caller's value alone, so a default set beforehand
    // survives.
    ODM::DbValueC untouched(static_cast<short>(7));
    EXPECT_FALSE(result.GetValue("_Missing", untouched));
    EXPECT_EQ(untouched.GetShort(), 7);
}

TEST_F(QueryTest, AStationsRecordIsWrittenThroughAndSharedByItsCopies) {
    const auto station = Station(L"ST1");
    ODM::DbGenericResultC record = station->GetGenericResult();
    // Copied before the value is set, so it can read 2 only if both copies stand for the same
    // stored record.
    const ODM::DbGenericResultC copy = record;
    record.SetValue("_HzSets", ODM::DbValueC(static_cast<short>(2)));
    ODM::DbValueC value;
    ASSERT_TRUE(copy.GetValue("_HzSets", value));
    EXPECT_EQ(value.GetShort(), 2);
    ASSERT_TRUE(station->GetGenericResult().GetValue("_HzSets", value)) << "a record fetched again reads the change";
    {
        // The block ends without End, so the transaction is rolled back and the 3 is lost. Both
        // the copy and the store must then be back at 2.
        ODM::DbTransactionC transaction;
        transaction.Begin();
        record.SetValue("_HzSets", ODM::DbValueC(static_cast<short>(3)));
    }
    ASSERT_TRUE(copy.GetValue("_HzSets", value));
    EXPECT_EQ(value.GetShort(), 2) << "what was rolled back is not read from memory";
}

TEST_F(QueryTest, NumbersReadAsAnotherKindAreConvertedAndClamped) {
    using ODM::DbValueC;
    // Values beyond the target's range stop at its limits: 40000 becomes 32767 as a short.
    EXPECT_EQ(DbValueC(static_cast<long>(40000)).GetShort(), 32767);
    EXPECT_EQ(DbValueC(static_cast<long>(-40000)).GetShort(), -32768);
    // Fractions are cut off, not rounded: 2.9 gives 2.
    EXPECT_EQ(DbValueC(2.9, DbValueC::QuantityT::Length).GetLong(), 2);
    // The limit is that of 32 bits, also on platforms where long is wider.
    EXPECT_EQ(DbValueC(1e12, DbValueC::QuantityT::Length).GetLong(), 2147483647);
    EXPECT_EQ(DbValueC(static_cast<short>(-5)).GetDouble(), -5.0);
    // Text is not parsed as a number, and below a short is not taken for a bool nor a bool for
    // text; each gives the empty value of the kind asked for.
    EXPECT_EQ(DbValueC(L"12").GetLong(), 0);
    EXPECT_FALSE(DbValueC(static_cast<short>(1)).GetBool());
    EXPECT_TRUE(DbValueC(true).GetString().IsEmpty());
    EXPECT_EQ(DbValueC().GetType(), DbValueC::TypeT::Empty);
}

TEST_F(QueryTest, CorrectionsComeOldestFirst) {
    // The larger factor is stored first, so a result sorted by value would come out the other way
    // round.
    for (const double factor : {1.0001, 0.9998}) {
        SDI::AtmosphereC correction;
        correction.SetScaleFactor(factor);
        correction.SetTemperature(21.5);
        Job().AddCorrection(correction);
    }
    auto walk = ODM::DbQVRCorrectionC::Query(Job());
    ASSERT_TRUE(walk.IsValid());
    EXPECT_DOUBLE_EQ(walk.GetRef()->GetCorrectionData().GetScaleFactor(), 1.0001);
    EXPECT_DOUBLE_EQ(walk.GetRef()->GetCorrectionData().GetTemperature(), 21.5);
    walk.Next();
    EXPECT_DOUBLE_EQ(walk.GetRef()->GetCorrectionData().GetScaleFactor(), 0.9998);
}

} // namespace
