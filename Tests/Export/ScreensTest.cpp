/*
 * Plays whole export sessions on the screen of application 14058 and judges them by the boxes
 * shown and the bytes left on disk. StoreSetup fills whichever job is current, so a job command
 * that changes it has to come first. Do then works the parameter page, F1 starts the export, and
 * Exported names the file the checks look for. Put lays down earlier or damaged files beforehand.
 * Questions and messages open as boxes, which the tests answer in the order they come.
 */
#include "Field.h"
#include "GEO_Angles.h"
#include "GEO_Dates.h"
#include "HFX_Jobs.h"
#include "MRV_JobRecords.h"
#include "ZktReader.h"

#include <filesystem>
#include <fstream>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using FaceT = SDI::QVRMeasDataC::FaceKindT;

// The three parts are added with their own signs, so a negative angle needs the minus on each:
// Dms(-1, 30, 0) is minus half a degree.
constexpr double Dms(int degrees, int minutes, double seconds) {
    return degrees * GEO::ArcDegree + minutes * GEO::ArcMinute + seconds * GEO::ArcSecond;
}

/// One observation as another field program stores it in a set-up of type 17000.
struct StoredT {
    // Only the pointer is kept, so the text has to outlive the StoreSetup call that reads it.
    const wchar_t* point;
    short target;
    double hz;
    double distance;
};

/// How that program heads a set-up and marks its records.
struct KindT {
    MRV::MeasureClassT measureClass = MRV::MeasureClassT::Class1;
    // Shows in the observation field of the F line: set 1 gives r1001 for target 1,
    // MRV::SetNumber::HalfSet gives r9001.
    short setNumber = 1;
    short halfSetNumber = 0;
    const wchar_t* observer = L"Ito";
};

class ExportField : public FieldTest {
protected:
    /// Stores a class-1 set-up (2 Hz sets, 1 V set, 2 distance sets) of 19 April 2026, 08:05 to 09:10, in the current
    /// job, through the host's job database, with each observation in face I on a 1.5 m prism.
    void StoreSetup(const wchar_t* station, const std::vector<StoredT>& observations, const KindT& kind = {}) {
        Call([&] {
            HFX::JobDatabaseC handle;
            ODM::DbDatabaseC* job = handle.Open();
            // ASSERT_NE returns from the lambda alone. Without a job it leaves before the
            // transaction begins, so nothing is stored.
            ASSERT_NE(job, nullptr);
            ODM::DbTransactionC transaction;
            transaction.Begin();
            const ODM::DbApplicationRefC setup =
                job->AddApplication(L"Sets", ODM::ApplicationKindT::Survey, MRV::ApplicationType::OtherSets);
            MRV::DbMRVApplSettingAccessorC settings;
            settings.SetGenericResult(setup.GetGenericResult());
            settings.SetStationID(station);
            settings.SetBackSightName(L"BS");
            settings.SetForSightName(L"FS");
            settings.SetStationHeight(1.45);
            settings.SetMeasClass(kind.measureClass);
            settings.SetMeasMode(MRV::MeasureModeT::HzVDistance);
            settings.SetHzSets(2);
            settings.SetVSets(1);
            settings.SetSDSets(2);
            // Counts the stored records, not the distinct targets: a list that reads ten targets
            // twice sets 20 here.
            settings.SetForsightPtNum(static_cast<short>(observations.size()));
            settings.SetStartTime(GEO::MakeDate({2026, 4, 19, 8, 5, 0}));
            settings.SetEndTime(GEO::MakeDate({2026, 4, 19, 9, 10, 0}));
            for (const StoredT& stored : observations) {
                SDI::QVRMeasDataC reading;
                reading.SetFace(FaceT::FaceI);
                reading.SetHz(stored.hz);
                reading.SetV(Dms(90, 0, 0));
                reading.SetSlopeDistance(stored.distance);
                reading.SetValidity(
                    SDI::QVRMeasDataC::HzValid | SDI::QVRMeasDataC::VValid | SDI::QVRMeasDataC::DistanceValid, 0);
                reading.SetReflectorHeight(1.5F);
                // A new result for each observation. The accessor is attached before its setters
                // run, and the record is handed to AddMeasurement only once it is filled.
                const ODM::DbGenericResultC record;
                MRV::DbMRVMeasurementResultAccessorC result;
                result.Attach(record);
                result.SetForsightNo(stored.target);
                result.SetSetsNumber(kind.setNumber);
                result.SetHalfSetNo(kind.halfSetNumber);
                // The export carries this text into the C line, which then starts
                // C,1,1,20.0,1000.0,5.0.
                result.SetstrGroupC(L"1,1,20.0,1000.0,5.0");
                // The observer is stored with the record, not with the set-up, and the B line of
                // these exports takes it from there.
                result.SetstrOperatorName(kind.observer);
                job->AddMeasurement(setup, stored.point, reading, record, 0.0);
            }
            transaction.End();
        });
    }

    // Builds the path only and creates nothing.
    fs::path Exported(const std::string& name) const { return DataFolder() / "internal" / "data" / (name + ".ZKT"); }

    // Makes missing folders and replaces whatever the file held. The temporary stream closes at
    // the end of its statement, so the content is complete before the next command reads it.
    static void Put(const fs::path& path, const std::string& content) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
};

TEST_F(ExportField, ChosenJobGoesOutWithItsOwnObservationsInCp932) {
    Do("job OTHER");
    // A universal character name takes exactly four hex digits, so the second point is one kanji
    // followed by the digit 1.
    StoreSetup(L"\u73fe\u5834\u0031", {{L"A1", 1, 0.0, 50.0}, {L"\u70b91", 2, Dms(30, 0, 0), 60.0}});
    Do("job default");
    StoreSetup(L"HERE", {{L"H1", 1, 0.0, 10.0}});

    Do("start 14058");
    EXPECT_EQ(Value("Job"), "default");
    EXPECT_EQ(Value("File name"), "default");
    // No file name is typed, yet the file expected below is OTHER.ZKT: choosing the job carries
    // the name along.
    Do("set Job OTHER\nset Version \"Version 1\"\nchoose Option 1\nkey F1");

    // The literal is split before each digit 1 that follows a kanji, because a hex escape swallows
    // every hex digit after it and would take the 1 into the byte.
    EXPECT_EQ(ReadFileBytes(Exported("OTHER").string()), "A,01,Z,\n"
                                                         "B,OTHER,BS,FS,Ito,26/04/19,Z,\n"
                                                         "C,1,1,20.0,1000.0,5.0,1,\\,\n"
                                                         "D,\x8c\xbb\x8f\xea"
                                                         "1,,1.450,0,2122002,08:05,09:10,A,\n"
                                                         "E,0,-,\n"
                                                         "F,A1,,1.500,r1001,0.0000,90.0000,50.000,,,,000,8,\n"
                                                         "F,\x93\x5f"
                                                         "1,,1.500,r1002,30.0000,90.0000,60.000,,,,000,^,\n"
                                                         "Z,&,\n");
    // Called for its reading back of the check characters; the lines it returns are not needed
    // here.
    ReadZkt(ReadFileBytes(Exported("OTHER").string()));
    // Back on the parameter page, ready for the next export.
    EXPECT_EQ(Value("Job"), "OTHER");
    EXPECT_TRUE(Offers("F1"));
    EXPECT_FALSE(fs::exists(Exported("default")));
}

TEST_F(ExportField, AHalfSetRunOfAnotherProgramStandsUnderItsOwnHeader) {
    StoreSetup(L"ST1", {{L"A1", 1, 0.0, 50.0}});
    // Class 9, every record of half set 1, observed by another hand.
    StoreSetup(L"ST2", {{L"H1", 1, 0.0, 30.0}, {L"H2", 2, Dms(20, 0, 0), 40.0}},
               {MRV::MeasureClassT::HalfSet, MRV::SetNumber::HalfSet, 1, L"Kato"});
    Do("start 14058\nkey F1");

    const std::vector<ZktLineT> lines = ReadZkt(ReadFileBytes(Exported("default").string()));
    std::string kinds;
    for (const ZktLineT& line : lines) {
        kinds += line.kind;
    }
    // A position in this string is an index into lines: 6 is the second B, 8 the second D, 10 the
    // first F beneath it. On any other layout ASSERT_EQ ends the test before the fixed indexes
    // below are used.
    ASSERT_EQ(kinds, "ABCDEFBCDEFFZ");
    EXPECT_EQ(lines[6].fields, (std::vector<std::string>{"default", "BS", "FS", "Kato", "26/04/19"}));
    EXPECT_EQ(lines[8].fields.at(0), "ST2");
    EXPECT_EQ(lines[10].fields.at(0), "H1");
    EXPECT_EQ(lines[10].fields.at(3), "r9001");
}

// Prism constant is valid under both versions and survives the change. Code only does not go with
// Version 1, so a change to that version puts Point code in its place. The export at the end is of
// a job without observations, which still gives a file: the A line, with 01 for Version 1, and the
// Z line.
TEST_F(ExportField, EveryVersionKeepsAValidOption) {
    Do("start 14058");
    EXPECT_EQ(Value("Version"), "Version 2");
    EXPECT_EQ(Value("Option"), "Code only");
    Do("set Version \"Version 1\"");
    EXPECT_EQ(Value("Option"), "Point code");
    Do("set Option \"Prism constant\"\nset Version \"Version 2\"");
    EXPECT_EQ(Value("Option"), "Prism constant");
    Do("set Option \"Code only\"\nset Version \"Version 1\"");
    EXPECT_EQ(Value("Option"), "Point code");
    EXPECT_TRUE(Try("set Option \"Code only\""));
    Do("key F1");
    EXPECT_EQ(ReadFileBytes(Exported("default").string()), "A,01,Z,\nZ,&,\n");
}

TEST_F(ExportField, FileNameThatLeavesTheDataFolderIsRefused) {
    Do("start 14058\nset \"File name\" ../outside\nkey F1");
    ASSERT_TRUE(IsBoxOpen());
    EXPECT_THAT(Screen(), testing::HasSubstr("../outside"));
    Do("answer ok");
    EXPECT_EQ(Value("File name"), "../outside");
    EXPECT_TRUE(Offers("F1"));
    // Counted from internal/data, ../outside would land in internal, so a stray file would show
    // there. The data folder is missing too: the name is judged before the folder is made.
    EXPECT_FALSE(fs::exists(DataFolder() / "internal" / "outside.ZKT"));
    EXPECT_FALSE(fs::exists(DataFolder() / "internal" / "data"));

    // A control character of the second block (here U+0085, the next-line code) is refused as the others are.
    Do("set \"File name\" \"a\xc2\x85"
       "b\"\nkey F1");
    ASSERT_TRUE(IsBoxOpen());
    EXPECT_THAT(Screen(), testing::HasSubstr("can't hold"));
    Do("answer ok");
    EXPECT_FALSE(fs::exists(DataFolder() / "internal" / "data"));
}

TEST_F(ExportField, EarlierFileIsReplacedOnlyWhenTheObserverAgrees) {
    Put(Exported("default"), "earlier\n");
    Do("start 14058\nkey F1");
    ASSERT_TRUE(IsBoxOpen());
    Do("answer no");
    EXPECT_EQ(ReadFileBytes(Exported("default").string()), "earlier\n");
    // After a no the page is still there and F1 asks anew.
    Do("key F1\nanswer yes");
    EXPECT_EQ(ReadFileBytes(Exported("default").string()), "A,02,OstrelQVR,1.2,6,\nZ,&,\n");
}

TEST_F(ExportField, FullDiskAndUnwritableTargetAreToldAndLeaveNoHalfFile) {
    StoreSetup(L"ST1", {{L"A1", 1, 0.0, 50.0}, {L"A2", 2, Dms(30, 0, 0), 60.0}});
    // An earlier export of the name, and what an export killed in mid-write left beside it.
    Put(Exported("full"), "earlier\n");
    fs::path stale = Exported("full");
    // += joins text without a separator, so this is full.ZKT.part in the same folder; /= would
    // give a path below full.ZKT.
    stale += ".part";
    Put(stale, "A,02,Ostrel");
    Do("start 14058\nset \"File name\" full");
    // A file-size limit of 40 bytes: the system would end the program by its signal, which the host ignores, so the
    // write fails as on a full disk.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    rlimit small = before;
    small.rlim_cur = 40;
    setrlimit(RLIMIT_FSIZE, &small);
    Do("key F1\nanswer yes");
    // The limit holds for the whole process, so it is lifted before the first check: a failed
    // ASSERT returns at once and would leave it on for later tests.
    setrlimit(RLIMIT_FSIZE, &before);
    ASSERT_TRUE(IsBoxOpen());
    EXPECT_THAT(Screen(), testing::HasSubstr("full.ZKT was not written"));
    Do("answer ok");
    // The old content stands although the observer agreed to replace it, so a new file may take
    // the name only once it is whole.
    EXPECT_EQ(ReadFileBytes(Exported("full").string()), "earlier\n");
    EXPECT_FALSE(fs::exists(stale));

    // A folder under the file's name.
    fs::create_directories(Exported("blocked") / "inside");
    // The folder is not empty, so no file can be renamed over it. F1 leads straight to the failure
    // message here, without a question about replacing.
    Do("set \"File name\" blocked\nkey F1");
    ASSERT_TRUE(IsBoxOpen());
    EXPECT_THAT(Screen(), testing::HasSubstr("blocked.ZKT was not written"));
    Do("answer ok");
    EXPECT_TRUE(fs::is_directory(Exported("blocked") / "inside"));
    // Nothing but the folder and the earlier file is left: no half file under either name, nor beside it.
    for (const auto& entry : fs::directory_iterator(Exported("blocked").parent_path())) {
        EXPECT_TRUE(entry.path() == Exported("blocked") || entry.path() == Exported("full")) << entry.path();
    }
    EXPECT_TRUE(Offers("F1"));
}

TEST_F(ExportField, AJobThatCantBeReadToItsEndLeavesNoFileAndKeepsAnEarlierOne) {
    // Default is made current again, so the job whose file is removed is a listed one but not the
    // one in use.
    Do("job OTHER\njob default\nstart 14058\nset Job OTHER");
    // The job goes away after it was listed: reading it fails.
    fs::remove(DataFolder() / "internal" / "job" / "OTHER.sqlite");
    Do("key F1");
    ASSERT_TRUE(IsBoxOpen());
    EXPECT_THAT(Screen(), testing::HasSubstr("There is no job OTHER."));
    Do("answer ok");
    // Two boxes come one after the other, each with its own answer: first why the job could not be
    // read, then what became of the file.
    ASSERT_TRUE(IsBoxOpen());
    EXPECT_THAT(Screen(), testing::HasSubstr("OTHER.ZKT was not written"));
    Do("answer ok");
    // A file closed by its Z line would pass for the whole job in the office.
    EXPECT_FALSE(fs::exists(Exported("OTHER")));
    // is_empty throws on a missing folder, so this also shows that the folder was made; no part
    // file may be left in it.
    EXPECT_TRUE(fs::is_empty(Exported("OTHER").parent_path()));

    Put(Exported("OTHER"), "earlier\n");
    // The yes belongs to the question about replacing, which comes before the job is read.
    Do("key F1\nanswer yes");
    ASSERT_TRUE(IsBoxOpen()); // the missing job
    Do("answer ok");
    ASSERT_TRUE(IsBoxOpen());
    EXPECT_THAT(Screen(), testing::HasSubstr("OTHER.ZKT was kept"));
    Do("answer ok");
    EXPECT_EQ(ReadFileBytes(Exported("OTHER").string()), "earlier\n");
    EXPECT_TRUE(Offers("F1"));
}

TEST_F(ExportField, AJobDamagedPartWayLeavesNoFile) {
    // Enough set-ups that the job's later records lie on pages of their own.
    for (int setup = 1; setup <= 12; ++setup) {
        std::vector<StoredT> observations;
        for (short target = 1; target <= 20; ++target) {
            observations.push_back({L"P", target, Dms(target, 0, 0), 50.0});
        }
        // The temporary that Format makes lives to the end of this full expression, so its text
        // stays valid for the whole call.
        StoreSetup(StringC::Format(L"ST%d", setup).GetWide().c_str(), observations);
    }
    Do("job OTHER\nstart 14058\nset Job default");
    const fs::path job = DataFolder() / "internal" / "job" / "default.sqlite";
    std::string bytes = ReadFileBytes(job.string());
    // The last quarter of the file scrambled, as a worn card gives it back.
    const std::size_t page = 4096;
    // Dividing and multiplying by the page rounds the start down to a page border: for 100000
    // bytes, 75000 / 4096 is 18, and 18 * 4096 is 73728. The pages before it stay whole, so the
    // damage is met only part way.
    for (std::size_t at = bytes.size() * 3 / 4 / page * page; at < bytes.size(); ++at) {
        bytes[at] = static_cast<char>(0x5a);
    }
    Put(job, bytes);
    Do("key F1");
    ASSERT_TRUE(IsBoxOpen());
    // SQLite words this error as "database disk image is malformed", and its text reaches the
    // observer.
    EXPECT_THAT(Screen(), testing::HasSubstr("malformed"));
    Do("answer ok");
    ASSERT_TRUE(IsBoxOpen());
    EXPECT_THAT(Screen(), testing::HasSubstr("default.ZKT was not written"));
    Do("answer ok");
    EXPECT_FALSE(fs::exists(Exported("default")));
    EXPECT_TRUE(fs::is_empty(Exported("default").parent_path()));
}

TEST_F(ExportField, IdentifiersTheFileCantHoldAreShownBeforeTheFileTakesItsName) {
    // ñ1 and é1 would both read ?1 in the office: two points made one.
    StoreSetup(L"ST\u00e9", {{L"A1", 1, 0.0, 50.0},
                             {L"\u00f11", 2, Dms(10, 0, 0), 51.0},
                             {L"\u00e91", 3, Dms(20, 0, 0), 52.0},
                             {L"\U00020BB7\u91ce\u5bb6", 4, Dms(30, 0, 0), 53.0}});
    Put(Exported("default"), "earlier\n");
    Do("start 14058\nkey F1\nanswer yes");
    ASSERT_TRUE(IsBoxOpen());
    std::string screen = Screen();
    EXPECT_THAT(screen, testing::HasSubstr("-- question: The file can't hold these identifiers as typed: "
                                           "ST\u00e9 as ST?, \u00f11 as ?1, \u00e91 as ?1, "
                                           "\U00020BB7\u91ce\u5bb6 as ?\u91ce\u5bb6. Write it all the same?"));
    EXPECT_THAT(screen, testing::Not(testing::HasSubstr("A1 as")));
    Do("answer no");
    EXPECT_EQ(ReadFileBytes(Exported("default").string()), "earlier\n");
    EXPECT_TRUE(Offers("F1"));
    // A no to this late question has to clear the part file away as well.
    for (const auto& entry : fs::directory_iterator(Exported("default").parent_path())) {
        EXPECT_EQ(entry.path(), Exported("default"));
    }

    // The first yes replaces the earlier file, the second accepts the changed identifiers.
    Do("key F1\nanswer yes\nanswer yes");
    const std::vector<ZktLineT> lines = ReadZkt(ReadFileBytes(Exported("default").string()));
    std::vector<std::string> points;
    for (const ZktLineT& line : lines) {
        if (line.kind == "D") {
            EXPECT_EQ(line.fields.at(0), "ST?");
        } else if (line.kind == "F") {
            points.push_back(line.fields.at(0));
        }
    }
    EXPECT_EQ(points, (std::vector<std::string>{"A1", "?1", "?1", "?\x96\xec\x89\xc6"}));

    // A long list is cut to what a box shows, and the rest counted.
    Do("key F6\njob MANY");
    std::vector<std::wstring> ids;
    for (int target = 1; target <= 10; ++target) {
        ids.push_back(L"\u00f1" + std::to_wstring(target));
    }
    // Each target read twice: an identifier is named once, however often the file holds it.
    std::vector<StoredT> many;
    // ids is complete before its c_str pointers are taken: growing it afterwards could move the
    // strings and leave the pointers in many dangling.
    for (int round = 0; round < 2; ++round) {
        for (std::size_t i = 0; i < ids.size(); ++i) {
            many.push_back({ids[i].c_str(), static_cast<short>(i + 1), Dms(static_cast<int>(i), 0, 0), 50.0});
        }
    }
    StoreSetup(L"ST1", many);
    Do("start 14058\nkey F1");
    ASSERT_TRUE(IsBoxOpen());
    screen = Screen();
    // Ten identifiers differ: eight are named and two counted. Counting the 20 records instead
    // would give 12 more. ST1 can be written as typed and takes no place in the list.
    EXPECT_THAT(screen, testing::HasSubstr("\u00f18 as ?8, 2 more. Write it all the same?"));
    Do("answer no");
    EXPECT_FALSE(fs::exists(Exported("MANY")));
}

TEST_F(ExportField, QuitClosesTheApplicationAndTheCommandStartsItAgain) {
    Do("command 14058");
    EXPECT_THAT(Screen(), testing::HasSubstr("Export to ZKT"));
    Do("key F6");
    EXPECT_THAT(Screen(), testing::Not(testing::HasSubstr("Export to ZKT")));
    Do("start 14058");
    EXPECT_THAT(Screen(), testing::HasSubstr("Export to ZKT"));
}

} // namespace
