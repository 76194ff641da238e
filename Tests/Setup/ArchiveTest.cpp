// The configuration archive: the order of its values is the format that earlier starts have left on the instrument.

#include "Book.h"
#include "Field.h"
#include "GEO_Angles.h"
#include "HFX_Texts.h"
#include "MRV_Archive.h"

#include <fstream>

namespace {

constexpr int Entries = MRV::ConfigModelC::UserClassCount;

/// The instrument height that the archive keeps last, and so the one that counts.
constexpr double InstrumentHeight = 1.563;

/// User class `entry`: class, mode and type, then the Hz, V and distance sets, each within its range.
int UserValue(int entry, int value) {
    constexpr int ranges[] = {9, 4, 3, 3, 3, 2};
    return (entry + value) % ranges[value] + 1;
}

/// An archive as a start that kept this configuration writes it, value by value in the documented order. The
/// instrument height stands in it twice. `damaged` is the user class whose class is one that no class has.
ARC::ArchiveC WrittenByHand(double firstHeight = InstrumentHeight, int damaged = -1) {
    ARC::ArchiveC archive;
    archive.WriteString(L"road");             // job
    archive.WriteString(L"K. Sato");          // operator
    archive.WriteInt(1);                      // export version
    archive.WriteInt(3);                      // option
    archive.WriteString(L"kerb mark");        // station comment
    archive.WriteInt(3);                      // weather: rain
    archive.WriteInt(4);                      // wind: fresh
    archive.WriteDouble(18.5);                // °C
    archive.WriteDouble(1008.0);              // hPa
    archive.WriteInt(7);                      // class: three sets
    archive.WriteInt(2);                      // mode: Hz and V
    archive.WriteInt(3);                      // type: manual
    archive.WriteInt(3);                      // Hz sets
    archive.WriteInt(2);                      // V sets
    archive.WriteInt(1);                      // distance sets
    archive.WriteDouble(45 * GEO::ArcSecond); // double angle
    archive.WriteDouble(30 * GEO::ArcSecond); // difference
    archive.WriteDouble(50 * GEO::ArcSecond); // vertical
    archive.WriteDouble(0.015);               // between sets
    archive.WriteDouble(0.010);               // within a half set
    archive.WriteString(L"ST7");              // station
    archive.WriteBool(true);                  // eccentric
    archive.WriteString(L"ST6");              // last station
    archive.WriteString(L"");                 // no display mask
    archive.WriteDouble(firstHeight);         // instrument height, first copy
    archive.WriteString(L"P9");               // proposed station
    archive.WriteDouble(1.420);               // proposed height
    for (int entry = 0; entry < Entries; ++entry) {
        for (int value = 0; value < 6; ++value) {
            archive.WriteInt(entry == damaged && value == 0 ? 42 : UserValue(entry, value));
        }
        for (int tolerance = 0; tolerance < 5; ++tolerance) {
            archive.WriteDouble(entry + tolerance / 10.0);
        }
        archive.WriteString(StringC::Format(L"class %d", entry));
        archive.WriteString(StringC::Format(L"note %d", entry));
        archive.WriteBool(entry < 2);
    }
    archive.WriteDouble(InstrumentHeight);
    for (const bool step : {true, false, true, false, true, true, false}) {
        archive.WriteBool(step);
    }
    return archive;
}

class ArchiveField : public FieldTest {
protected:
    /// Runs `work` on the host's thread with a configuration that its archive controller has just restored.
    void WithConfiguration(const std::function<void(MRV::ConfigModelC&, MRV::ArchiveControllerC&)>& work) {
        Call([&] {
            const UTL::RefPtrC<MRV::ConfigModelC> configuration(new MRV::ConfigModelC());
            MRV::ArchiveControllerC archiveController(configuration.Get());
            work(*configuration, archiveController);
        });
    }
};

TEST_F(ArchiveField, AnArchiveInTheDocumentedOrderRestoresEveryValue) {
    WithConfiguration([](MRV::ConfigModelC& c, MRV::ArchiveControllerC& archiveController) {
        ARC::ArchiveC archive = WrittenByHand(1.111);
        archiveController.RestoreConfig(&archive);
        EXPECT_EQ(c.strJobName.ToUtf8(), "road");
        EXPECT_EQ(c.strOperator.ToUtf8(), "K. Sato");
        EXPECT_EQ(c.ZKTVersion, MRV::ZKTVersionT::Version1);
        EXPECT_EQ(c.strStationComment.ToUtf8(), "kerb mark");
        EXPECT_EQ(c.Weather, MRV::WeatherT::Rain);
        EXPECT_EQ(c.Wind, MRV::WindT::Fresh);
        EXPECT_EQ(c.Temperature, 18.5);
        EXPECT_EQ(c.Pressure, 1008.0);
        EXPECT_EQ(c.MeasClass, MRV::MeasureClassT::ThreeSets);
        EXPECT_EQ(c.MeasMode, MRV::MeasureModeT::HzV);
        EXPECT_EQ(c.MeasType, MRV::MeasureTypeT::Manual);
        EXPECT_EQ(c.nHzSets, 3);
        EXPECT_EQ(c.nVSets, 2);
        EXPECT_EQ(c.nSDSets, 1);
        EXPECT_EQ(c.dBaikakuTol, 45 * GEO::ArcSecond);
        EXPECT_EQ(c.dKansokuTol, 30 * GEO::ArcSecond);
        EXPECT_EQ(c.dVKakusaTol, 50 * GEO::ArcSecond);
        EXPECT_EQ(c.dSDSetTol, 0.015);
        EXPECT_EQ(c.dSDHalfSetTol, 0.010);
        EXPECT_EQ(c.strStationID.ToUtf8(), "ST7");
        EXPECT_TRUE(c.StationOffset);
        EXPECT_EQ(c.strLastStationID.ToUtf8(), "ST6");
        EXPECT_TRUE(c.GetDisplayMask().IsEmpty());
        EXPECT_EQ(c.dHi, InstrumentHeight);
        EXPECT_EQ(c.strProposedStationID.ToUtf8(), "P9");
        EXPECT_EQ(c.dProposedHi, 1.420);
        for (int entry = 0; entry < Entries; ++entry) {
            SCOPED_TRACE(entry);
            EXPECT_EQ(c.UserClass[entry], UserValue(entry, 0));
            EXPECT_EQ(c.UserType[entry], UserValue(entry, 2));
            EXPECT_EQ(c.UserSDSets[entry], UserValue(entry, 5));
            EXPECT_EQ(c.UserBaikakuTol[entry], entry + 0.0);
            EXPECT_EQ(c.UserSDSetTol[entry], entry + 0.4);
            EXPECT_EQ(c.UserName[entry], StringC::Format(L"class %d", entry));
            EXPECT_EQ(c.UserComment[entry], StringC::Format(L"note %d", entry));
            EXPECT_EQ(c.UserUsed[entry], entry < 2);
        }
        EXPECT_TRUE(c.StepLastSettings);
        EXPECT_FALSE(c.StepClass);
        EXPECT_TRUE(c.StepTolerance);
        EXPECT_FALSE(c.StepAtmosphere);
        EXPECT_TRUE(c.StepStation);
        EXPECT_TRUE(c.CoordMode);
        EXPECT_FALSE(c.StepSpare);

        // What is stored reads back as the same bytes.
        ARC::ArchiveC stored;
        archiveController.StoreConfig(&stored);
        EXPECT_EQ(stored.GetBytes(), WrittenByHand().GetBytes());
    });
}

TEST_F(ArchiveField, AShortArchiveChangesNothingBeforeTheDefaultsAreGiven) {
    WithConfiguration([](MRV::ConfigModelC& c, MRV::ArchiveControllerC& archiveController) {
        c.strOperator = L"kept";
        c.strProposedStationID = L"kept";
        const std::string whole = WrittenByHand().GetBytes();
        ARC::ArchiveC shortened(whole.substr(0, whole.size() - 1));
        EXPECT_THROW(archiveController.RestoreConfig(&shortened), ARC::ArchiveErrorC);
        EXPECT_EQ(c.strOperator.ToUtf8(), "kept");
        EXPECT_EQ(c.strProposedStationID.ToUtf8(), "kept");

        archiveController.RestoreConfig(nullptr);
        EXPECT_TRUE(c.strOperator.IsEmpty());
        EXPECT_EQ(c.Temperature, 25.0);
        EXPECT_EQ(c.Pressure, 1020.0);
        EXPECT_EQ(c.nHzSets, 2);
        EXPECT_EQ(c.dBaikakuTol, 15 * GEO::ArcSecond);
        EXPECT_EQ(c.dSDHalfSetTol, 0.02);
        EXPECT_EQ(c.GetDisplayMask(), StringC(HFX::HostText::DefaultMask));
        EXPECT_EQ(c.strProposedStationID.ToUtf8(), "kept");
    });
}

TEST_F(ArchiveField, AUserClassOutOfRangeIsPassedOverAndNeverReachesTheStation) {
    WithConfiguration([](MRV::ConfigModelC& c, MRV::ArchiveControllerC& archiveController) {
        ARC::ArchiveC archive = WrittenByHand(InstrumentHeight, 1);
        archiveController.RestoreConfig(&archive);
        EXPECT_TRUE(c.UserUsed[0]);
        EXPECT_EQ(c.UserName[0], StringC(L"class 0"));
        // Nothing of the damaged entry is taken, its name included.
        EXPECT_FALSE(c.UserUsed[1]);
        EXPECT_NE(c.UserClass[1], 42);
        EXPECT_TRUE(c.UserName[1].IsEmpty());
        EXPECT_EQ(c.UserName[2], StringC(L"class 2"));
    });

    // The same archive left by an earlier start: the observer takes the damaged class from the list and leaves the
    // class page with Esc, and sets the station up.
    const std::filesystem::path folder = DataFolder() / "config";
    std::filesystem::create_directories(folder);
    ARC::ArchiveC archive = WrittenByHand(InstrumentHeight, 0);
    {
        std::ofstream file(folder / "17387.archive", std::ios::binary);
        file << archive.GetBytes();
    }
    Do(R"(job damaged
start 17387
key ESC
set "Last settings" no
set Class yes
set Tolerances no
set "From control points" no
set Station yes
key F1
expect "== Class"
key F3
expect "User classes")");
    EXPECT_THAT(Screen(), testing::Not(testing::HasSubstr("class 0")));
    Do(R"(key F1
expect "== Class"
key ESC
expect "Set-up steps"
set Class no
key F1
expect "== Station"
set "Station ID" D1
key F1
expect Orientation)");
    std::vector<StoredSetupT> stations;
    Call([&] { stations = ReadJob(); });
    ASSERT_EQ(stations.size(), 1U);
    // The archive's own class: three sets.
    EXPECT_EQ(stations[0].settings.GetMeasClass(), MRV::MeasureClassT::ThreeSets);
}

} // namespace
