// The rows that the set checks judge are those that the job holds, whatever the observer stores, deletes or gives up.

#include "Book.h"
#include "Field.h"
#include "Gui/Screen.h"
#include "MRV_Application.h"

#include <map>
#include <tuple>

namespace {

using KeyT = std::tuple<int, int, int>;
using AnglesT = std::map<KeyT, std::pair<double, double>>;

// Compares two tables of angles keyed by set, face and target: one rebuilt from the stored job's
// records, the other copied from the rows of the running application's sets model. SetUp drives
// the screens up to the start of the walk, and the tests then press keys and call ExpectInStep
// after storing, deleting and leaving a set. A zenith angle below pi counts as face I, which is
// how both tables get their face.
int FaceOf(double v) { return v < GEO::Pi ? 1 : 2; }

/// The reading of each set, face and target that the station's records hold: a reading taken again replaces the
/// earlier one in what its set includes.
AnglesT JobAngles() {
    AnglesT angles;
    const std::vector<StoredSetupT> stations = ReadJob();
    if (stations.empty()) {
        return angles;
    }
    for (const MRV::ObservationT& observation : stations.back().observations) {
        const MRV::DbMRVMeasurementResultAccessorC& result = observation.result;
        const KeyT key{result.GetSetsNumber(), FaceOf(observation.reading.GetV()), result.GetForsightNo()};
        const auto earlier = angles.find(key);
        // Records are folded in stored order, so a later one wins. A remeasured record with
        // nothing earlier under its key is taken whole; otherwise only its included angles replace
        // the old ones. With Hz included and V not, {1.0, 1.5} followed by {1.1, 1.6} gives {1.1,
        // 1.5}.
        if (earlier == angles.end() || result.GetMeasStatus() != MRV::MeasureStatusT::Remeasured) {
            angles[key] = {observation.reading.GetHz(), observation.reading.GetV()};
            continue;
        }
        if (result.GetbIncludeHz()) {
            earlier->second.first = observation.reading.GetHz();
        }
        if (result.GetbIncludeV()) {
            earlier->second.second = observation.reading.GetV();
        }
    }
    return angles;
}

class RowsInStep : public FieldTest {
protected:
    void SetUp() override {
        Call([&] {
            auto started = std::make_unique<MRV::SetsApplicationC>();
            // The pointer is taken before the move, which leaves the unique_ptr null.
            m_application = started.get();
            ASSERT_TRUE(HOST::Screen::StartApplication(std::move(started)));
        });
        // Class 1 in the guided type, whose walk asks between sets.
        Do(R"(station 1000.000 2000.000 51.550
target BS 1120.000 2000.000 52.100
target P1 1040.000 2030.000 51.000
target P2 990.000 2075.000 49.200
key ESC
set Class yes
key F1
choose Class 1
choose Type 2
key F1
set "Station ID" ST1
)" + OrientOnBackSight +
           R"(aim P1
set "Point ID" P1
key F1
aim P2
set "Point ID" P2
key F1
key F5
key F1
expect "== Set checks"
key F3
choose Method 2
key F1
answer ok)");
    }

    AnglesT RowAngles() {
        AnglesT angles;
        Call([&] {
            for (const MRV::MeasDataInfo& row : m_application->GetSetsModel()->Rows) {
                const KeyT key{row.SetNumber, FaceOf(row.V), row.ForsightNo};
                // The map would silently merge two rows with the same key, and the size comparison
                // could then miss the extra row.
                EXPECT_EQ(angles.count(key), 0U) << "two rows of set " << row.SetNumber << " target " << row.ForsightNo;
                angles[key] = {row.Hz, row.V};
            }
        });
        return angles;
    }

    void ExpectInStep() {
        const AnglesT rows = RowAngles();
        const AnglesT job = JobAngles();
        // Equal sizes, together with every job key being found among the rows, mean that neither
        // side has a key the other lacks.
        ASSERT_EQ(rows.size(), job.size());
        for (const auto& [key, angles] : job) {
            const auto [set, face, target] = key;
            SCOPED_TRACE(testing::Message() << "set " << set << " face " << face << " target " << target);
            ASSERT_EQ(rows.count(key), 1U);
            EXPECT_DOUBLE_EQ(rows.at(key).first, angles.first);
            EXPECT_DOUBLE_EQ(rows.at(key).second, angles.second);
        }
    }

    // Does not own the application; ownership passes to StartApplication.
    MRV::SetsApplicationC* m_application = nullptr;
};

TEST_F(RowsInStep, ThroughStoringDeletingTheLastAndGivingUpASet) {
    // The first round: set 1 in face I.
    ExpectInStep();
    // The cap of 20 presses ends the loop even if no box ever opens.
    for (int step = 0; step < 20 && !IsBoxOpen(); ++step) {
        Do("key F1");
    }
    ExpectInStep();
    // Taken before set 2 begins, so the last comparison shows that giving up set 2 left set 1
    // untouched.
    const AnglesT setOne = RowAngles();
    Do("expect \"Go on with the next?\"\nanswer yes\nkey F1\nkey F1");
    ExpectInStep();
    Do("key SHIFT+F2\nanswer yes");
    ExpectInStep();
    Do("key F1");
    ExpectInStep();
    Do("key ESC\nanswer yes\nexpect \"Measure sets\"");
    ExpectInStep();
    EXPECT_EQ(RowAngles(), setOne);
}

} // namespace

namespace {

TEST_F(RowsInStep, GivingUpASetMeasuredAgainBringsBackTheReadingsItReplaced) {
    for (int round = 0; round < 2; ++round) {
        for (int step = 0; step < 20 && !IsBoxOpen(); ++step) {
            Do("key F1");
        }
        Do(round == 0 ? "answer yes" : "answer ok");
    }
    // Item 3 is set 2 alone, since item 1 stands for all sets.
    Do("expect \"== Set checks\"\nkey F3\nchoose Sets 3\nchoose Method 2\nkey F1\nanswer ok");
    const AnglesT before = RowAngles();
    // With some noise the readings taken again differ from those they replace.
    Do("instrument angle-noise 3\nkey F1\nkey F1\nkey F1");
    ExpectInStep();
    // Without a visible change here, the final equality would hold even if nothing had been
    // restored.
    EXPECT_NE(RowAngles(), before);
    Do("key ESC\nanswer yes\nexpect \"Measure sets\"");
    ExpectInStep();
    EXPECT_EQ(RowAngles(), before);
}

} // namespace
