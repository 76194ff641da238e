/*
 * Feeds the ZKT file writer with set-ups and records built in memory and checks the text it hands
 * back. Station and Reading give plain data, which a test then changes in the one point it is
 * about. Write runs the writer from Begin through the set-ups to End and parses the result into
 * m_lines; Kinds and Observations read that, so they speak of the latest Write only. Some tests
 * compare the whole file, others just the order of line kinds or a few fields, where the rest
 * would only blur the point.
 */
#include "GEO_Angles.h"
#include "UTL_Units.h"
#include "ZKT_DataExportWriter.h"
#include "ZktReader.h"

#include <gtest/gtest.h>

namespace {

using FaceT = SDI::QVRMeasDataC::FaceKindT;
using MRV::MeasureClassT;
using MRV::MeasureStatusT;
using MRV::ZKTVersionT;

// In the file an angle reads as degrees, a point, then two digits each for minutes and seconds:
// Dms(45, 30, 15) goes out as 45.3015 and Dms(89, 59, 50) as 89.5950.
constexpr double Dms(int degrees, int minutes, double seconds) {
    return degrees * GEO::ArcDegree + minutes * GEO::ArcMinute + seconds * GEO::ArcSecond;
}

/// A station as the field book heads it: job JOB1, back sight BS, fore sight FS, 19 April 2026 from 08:05 to 09:10.
ZKT::SetupT Station(int type, MeasureClassT measureClass = MeasureClassT::Class1, int targets = 2) {
    ZKT::SetupT setup;
    setup.type = type;
    setup.backSight = L"BS";
    setup.foreSight = L"FS";
    // Differs on purpose from the Ito that Reading puts on its records, so the B line tells which
    // one the writer took: the set-up's for type Station, the record's for OtherSets.
    setup.observer = L"Sato";
    setup.date = L"26/04/19";
    setup.measureClass = measureClass;
    // With the preset two targets, these counts give 2122002 in the D line of a set-up of type
    // OtherSets. A station of radial shots shows 9912002 there, whatever sets are entered here.
    setup.hzSets = 2;
    setup.vSets = 1;
    setup.distanceSets = 2;
    setup.shots = 2;
    setup.targets = targets;
    setup.stationId = L"ST1";
    setup.instrumentHeight = 1.45;
    setup.startTime = L"08:05";
    setup.endTime = L"09:10";
    return setup;
}

/// A reading of Hz, V and distance on a 1.5 m prism without constant.
ZKT::RecordT Reading(const wchar_t* point, int target, FaceT face, double hz, double v, double distance) {
    ZKT::RecordT record;
    record.pointId = point;
    // The C line of a header takes this text from the first record beneath it.
    record.group = L"1,1,20.0,1000.0,5.0";
    record.observer = L"Ito";
    record.targetNumber = target;
    // Leads the number after the face letter: face I, set 1, target 2 gives r1002. Tests of radial
    // shots, half sets and RL sets put another value here.
    record.setNumber = 1;
    record.reading.SetFace(face);
    record.reading.SetHz(hz);
    record.reading.SetV(v);
    record.reading.SetSlopeDistance(distance);
    record.reading.SetValidity(
        SDI::QVRMeasDataC::HzValid | SDI::QVRMeasDataC::VValid | SDI::QVRMeasDataC::DistanceValid, 0);
    record.reading.SetReflectorHeight(1.5F);
    return record;
}

// Takes the record by value, so the caller's reading stays as it was. Number 0 is allowed and is
// used for a walk's readings that replace those of the round.
ZKT::RecordT Remeasured(ZKT::RecordT record, int number) {
    record.status = MeasureStatusT::Remeasured;
    record.remeasureNumber = number;
    return record;
}

class ZktWriter : public testing::Test {
protected:
    // The unit settings are one instance shared by the whole process, so they are set anew for
    // each test and not left to what ran before. Whole seconds and three decimals of a metre are
    // what the expected texts rest on.
    ZktWriter() {
        UTL::UnitSettingsC::Instance().SetAngles(UTL::AngleUnitT::DegMinSec, 0, UTL::AngleResolution::Seconds);
        UTL::UnitSettingsC::Instance().SetDistances(UTL::DistUnitT::Metre, 3);
        m_config.SetSelectedJobName(L"JOB1");
    }

    /// The file of these set-ups; every check character is read back.
    std::string Write(ZKTVersionT version, ZKT::SelectionT option,
                      const std::vector<std::pair<ZKT::SetupT, std::vector<ZKT::RecordT>>>& setups) {
        // Version and option are set before the writer is built on the configuration.
        m_config.SetZKTVersion(version);
        m_config.SetOption(option);
        std::string file;
        // The first callback gets each line with its line end, since the text is joined as it
        // comes. The second gets the running count of lines.
        ZKT::FileWriterC writer(
            m_config, [&](const std::string& line) { file += line; }, [&](int count) { m_shown.push_back(count); });
        // Begin has to come before the first set-up and End after the last: they stand for the A
        // and Z lines, which appear even when a set-up has no record.
        writer.Begin();
        for (const auto& [setup, records] : setups) {
            writer.WriteSetup(setup, records);
        }
        writer.End();
        m_lines = ReadZkt(file);
        return file;
    }

    std::string Kinds() const {
        std::string kinds;
        for (const ZktLineT& line : m_lines) {
            kinds += line.kind;
        }
        return kinds;
    }

    /// Face, set and target of each F line, then its Hz.
    std::vector<std::string> Observations() const {
        std::vector<std::string> found;
        for (const ZktLineT& line : m_lines) {
            if (line.kind == "F") {
                // The kind letter is not among the fields, so index 0 is the point, 3 the face,
                // set and target, and 4 the Hz. at throws on a line that is too short.
                found.push_back(line.fields.at(3) + " " + line.fields.at(4));
            }
        }
        return found;
    }

    ZKT::ConfigModelC m_config;
    std::vector<ZktLineT> m_lines;
    // Write adds to this and never clears it, so a second Write in the same test goes on behind
    // the counts of the first. A new test starts empty, as its fixture is built anew.
    std::vector<int> m_shown;
};

// The same station goes out twice. Its second header begins at C, because the B line would repeat
// the text of the one before; C, D and E are written again all the same. Each C line follows its
// own first record: 12.0 and 1013.3 from the back sight, then 20.0 and 1000.0 from the shot.
TEST_F(ZktWriter, StationOfRadialShotsGoesOutAsHalfSetsAndRepeatsNoEqualB) {
    ZKT::RecordT backSight = Reading(L"BS", 1, FaceT::FaceI, 0.0, Dms(90, 0, 0), 100.0);
    backSight.backSightDistance = false; // its distance is not to be used, nor its first shot
    backSight.hasFirstDistance = true;
    backSight.firstDistance = 100.001;
    backSight.group = L"1,1,12.0,1013.3,0.0";
    // The blanks round the point name are there to be dropped: the F line reads P2.
    ZKT::RecordT shot = Reading(L" P2 ", 2, FaceT::FaceI, Dms(45, 30, 15), Dms(89, 59, 50), 55.555);
    shot.code = L"K1";
    shot.reading.SetReflectorHeight(1.6F);
    backSight.reading.SetReflectorHeight(1.6F);
    // The shot is of set 0 and the back sight of set 1, yet both go out under 9, as r9002 and
    // r9001.
    shot.setNumber = 0;
    const auto station = Station(MRV::ApplicationType::Station);

    const std::string file =
        Write(ZKTVersionT::Version2, ZKT::SelectionT::CodeOnly, {{station, {backSight, shot}}, {station, {shot}}});

    EXPECT_EQ(file, "A,02,OstrelQVR,1.2,6,\n"
                    "B,JOB1,BS,FS,Sato,26/04/19,O,\n"
                    "C,1,1,12.0,1013.3,0.0,1,_,\n"
                    "D,ST1,,1.450,0,9912002,08:05,09:10,6,\n"
                    "E,0,-,\n"
                    "F,BS,,1.600,r9001,0.0000,90.0000,,,,,000,,-,\n"
                    "F,P2,K1,1.600,r9002,45.3015,89.5950,55.555,,,,000,,+,\n"
                    "C,1,1,20.0,1000.0,5.0,1,\\,\n"
                    "D,ST1,,1.450,0,9912002,08:05,09:10,6,\n"
                    "E,0,-,\n"
                    "F,P2,K1,1.600,r9002,45.3015,89.5950,55.555,,,,000,,+,\n"
                    "Z,&,\n");
    // Each line but Z is shown as it is written.
    EXPECT_EQ(m_shown, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
}

// Both re-measurements carry the same status, so the change of number from 1 to 2 alone must open
// the second E line. The number itself is not written: both lines read E,1.
TEST_F(ZktWriter, ReMeasurementOpensAStatusLineForEachNewNumber) {
    const auto station = Station(MRV::ApplicationType::OtherSets);
    const ZKT::RecordT first = Reading(L"A1", 1, FaceT::FaceI, 0.0, Dms(90, 0, 0), 50.0);
    const ZKT::RecordT second = Reading(L"A2", 2, FaceT::FaceI, Dms(30, 0, 0), Dms(90, 0, 0), 60.0);
    const ZKT::RecordT again = Remeasured(Reading(L"A2", 2, FaceT::FaceI, Dms(30, 0, 2), Dms(90, 0, 0), 60.0), 1);
    const ZKT::RecordT third = Remeasured(Reading(L"A2", 2, FaceT::FaceI, Dms(30, 0, 1), Dms(90, 0, 0), 60.0), 2);

    const std::string file =
        Write(ZKTVersionT::Version1, ZKT::SelectionT::PointCode, {{station, {first, second, again, third}}});

    EXPECT_EQ(file, "A,01,Z,\n"
                    "B,JOB1,BS,FS,Ito,26/04/19,$,\n"
                    "C,1,1,20.0,1000.0,5.0,1,\\,\n"
                    "D,ST1,,1.450,0,2122002,08:05,09:10,(,\n"
                    "E,0,-,\n"
                    "F,A1,,1.500,r1001,0.0000,90.0000,50.000,,,,000,8,\n"
                    "F,A2,,1.500,r1002,30.0000,90.0000,60.000,,,,000,.,\n"
                    "E,1,.,\n"
                    "F,A2,,1.500,r1002,30.0002,90.0000,60.000,,,,000,0,\n"
                    "E,1,.,\n"
                    "F,A2,,1.500,r1002,30.0001,90.0000,60.000,,,,000,/,\n"
                    "Z,&,\n");
}

// The option decides where the prism constant goes. Version 1 puts it in the place of the code, so
// K1 is lost; Version 2 keeps the code and adds a last field, which stays empty with CodeOnly.
TEST_F(ZktWriter, FourPairsOfVersionAndOption) {
    ZKT::RecordT point = Reading(L"P2", 2, FaceT::FaceII, Dms(225, 30, 15), Dms(270, 0, 10), 55.555);
    point.setNumber = 2;
    point.code = L"K1";
    point.hasFirstDistance = true;
    point.firstDistance = 55.556;
    // In metres here, in millimetres with one decimal in the file: -0.03 goes out as -30.0.
    point.reading.SetPrismConstant(-0.03F);
    point.reading.SetReflectorHeight(1.6F);
    const std::string header = "B,JOB1,BS,FS,Ito,26/04/19,$,\n"
                               "C,1,1,20.0,1000.0,5.0,1,\\,\n"
                               "D,ST1,,1.450,0,2122002,08:05,09:10,(,\n"
                               "E,0,-,\n";
    // Ends before the part that differs, so a case adds the prism field, if there is one, and the
    // check character. The l is face II, and the first distance stands behind the distance.
    const std::string observation = "F,P2,K1,1.600,l2002,225.3015,270.0010,55.555,55.556,,,000,";
    const struct {
        ZKTVersionT version;
        ZKT::SelectionT option;
        std::string file;
    } cases[] = {
        {ZKTVersionT::Version1, ZKT::SelectionT::PointCode, "A,01,Z,\n" + header + observation + "0,\nZ,&,\n"},
        {ZKTVersionT::Version1, ZKT::SelectionT::PrismConstant,
         "A,01,Z,\n" + header + "F,P2,-30.0,1.600,l2002,225.3015,270.0010,55.555,55.556,,,000,\",\nZ,&,\n"},
        {ZKTVersionT::Version2, ZKT::SelectionT::PrismConstant,
         "A,02,OstrelQVR,1.2,6,\n" + header + observation + "-30.0,J,\nZ,&,\n"},
        {ZKTVersionT::Version2, ZKT::SelectionT::CodeOnly,
         "A,02,OstrelQVR,1.2,6,\n" + header + observation + ",\\,\nZ,&,\n"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Write(c.version, c.option, {{Station(MRV::ApplicationType::OtherSets), {point}}}), c.file);
    }
}

TEST_F(ZktWriter, GroupsFollowBasicMattersHalfSetsAndStatus) {
    using R = ZKT::RecordT;
    const auto plain = [](int target = 1) { return Reading(L"P", target, FaceT::FaceI, 0.0, Dms(90, 0, 0), 10.0); };
    // Each call starts from a fresh plain record, so a change made for one case can't reach
    // another.
    const auto with = [&](auto change) {
        R record = plain();
        change(record);
        return record;
    };
    const R basicB = with([](R& r) { r.basicMatterB = true; });
    const R basicC = with([](R& r) { r.basicMatterC = true; });
    const R halfSet = with([](R& r) { r.setNumber = MRV::SetNumber::HalfSet; });
    const R halfSetB = with([](R& r) {
        r.setNumber = MRV::SetNumber::HalfSet;
        r.basicMatterB = true;
    });
    const R inHalfSetRun = with([](R& r) { r.halfSetNumber = 1; });
    const R remeasured1 = Remeasured(plain(), 1);
    const R remeasured1C = with([](R& r) {
        r = Remeasured(r, 1);
        r.basicMatterC = true;
    });
    const R remeasured2 = Remeasured(plain(), 2);
    struct CaseT {
        const char* what;
        std::vector<R> records;
        const char* kinds;
    };
    // ABCDE is the A line and the set-up's header, and each F is a record. Group B on a first
    // record adds BCDE, but with a half set just one more B. Group C adds nothing to a header just
    // written; later it brings C and D. The last case runs ABCDEF, then E, CD and F for number 1,
    // F alone for the same number, then E and F for number 2.
    const CaseT cases[] = {
        {"no observation", {}, "AZ"},
        {"group B on the first record", {basicB, plain()}, "ABCDEBCDEFFZ"},
        {"group C on the first record", {basicC}, "ABCDEFZ"},
        {"group C later", {plain(), basicC}, "ABCDEFCDFZ"},
        {"half set", {halfSet, halfSet}, "ABCDEFFZ"},
        {"half set with group B", {halfSetB}, "ABBCDEFZ"},
        // A first record of a half-set run opens the header as any other: no line of a set-up stands above it.
        {"header on a half-set run's record", {inHalfSetRun, plain()}, "ABCDEFFZ"},
        // The header carries the status of its record.
        {"re-measured first", {remeasured1}, "ABCDEFZ"},
        {"status line before a group", {plain(), remeasured1C, remeasured1, remeasured2}, "ABCDEFECDFFEFZ"},
    };
    for (const CaseT& c : cases) {
        Write(ZKTVersionT::Version2, ZKT::SelectionT::PrismConstant,
              {{Station(MRV::ApplicationType::OtherSets, MeasureClassT::Class1, 1), c.records}});
        EXPECT_EQ(Kinds(), c.kinds) << c.what;
    }
    // Group B on the first record writes its B line again only when the B text changed.
    const R b2 = with([](R& r) {
        r.basicMatterB = true;
        r.observer = L"Ito";
    });
    // Ito is also what plain carries, so the B text is the same throughout. The second set-up
    // gives CDE for its header, CDE for group B and then its F, without a B line.
    Write(ZKTVersionT::Version2, ZKT::SelectionT::PrismConstant,
          {{Station(MRV::ApplicationType::OtherSets), {plain()}}, {Station(MRV::ApplicationType::OtherSets), {b2}}});
    EXPECT_EQ(Kinds(), "ABCDEFCDECDEFZ");
}

// The half-set number must not hold the header back: without a new B and D line, Kato's readings
// would stand under the observer and station of the set-up before.
TEST_F(ZktWriter, AHalfSetStationOfAHalfSetRunStandsUnderItsOwnHeader) {
    // A class-9 set-up of another observer, each record of half set 1, after a class-1 set-up of the same job.
    ZKT::SetupT halfSets = Station(MRV::ApplicationType::OtherSets, MeasureClassT::HalfSet, 2);
    halfSets.stationId = L"ST2";
    std::vector<ZKT::RecordT> records;
    for (int target = 1; target <= 2; ++target) {
        records.push_back(Reading(L"H", target, FaceT::FaceI, Dms(20 * target, 0, 0), Dms(90, 0, 0), 30.0));
        records.back().setNumber = MRV::SetNumber::HalfSet;
        records.back().halfSetNumber = 1;
        records.back().observer = L"Kato";
    }
    Write(ZKTVersionT::Version2, ZKT::SelectionT::CodeOnly,
          {{Station(MRV::ApplicationType::OtherSets), {Reading(L"A1", 1, FaceT::FaceI, 0.0, Dms(90, 0, 0), 50.0)}},
           {halfSets, records}});
    EXPECT_EQ(Kinds(), "ABCDEFBCDEFFZ");
    EXPECT_EQ(m_lines.at(6).fields.at(3), "Kato");
    EXPECT_EQ(m_lines.at(8).fields.at(0), "ST2");
}

TEST_F(ZktWriter, EveryReadingOfAWalkedStationStandsUnderItsOwnStatus) {
    // Set 2 walked, set 2 again, then all sets: the first walk and the set-1 readings of the last are first
    // observations, the second walk and the set-2 readings of the last re-measurements 2 and 3.
    ZKT::SetupT station = Station(MRV::ApplicationType::Station);
    // Target 1 is the back sight, any other is P2. V and distance are the same throughout, so a
    // reading is told apart by face, set, target and Hz.
    const auto read = [](int target, int set, FaceT face, double hz, MeasureStatusT status, int number) {
        ZKT::RecordT record = Reading(target == 1 ? L"BS" : L"P2", target, face, hz, Dms(90, 0, 0), 50.0);
        record.setNumber = set;
        record.status = status;
        record.remeasureNumber = number;
        return record;
    };
    const MeasureStatusT first = MeasureStatusT::Observed;
    const MeasureStatusT again = MeasureStatusT::Remeasured;
    // Of these 14 readings 12 go out: the two of set 0 were read again as set 1 and are left out.
    // The order stays as observed, and an E line comes where the status changes: four first
    // observations, two again, four first, two again.
    std::vector<ZKT::RecordT> records = {
        read(1, 0, FaceT::FaceI, Dms(0, 0, 5), first, 0),    read(2, 0, FaceT::FaceI, Dms(45, 0, 5), first, 0),
        read(1, 2, FaceT::FaceII, Dms(270, 0, 0), first, 1), read(2, 2, FaceT::FaceII, Dms(315, 0, 0), first, 1),
        read(2, 2, FaceT::FaceI, Dms(135, 0, 0), first, 1),  read(1, 2, FaceT::FaceI, Dms(90, 0, 0), first, 1),
        read(1, 2, FaceT::FaceII, Dms(270, 0, 2), again, 2), read(2, 2, FaceT::FaceII, Dms(315, 0, 2), again, 2),
        read(1, 1, FaceT::FaceI, Dms(0, 0, 0), first, 3),    read(2, 1, FaceT::FaceI, Dms(45, 0, 0), first, 3),
        read(2, 1, FaceT::FaceII, Dms(225, 0, 0), first, 3), read(1, 1, FaceT::FaceII, Dms(180, 0, 0), first, 3),
        read(1, 2, FaceT::FaceII, Dms(270, 0, 3), again, 3), read(2, 2, FaceT::FaceII, Dms(315, 0, 3), again, 3),
    };
    const auto statusOfEachF = [this] {
        std::vector<std::string> found;
        std::string status;
        // An E line holds for the F lines below it until the next E, so the last status seen is
        // carried along.
        for (const ZktLineT& line : m_lines) {
            if (line.kind == "E") {
                status = line.fields.at(0);
            } else if (line.kind == "F") {
                found.push_back(status + " " + line.fields.at(3) + " " + line.fields.at(4));
            }
        }
        return found;
    };
    const std::vector<std::string> expected = {"0 l2001 270.0000", "0 l2002 315.0000", "0 r2002 135.0000",
                                               "0 r2001 90.0000",  "1 l2001 270.0002", "1 l2002 315.0002",
                                               "0 r1001 0.0000",   "0 r1002 45.0000",  "0 l1002 225.0000",
                                               "0 l1001 180.0000", "1 l2001 270.0003", "1 l2002 315.0003"};

    Write(ZKTVersionT::Version2, ZKT::SelectionT::CodeOnly, {{station, records}});
    EXPECT_EQ(Kinds(), "ABCDEFFFFEFFEFFFFEFFZ");
    EXPECT_EQ(statusOfEachF(), expected);

    // A walk of earlier days stored the set-1 readings that took the round's place as re-measured: they are first
    // observations all the same.
    records[8] = read(1, 1, FaceT::FaceI, Dms(0, 0, 0), again, 3);
    records[9] = read(2, 1, FaceT::FaceI, Dms(45, 0, 0), again, 3);
    // Only the stored status of two readings has changed, so the same expected list must come out.
    Write(ZKTVersionT::Version2, ZKT::SelectionT::CodeOnly, {{station, records}});
    EXPECT_EQ(statusOfEachF(), expected);
}

TEST_F(ZktWriter, RLSetGoesOutFaceIForwardThenFaceIIBackOnceWhole) {
    std::vector<ZKT::RecordT> records;
    for (int target = 1; target <= 3; ++target) {
        for (const FaceT face : {FaceT::FaceI, FaceT::FaceII}) {
            // Face II is half a circle further on, so target 1 gives 10.0000 and 190.0000 and the
            // face can be read from the Hz.
            const double hz = Dms(10 * target, 0, 0) + (face == FaceT::FaceII ? GEO::Pi : 0.0);
            records.push_back(Reading(L"P", target, face, hz, Dms(90, 0, 0), 20.0));
            // MRV::SetNumber::RLSet goes out as set 1, as in r1001.
            records.back().setNumber = MRV::SetNumber::RLSet;
        }
    }
    records.push_back(records.front()); // beyond the set: held back for good
    // Face I reaches the count only after face II has passed it: that set never goes out.
    std::vector<ZKT::RecordT> unbalanced = {records[1], records[3], records[5], records[0], records[2]};

    Write(ZKTVersionT::Version1, ZKT::SelectionT::PointCode,
          {{Station(MRV::ApplicationType::OtherSets, MeasureClassT::RLSet, 3), records},
           {Station(MRV::ApplicationType::OtherSets, MeasureClassT::RLSet, 2), unbalanced}});

    EXPECT_EQ(Observations(), (std::vector<std::string>{"r1001 10.0000", "r1002 20.0000", "r1003 30.0000",
                                                        "l1003 210.0000", "l1002 200.0000", "l1001 190.0000"}));
    // The second set-up leaves its header CDE without a single F; its B line would repeat the
    // first and is not written.
    EXPECT_EQ(Kinds(), "ABCDEFFFFFFCDEZ");
    // Held-back lines count as they are read: A, 4 header lines, 7 F, then 3 header lines and 5 F.
    EXPECT_EQ(m_shown.back(), 20);
}

// The round's Hz are 5 seconds off those of the walk, so 0.0000 in the output shows that the
// walk's reading was kept and 0.0005 that the round's was. The readings go out in the order
// walked, not sorted by target or face.
TEST_F(ZktWriter, WalkedStationKeepsSetsAndLeavesOutTheRoundItReadAgain) {
    ZKT::SetupT station = Station(MRV::ApplicationType::Station);
    ZKT::RecordT roundBS = Reading(L"BS", 1, FaceT::FaceI, Dms(0, 0, 5), Dms(90, 0, 0), 100.0);
    ZKT::RecordT roundP2 = Reading(L"P2", 2, FaceT::FaceI, Dms(45, 0, 5), Dms(90, 0, 0), 50.0);
    roundBS.setNumber = roundP2.setNumber = 0;
    // The walk's readings in place of the round's carry no re-measurement number, nor those it takes for the first
    // time.
    const ZKT::RecordT walkBS = Remeasured(Reading(L"BS", 1, FaceT::FaceI, 0.0, Dms(90, 0, 0), 100.0), 0);
    const ZKT::RecordT walkP2 = Remeasured(Reading(L"P2", 2, FaceT::FaceI, Dms(45, 0, 0), Dms(90, 0, 0), 50.0), 0);
    const ZKT::RecordT walkP2II = Reading(L"P2", 2, FaceT::FaceII, Dms(225, 0, 0), Dms(270, 0, 0), 50.0);
    const ZKT::RecordT walkBSII = Reading(L"BS", 1, FaceT::FaceII, Dms(180, 0, 0), Dms(270, 0, 0), 100.0);
    // Number 2 is what opens the second E line. The walk's readings marked re-measured with number
    // 0 stand under the header's E, together with those observed for the first time.
    const ZKT::RecordT again = Remeasured(Reading(L"P2", 2, FaceT::FaceI, Dms(45, 0, 1), Dms(90, 0, 0), 50.0), 2);
    const std::vector<ZKT::RecordT> records = {roundBS, roundP2, walkBS, walkP2, walkP2II, walkBSII, again};

    Write(ZKTVersionT::Version2, ZKT::SelectionT::CodeOnly, {{station, records}});

    EXPECT_EQ(Kinds(), "ABCDEFFFFEFZ");
    EXPECT_EQ(m_lines.at(1).fields.at(3), "Sato"); // the station's own observer
    // The sets are counted as for type OtherSets, not as the 9912002 of radial shots, though the
    // type is still Station and the B line keeps the set-up's own observer.
    EXPECT_EQ(m_lines.at(3).fields.at(4), "2122002");
    EXPECT_EQ(Observations(), (std::vector<std::string>{"r1001 0.0000", "r1002 45.0000", "l1002 225.0000",
                                                        "l1001 180.0000", "r1002 45.0001"}));
    // Without a reading taken again or a set beyond the first, the station is one of radial shots.
    Write(ZKTVersionT::Version2, ZKT::SelectionT::CodeOnly, {{station, {roundBS, roundP2}}});
    // The same two round readings now go out, with their 5 seconds and under 9, because nothing
    // has taken their place.
    EXPECT_EQ(Observations(), (std::vector<std::string>{"r9001 0.0005", "r9002 45.0005"}));
}

} // namespace
