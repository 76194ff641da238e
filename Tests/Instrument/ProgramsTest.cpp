/*
 * Runs measuring programs on a simulated instrument and checks the callbacks, stored readings, map
 * plots and display lines that come out. A probe controller appends its callbacks to a log held by
 * the fixture and offers hooks, so a test can refuse a save or stop, abort and queue programs from
 * inside a callback. Starting a program does no measuring by itself: the simulated clock has to be
 * fired forward, which the fixture does until the instrument is idle, and then the log is compared
 * entry by entry. Simulator options, aiming, modal answers and the job store are reached through
 * static calls, so a test sets them up before it runs the program that depends on them.
 */
#include "ATH_AutoHeightMsg.h"
#include "Core/Services.h"
#include "FailingVfs.h"
#include "GUI_Controller.h"
#include "Gui/Screen.h"
#include "HFX_Controls.h"
#include "HFX_Jobs.h"
#include "HFX_Texts.h"
#include "Instrument/Instrument.h"
#include "Instrument/Simulator.h"
#include "MPX_MapView.h"
#include "MSR_Instrument.h"
#include "RMZ_Measurement.h"
#include "Site.h"
#include "Store/JobStore.h"

#include <filesystem>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using RMZ::Step;
using testing::ElementsAre;
using testing::IsEmpty;

/// A controller that measures and writes down each callback it gets, in the words of the field book.
class ProbeC : public GUI::ControllerC, public RMZ::MeasurementC {
public:
    explicit ProbeC(std::vector<std::string>& log) : m_log(log) { MeasurementC::SetModel(new RMZ::SurveyModelC); }

    // The hooks run after their callback has been logged, so whatever they trigger appears behind
    // it. By default a save is accepted and nothing else happens. A hook stays in place for the
    // later runs of the same test until it is replaced.
    std::function<bool()> onSave = [] { return true; };
    std::function<void(bool)> onDone = [](bool) {};
    std::function<void(Step)> onStep = [](Step) {};
    std::vector<SDI::QVRMeasDataC> saved;
    int ticks = 0;

    void UpdateMeasKeys(RMZ::StateT state) override {
        static const char* const names[] = {"", "idle", "measuring", "turning"};
        // The number of the state picks the word, so the table needs an entry for each value that
        // can be reported here.
        m_log.push_back(names[static_cast<int>(state)]);
    }
    bool SaveMeasurement() override {
        m_log.push_back("save");
        // The reading is copied before the hook decides, so a save that the hook refuses still
        // adds an entry to the list.
        saved.push_back(GetSurveyModel()->GetMeasData());
        return onSave();
    }
    bool OnMeasStepResult(RMZ::StepStatusT status, Step step, Step next) override {
        // Steps are logged by number: 1 is FaceI, 3 Shot, 5 Record and 6 ChangeFace. A shot
        // followed by a record gives "step 3 then 5"; a next step of 0 means that the program does
        // not carry on by itself.
        m_log.push_back("step " + std::to_string(static_cast<int>(step)) +
                        (status == RMZ::StepStatusT::Done ? "" : " failed") + " then " +
                        std::to_string(static_cast<int>(next)));
        onStep(step);
        // Only a step that is done is answered with true. After a failed one the log goes on with
        // "end with error".
        return status == RMZ::StepStatusT::Done;
    }
    void OnMeasurementDone(bool error) override {
        m_log.push_back(error ? "end with error" : "end");
        onDone(error);
    }
    void OnTick() override { ++ticks; }

private:
    std::vector<std::string>& m_log;
};

class ProgramsTest : public SiteTest {
protected:
    // Both controllers write to the same log, and controller 1 starts as the active one. The raw
    // pointers are taken before each unique_ptr is moved away: the application owns the
    // controllers and the screen owns the application, so the fixture's pointers are valid only
    // until CloseApplication.
    ProgramsTest() {
        auto application = std::make_unique<GUI::ApplicationC>();
        m_application = application.get();
        for (int id : {1, 2}) {
            auto probe = std::make_unique<ProbeC>(log);
            probes.push_back(probe.get());
            m_application->AddController(id, std::move(probe), id == 1);
        }
        HOST::Screen::StartApplication(std::move(application));
        probe = probes[0];
        probe->GetSurveyModel()->SetPointId("P9");
    }
    // The modal loop goes first because the handlers set by the tests capture locals of a test
    // body that has already returned. The application is closed while the log still exists, since
    // the controllers hold a reference to it and members are destroyed only after this body.
    ~ProgramsTest() override {
        HOST::Screen::SetModalLoop({});
        HOST::Screen::CloseApplication();
        HOST::Screen::AfterEvent();
    }

    /// As a script does: until the instrument is idle, and a second more.
    static void RunUntilIdle() {
        HOST::ClockC& clock = HOST::ClockC::Instance();
        constexpr long long Limit = 60000;
        // The limit is counted from the present simulated time, in milliseconds. A program that
        // never becomes idle therefore ends the loop after a simulated minute and fails the check
        // below instead of hanging the test.
        const long long limit = clock.GetNow() + Limit;
        while (HOST::Simulator::IsBusy() && clock.FireNext(limit)) {
            HOST::Screen::AfterEvent();
        }
        EXPECT_FALSE(HOST::Simulator::IsBusy());
        // The extra second fires timers that are still due after the instrument has become idle,
        // so a late callback would show up in the log.
        const long long end = clock.GetNow() + 1000;
        while (clock.FireNext(end)) {
            HOST::Screen::AfterEvent();
        }
    }

    // The direction is in radians and matters to steps that turn to a face. Programs without such
    // a step can leave it at zero: a plain shot measures where the telescope already points and
    // does not turn to zero.
    void Run(std::initializer_list<Step> steps, double hz = 0.0, double v = 0.0) {
        probe->RunProgram(RMZ::MeasProgramC(steps), hz, v);
        RunUntilIdle();
    }

    // Emptying the log while returning it lets the next comparison in the same test see only what
    // happened since.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    std::vector<std::string> log;
    std::vector<ProbeC*> probes;
    ProbeC* probe = nullptr;
    GUI::ApplicationC* m_application = nullptr;
};

TEST_F(ProgramsTest, ATurnTwoShotsAndARecordReportEachStepThenTheEnd) {
    // Half a degree off the level prism: automatic aiming finds it.
    probe->RunProgram({Step::FaceI, Step::Shot, Step::Shot, Step::Record}, Dms(30, 30), Dms(90));
    EXPECT_THAT(log, IsEmpty()) << "the program starts after the present callback";
    EXPECT_EQ(probe->GetState(), RMZ::StateT::Idle);
    RunUntilIdle();
    // The state is logged when it changes, not once a step, so two shots and a record share one
    // "measuring". The save comes before the report of its step, because its outcome decides
    // whether step 5 counts as done, and "end" comes before "idle".
    EXPECT_THAT(TakeLog(), ElementsAre("turning", "step 1 then 3", "measuring", "step 3 then 3", "step 3 then 5",
                                       "save", "step 5 then 0", "end", "idle"));
    ASSERT_EQ(probe->saved.size(), 1U);
    const SDI::QVRMeasDataC& reading = probe->saved[0];
    EXPECT_EQ(reading.GetFace(), RMZ::FaceT::FaceI);
    EXPECT_NEAR(SecondsApart(reading.GetHz(), Dms(30)), 0.0, 1e-6);
    EXPECT_NEAR(SecondsApart(reading.GetV(), Dms(90)), 0.0, 1e-6);
    EXPECT_NEAR(reading.GetSlopeDistance(), 100.0, 1e-9);
    EXPECT_TRUE(reading.GetZltUsed());
    EXPECT_GT(probe->ticks, 0);

    // Face II of the same prism from its face-I direction, which the turn converts itself.
    Run({Step::FaceII, Step::Shot, Step::Record}, Dms(30), Dms(90));
    // Face II adds 180 degrees to the horizontal angle and takes the vertical angle from 360: 30
    // becomes 210, and 90 becomes 270.
    ASSERT_EQ(probe->saved.size(), 2U);
    EXPECT_EQ(probe->saved[1].GetFace(), RMZ::FaceT::FaceII);
    EXPECT_NEAR(SecondsApart(probe->saved[1].GetHz(), Dms(210)), 0.0, 1e-6);
    EXPECT_NEAR(SecondsApart(probe->saved[1].GetV(), Dms(270)), 0.0, 1e-6);
}

TEST_F(ProgramsTest, AProgramStartedFromACallbackRunsAfterThePresentOne) {
    // The hook reacts to Shot only. The program it queues reports step 6, so it does not queue
    // itself again.
    probe->onStep = [&](Step step) {
        if (step == Step::Shot) {
            probe->RunProgram({Step::ChangeFace}, 0.0, 0.0);
        }
    };
    HOST::Simulator::AimAt("LEVEL");
    Run({Step::Shot, Step::Record});
    // The first program saves and ends before the second one turns. No "idle" stands between them,
    // as the queue moves straight on to the next program.
    EXPECT_THAT(TakeLog(), ElementsAre("measuring", "step 3 then 5", "save", "step 5 then 0", "end", "turning",
                                       "step 6 then 0", "end", "idle"));
}

TEST_F(ProgramsTest, SomeProgramsReportNoEnd) {
    struct RowT {
        const char* what;
        std::initializer_list<Step> steps;
        std::vector<std::string> log;
    };
    // The step lists are views of temporary arrays. Those arrays live as long as the rows because
    // the rows are initialised with braces in place; a list assigned to a row later would not be
    // kept alive in this way.
    const RowT rows[] = {
        {"an empty program", {}, {}},
        {"one that gets as far as a wait",
         {Step::ChangeFace, Step::Wait, Step::Record},
         {"turning", "step 6 then 0", "idle"}},
        {"counting up after a stored point", {Step::NextPointId, Step::ClearDistance}, {}},
    };
    for (const RowT& row : rows) {
        SCOPED_TRACE(row.what);
        Run(row.steps);
        EXPECT_EQ(TakeLog(), row.log);
    }
    // The rows share one instrument and one model, and their effects are checked after the loop:
    // the third row counted P9 up to P10, and the second left the telescope in face II.
    EXPECT_EQ(probe->GetSurveyModel()->GetPointId(), StringC("P10"));
    EXPECT_EQ(RMZ::GetCurrentFace(), RMZ::FaceT::FaceII);

    // The host's own distance key measures and reports the step alone.
    HOST::Simulator::AimAt("LEVEL");
    probe->OnMeasEvent();
    RunUntilIdle();
    EXPECT_THAT(TakeLog(), ElementsAre("measuring", "step 3 then 0", "idle"));
}

TEST_F(ProgramsTest, FailuresEndTheProgramWithAnErrorAndDropTheQueue) {
    // Nothing within a degree of north, so the shot finds no prism.
    probe->RunProgram({Step::Shot, Step::Record}, 0.0, 0.0);
    // This program is queued behind the one that will fail. It must leave no trace: the log holds
    // neither a "save" nor a second end.
    probe->RunProgram({Step::Record}, 0.0, 0.0);
    RunUntilIdle();
    EXPECT_THAT(TakeLog(), ElementsAre("measuring", "step 3 failed then 5", "end with error", "idle"));

    HOST::Simulator::AimAt("LEVEL");
    probe->onSave = [] { return false; };
    Run({Step::Shot, Step::Record});
    // A refused save produces no report for step 5; the program goes from "save" directly to its
    // end with an error.
    EXPECT_THAT(TakeLog(), ElementsAre("measuring", "step 3 then 5", "save", "end with error", "idle"));

    // The host tells the observer why nothing was stored.
    std::vector<StringC> notices;
    // The handler stands in for the observer: it notes the text of the open box and then answers
    // it. The saving hook from the run before is still set, so this save is refused as well.
    HOST::Screen::SetModalLoop([&] {
        notices.push_back(HOST::Screen::Capture().box.value_or(HOST::Screen::BoxT{}).text);
        HOST::Screen::Answer(GUI::Answer::Yes);
    });
    probe->GetSurveyModel()->SetPointId("");
    Run({Step::Record});
    EXPECT_THAT(TakeLog(), ElementsAre("measuring", "save", "end with error", "idle"));
    EXPECT_THAT(notices, ElementsAre(StringC(HFX::HostText::EmptyPointId)));

    // An abort from inside the save does not undo the record step. The step is still reported as
    // done with the shot named as next, but that shot never starts and the program ends with an
    // error.
    probe->onSave = [&] {
        probe->Abort();
        return true;
    };
    Run({Step::Record, Step::Shot});
    EXPECT_THAT(TakeLog(), ElementsAre("measuring", "save", "step 5 then 3", "end with error", "idle"));
}

TEST_F(ProgramsTest, StopEndsWithoutAWordButNotInsideTheRecordStep) {
    HOST::Simulator::AimAt("LEVEL");
    probe->onSave = [&] {
        probe->StopMeasurement();
        return true;
    };
    Run({Step::Record});
    // The same call has two effects, depending on where it is made. Inside the save, the record
    // step finishes and the normal end is reported; from a step report, as in the second half, the
    // program falls silent and the one queued behind it starts.
    EXPECT_THAT(TakeLog(), ElementsAre("measuring", "save", "step 5 then 0", "end", "idle"));

    // Stopped on its first step's report; the program queued behind it still runs.
    probe->onStep = [&](Step step) {
        if (step == Step::Shot) {
            probe->StopMeasurement();
        }
    };
    probe->RunProgram({Step::Shot, Step::Record}, 0.0, 0.0);
    probe->RunProgram({Step::ChangeFace}, 0.0, 0.0);
    RunUntilIdle();
    EXPECT_THAT(TakeLog(), ElementsAre("measuring", "step 3 then 5", "turning", "step 6 then 0", "end", "idle"));
}

TEST_F(ProgramsTest, AKeyWhileMeasuringIsPendingAndOnlyF1Stops) {
    HOST::Simulator::AimAt("LEVEL");
    probe->RunProgram({Step::Shot, Step::Record}, 0.0, 0.0);
    HOST::ClockC& clock = HOST::ClockC::Instance();
    // One event is enough to get the program under way. Running until idle would finish the shot
    // before a key could be pressed.
    clock.FireNext(clock.GetNow() + 100);
    // OnBusyKey takes no key of its own, so the query that names the key has to come directly
    // before it. With F2 the handler is pending but measuring goes on; with F1 the program ends
    // with an error before the shot is reported.
    EXPECT_TRUE(HFX::CheckPendingHandler(probe->GetPendingHandler(true, GUI::Key::F2)));
    probe->OnBusyKey();
    clock.FireNext(clock.GetNow() + 100);
    EXPECT_EQ(probe->GetState(), RMZ::StateT::Measuring);
    EXPECT_TRUE(HFX::CheckPendingHandler(probe->GetPendingHandler(true, GUI::Key::F1)));
    probe->OnBusyKey();
    RunUntilIdle();
    EXPECT_THAT(TakeLog(), ElementsAre("measuring", "end with error", "idle"));
    EXPECT_FALSE(HFX::CheckPendingHandler(probe->GetPendingHandler(false, GUI::Key::F1)));
}

// A distance belongs to one pointing and is used up by the first record that stores it. The five
// saves and shots before the last run cover a distance used once, one already used, and one left
// behind by turning away.
TEST_F(ProgramsTest, ARecordKeepsOnlyTheDistanceOfItsOwnPointing) {
    HOST::Simulator::GetOptions().distanceNoise = 0.003;
    HOST::Simulator::AimAt("LEVEL");
    Run({Step::Shot});
    Run({Step::Record});
    Run({Step::Record});
    Run({Step::Shot});
    Run({Step::FaceI, Step::Record}, Dms(135), Dms(45));
    Run({Step::Shot, Step::Record});
    ASSERT_EQ(probe->saved.size(), 4U);
    const auto hasDistance = [](const SDI::QVRMeasDataC& r) { return r.Has(SDI::QVRMeasDataC::DistanceValid); };
    EXPECT_TRUE(hasDistance(probe->saved[0])) << "measured before, on this pointing";
    // The tolerance of 0.015 is five times the noise set above, so the random part of the distance
    // stays within it.
    EXPECT_NEAR(probe->saved[0].GetSlopeDistance(), 100.0, 0.015);
    EXPECT_FALSE(hasDistance(probe->saved[1])) << "that distance is stored already";
    EXPECT_FALSE(hasDistance(probe->saved[2])) << "measured on the level prism, recorded on the steep one";
    EXPECT_TRUE(hasDistance(probe->saved[3]));
    // The last run has no turning step, so it measures the steep prism that the run before turned
    // to. That prism lies 50 m away horizontally at a vertical angle of 45 degrees, and 50 / sin
    // 45 = 70.711.
    EXPECT_NEAR(probe->saved[3].GetSlopeDistance(), 70.711, 0.015);
}

TEST_F(ProgramsTest, WithoutTheMotorTheObserverIsAskedToTurn) {
    HOST::Simulator::GetOptions().motor = false;
    MSR::FacadeC settings;
    // The settings are read before one of them is changed, so that the commit writes the others
    // back as they were. With automatic aiming off, the angles show where the observer left the
    // telescope.
    settings.Read();
    settings.SetZltMode(MSR::FacadeC::ZLTModeEnumT::Off);
    settings.Commit();
    std::vector<StringC> notices;
    // The observer's part is played here: the telescope is turned and aimed before the box is
    // answered, because the program goes on to its shot after the answer.
    HOST::Screen::SetModalLoop([&] {
        notices.push_back(HOST::Screen::Capture().box.value_or(HOST::Screen::BoxT{}).text);
        HOST::Simulator::SetFace(RMZ::FaceT::FaceII);
        HOST::Simulator::AimAt("LEVEL");
        HOST::Screen::Answer(GUI::Answer::Yes);
    });
    Run({Step::FaceII, Step::Shot, Step::Record}, Dms(30), Dms(90));
    ASSERT_EQ(notices.size(), 1U);
    EXPECT_NE(notices[0].GetWide().find(L"face II"), std::wstring::npos) << notices[0].ToUtf8();
    ASSERT_EQ(probe->saved.size(), 1U);
    EXPECT_EQ(probe->saved[0].GetFace(), RMZ::FaceT::FaceII);
    EXPECT_NEAR(SecondsApart(probe->saved[0].GetHz(), Dms(210)), 0.0, 1e-6);

    // An observer who answers without turning leaves the telescope on the level prism in face II.
    HOST::Screen::SetModalLoop([] { HOST::Screen::Answer(GUI::Answer::Yes); });
    TakeLog();
    Run({Step::FaceI, Step::Shot}, Dms(135), Dms(45));
    // The answer alone completes the turning step. The program takes it as done without comparing
    // face or direction, so the shot measures whatever is in front of the telescope.
    EXPECT_THAT(TakeLog(), ElementsAre("turning", "step 1 then 3", "measuring", "step 3 then 0", "end", "idle"));
    // Without a record step nothing is added to the saved readings, so the result of the shot is
    // taken from the model.
    const SDI::QVRMeasDataC reading = probe->GetSurveyModel()->GetMeasData();
    EXPECT_EQ(reading.GetFace(), RMZ::FaceT::FaceII);
    EXPECT_NEAR(SecondsApart(reading.GetHz(), Dms(210)), 0.0, 1e-6);
    EXPECT_NEAR(reading.GetSlopeDistance(), 100.0, 1e-9);
}

TEST_F(ProgramsTest, OnlyTheActiveControllerIsCalledBack) {
    HOST::Simulator::AimAt("LEVEL");
    probe->RunProgram({Step::Shot, Step::Record}, 0.0, 0.0);
    HOST::ClockC::Instance().FireNext(HOST::ClockC::Instance().GetNow() + 200);
    ASSERT_EQ(probe->GetState(), RMZ::StateT::Measuring);
    TakeLog();
    probe->ticks = 0;
    m_application->SetActiveController(2);
    RunUntilIdle();
    // The log is shared by both controllers, so an empty one shows that neither was told about the
    // steps or the end. The program still runs out, and the ticks go to the controller that is now
    // active.
    EXPECT_THAT(log, IsEmpty());
    EXPECT_EQ(probe->ticks, 0);
    EXPECT_GT(probes[1]->ticks, 0);
    EXPECT_EQ(probe->GetState(), RMZ::StateT::Idle);
}

TEST_F(ProgramsTest, TheRecordStepStoresTheObservationWithItsResultInTheJob) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("instrument-test-" + std::to_string(getpid()));
    // The process number keeps test runs in parallel apart. Clearing the folder at the start as
    // well matters because a failed ASSERT returns before the cleanup at the end.
    std::filesystem::remove_all(folder);
    HOST::JobStore::Open(folder);
    HOST::JobStore::SelectJob(L"survey");
    HFX::JobDatabaseC job;
    const ODM::DbApplicationRefC station = job.Open()->AddApplication(L"ST1", ODM::ApplicationKindT::Survey, 17387);
    // A separate reference, captured by the hook, lets the test take the application away between
    // two runs without replacing the hook.
    ODM::DbApplicationRefC storeUnder = station;
    probe->onSave = [&] {
        RMZ::RecordWriterC& writer = probe->GetRecordWriter();
        writer.SetApplication(storeUnder);
        writer.SetDate(46000.5);
        ODM::DbGenericResultC result;
        // The type of the value is part of what is checked: it goes in as a short and is read back
        // with GetShort.
        result.SetValue("_ForsightNo", ODM::DbValueC(static_cast<short>(1)));
        probe->GetSurveyModel()->SetResult(result);
        return writer.Write();
    };
    std::vector<StringC> notices;
    HOST::Screen::SetModalLoop([&] {
        notices.push_back(HOST::Screen::Capture().box.value_or(HOST::Screen::BoxT{}).text);
        HOST::Screen::Answer(GUI::Answer::Yes);
    });

    HOST::Simulator::AimAt("LEVEL");
    Run({Step::Shot, Step::Record});
    storeUnder = {}; // no application: the job refuses it
    Run({Step::Shot, Step::Record});
    EXPECT_THAT(TakeLog(), ElementsAre("measuring", "step 3 then 5", "save", "step 5 then 0", "end", "idle",
                                       "measuring", "step 3 then 5", "save", "end with error", "idle"));
    EXPECT_EQ(notices.size(), 1U);

    ODM::DbQVRMeasurementIteratorC stored = station->GetMeasurementSet()->GetIterator();
    ASSERT_TRUE(stored.IsValid());
    EXPECT_EQ(stored.GetRef()->GetPointId(), StringC("P9"));
    const SDI::QVRMeasDataC reading = stored.GetRef()->GetMeasData();
    EXPECT_NEAR(SecondsApart(reading.GetHz(), Dms(30)), 0.0, 1e-6);
    EXPECT_NEAR(reading.GetSlopeDistance(), 100.0, 1e-9);
    ODM::DbValueC number;
    ASSERT_TRUE(stored.GetRef()->GetGenericResult().GetValue("_ForsightNo", number));
    EXPECT_EQ(number.GetShort(), 1);
    stored.Next();
    EXPECT_FALSE(stored.IsValid()) << "the refused write stored nothing";
    HOST::JobStore::Close();
    std::filesystem::remove_all(folder);
}

TEST_F(ProgramsTest, AnObservationThatTheCardCannotTakeIsToldStoresNothingAndTheLastStoredStaysNamed) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("instrument-card-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    FailingVfsC::Instance().Disarm();
    // The failing file layer has to be chosen before the store is opened, so that the job's own
    // files go through it. It starts disarmed, which lets the job, the station and the first
    // observation be written normally.
    HOST::JobStore::SetVfs(FailingVfsC::Name);
    HOST::JobStore::Open(folder);
    HOST::JobStore::SelectJob(L"survey");
    HFX::JobDatabaseC job;
    const ODM::DbApplicationRefC station = job.Open()->AddApplication(L"ST1", ODM::ApplicationKindT::Survey, 17387);
    std::vector<bool> written;
    probe->onSave = [&] {
        RMZ::RecordWriterC& writer = probe->GetRecordWriter();
        writer.SetApplication(station);
        probe->GetSurveyModel()->SetResult(ODM::DbGenericResultC());
        written.push_back(writer.Write());
        return written.back();
    };
    int notices = 0;
    HOST::Screen::SetModalLoop([&] {
        ++notices;
        HOST::Screen::Answer(GUI::Answer::Yes);
    });

    HOST::Simulator::AimAt("LEVEL");
    Run({Step::Shot, Step::Record});
    probe->GetSurveyModel()->SetPointId("P10");
    // The card gives out at each write of the second observation in turn: its record, its journal, the commit.
    for (long n = 1; written.size() < 100; ++n) {
        FailingVfsC::Instance().Arm(n);
        Run({Step::Shot, Step::Record});
        FailingVfsC::Instance().Disarm();

        if (written.back()) {
            break;
        }
        // The first observation raised no box and each failed round raises one, so the count of
        // boxes equals n.
        EXPECT_EQ(notices, n) << "the failure at write " << n << " is shown";
        // The writer must go on naming the last observation that was really stored, and the
        // station must hold that one alone.
        const ODM::DbQVRMeasurementRefC last = probe->GetRecordWriter().GetMeasurementRef();
        ASSERT_FALSE(last.IsNull());
        EXPECT_EQ(last->GetPointId(), StringC("P9")) << "after a failure at write " << n;
        ODM::DbQVRMeasurementIteratorC stored = station->GetMeasurementSet()->GetIterator();
        ASSERT_TRUE(stored.IsValid());
        EXPECT_TRUE(stored.GetRef() == last);
        stored.Next();
        EXPECT_FALSE(stored.IsValid()) << "nothing of the observation that failed at write " << n << " is kept";
    }
    // Three saves are the first good one, at least one that failed and the one that ended the
    // loop. Fewer would mean that no failure was ever provoked.
    ASSERT_GE(written.size(), 3U) << "the journal and the job itself are each written";
    EXPECT_TRUE(written.back()) << "the job goes on once the card takes writes again";
    EXPECT_EQ(probe->GetRecordWriter().GetMeasurementRef()->GetPointId(), StringC("P10"));
    HOST::JobStore::Close();
    // The file layer is put back after the store is closed, so a job opened later in the same
    // process does not go through the failing one.
    HOST::JobStore::SetVfs(nullptr);
    std::filesystem::remove_all(folder);
}

TEST_F(ProgramsTest, TheMapPlotsThePointsStoredFromTheStation) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("instrument-test-" + std::to_string(getpid()));
    std::filesystem::remove_all(folder);
    HOST::JobStore::Open(folder);
    HOST::JobStore::SelectJob(L"survey");
    HFX::JobDatabaseC job;
    const ODM::DbApplicationRefC station = job.Open()->AddApplication(L"ST1", ODM::ApplicationKindT::Survey, 17387);
    // One point 100 m north of the station, one 50 m east: 25 m a row, and a column is half a row. The circle reads
    // the azimuth.
    const auto store = [&](const char* id, double hz, double distance) {
        SDI::QVRMeasDataC reading;
        reading.SetHz(hz);
        // A level sight makes the slope distance equal to the distance on the map, so the plot can
        // be worked out from the numbers passed in.
        reading.SetV(GEO::Pi / 2.0);
        reading.SetSlopeDistance(distance);
        reading.SetValidity(SDI::QVRMeasDataC::HzValid | SDI::QVRMeasDataC::VValid | SDI::QVRMeasDataC::DistanceValid,
                            0);
        probe->GetSurveyModel()->SetPointId(id);
        probe->GetSurveyModel()->SetMeasData(reading);
        probe->GetSurveyModel()->SetResult(ODM::DbGenericResultC());
        RMZ::RecordWriterC& writer = probe->GetRecordWriter();
        writer.SetApplication(station);
        // A failed ASSERT leaves only this lambda, not the test, and it compiles here because the
        // lambda returns nothing.
        ASSERT_TRUE(writer.Write());
    };
    store("N1", 0.0, 100.0);
    store("E1", GEO::Pi / 2.0, 50.0);
    // The controller takes over the dialog; the pointer kept here is only for calling it.
    auto* map = probe->AddDialog(0, std::make_unique<MPX::GeospatialViewDialogC>());
    const auto rows = [&] {
        map->OnDialogUpdate();
        probe->SetActiveDialog(0);
        std::vector<std::string> texts;
        for (const HOST::Screen::LineT& line : HOST::Screen::Capture().lines) {
            texts.push_back(line.value.IsEmpty() ? line.caption.ToUtf8() : line.value.ToUtf8());
        }
        return texts;
    };
    map->SetMode(MPX::ViewModeT::North);
    std::vector<std::string> north = rows();
    ASSERT_GE(north.size(), 9U);
    EXPECT_EQ(north[0], ".........1.........");
    // The station stands in row 4, column 9, counted from 0. 100 m north is 100 / 25 = 4 rows up,
    // in row 0, and 50 m east is 50 / 12.5 = 4 columns to the right, in column 13.
    EXPECT_EQ(north[4], ".........S...2.....");

    // Looking east, the east point is ahead and the north point on the left, now across the plot: 100 m fill its
    // nine columns, so a row is 22.2 m.
    HOST::Simulator::PlaceTarget("EAST", {Axis.GetX(), Axis.GetY() + 80.0, Axis.GetH()});
    HOST::Simulator::AimAt("EAST");
    map->SetMode(MPX::ViewModeT::Sight);
    map->SetMode(MPX::ViewModeT::WithLegend);
    const std::vector<std::string> sight = rows();
    ASSERT_GE(sight.size(), 13U);
    EXPECT_EQ(sight[2], ".........2.........");
    // A column is now 11.1 m, so the north point is 100 / 11.1 = 9 columns to the left, in column
    // 0. The east point is 50 / 22.2 = 2.25 rows ahead, which puts it two rows above the station.
    EXPECT_EQ(sight[4], "1........S.........");
    EXPECT_EQ(sight[11], "1 N1 100.000 m");
    EXPECT_EQ(sight[12], "2 E1 50.000 m");
    HOST::JobStore::Close();
    std::filesystem::remove_all(folder);
}

/// Hears the outcome of an automatic height as the begin panel does.
class HeightListenerC : public OBS::CommandC {
public:
    HeightListenerC() : m_connection(this, methodToParamSp(&HeightListenerC::OnHeight)) {}

    void Listen(OBS::SubjectC* subject) { m_connection.Attach(subject); }
    void OnHeight(int /*event*/, int /*parameter*/, const OBS::MessageT& message) {
        // The height starts at zero and is recorded along with the code, so a failed measurement
        // is expected as its code paired with 0.0.
        double height = 0.0;
        const int code = MSR::ReadAutoHeight(message, height);
        outcomes.emplace_back(code, height);
    }

    std::vector<std::pair<int, double>> outcomes;

private:
    GUI::CtrlConnectionC m_connection;
};

TEST_F(ProgramsTest, TheAutomaticHeightAnswersFromTheEventLoop) {
    RMZ::MeasureAutoHeightC measurement;
    // Declared after the measurement, the listener is destroyed first, while the subject it is
    // attached to still exists.
    HeightListenerC listener;
    listener.Listen(measurement.GetMessageSubject());
    EXPECT_FALSE(MSR::FacadeC::Instance().HasFeature(MSR::FeatureT::AutoHeight));
    EXPECT_EQ(measurement.StartAutoheightMeasurement(), RMZ::MeasureAutoHeightC::NotOffered);

    HOST::Simulator::GetOptions().autoHeight = true;
    HOST::Simulator::GetOptions().axisHeight = 1.5;
    EXPECT_TRUE(MSR::FacadeC::Instance().HasFeature(MSR::FeatureT::AutoHeight));
    // A return of 0 only says that the measurement has started. The height, or the error, reaches
    // the listener once the clock is fired, which is why its list is still empty on the next line.
    ASSERT_EQ(measurement.StartAutoheightMeasurement(), 0);
    EXPECT_THAT(listener.outcomes, IsEmpty());
    RunUntilIdle();
    HOST::Simulator::GetOptions().autoHeightError = ATH::AutoHeightError::NotLevel;
    ASSERT_EQ(measurement.StartAutoheightMeasurement(), 0);
    RunUntilIdle();
    EXPECT_THAT(listener.outcomes, ElementsAre(std::pair(0, 1.5), std::pair(255, 0.0)));
}

TEST_F(ProgramsTest, InstrumentLinesStayBoundToTheSurveyModelAndTheInstrument) {
    const HFX::CtrlFactoryC& factory = HFX::CtrlFactoryC::Instance();
    const UTL::RefPtrC<GUI::ModelC> other(new GUI::ModelC);
    RMZ::SurveyModelC* model = probe->GetSurveyModel();

    const auto hz = factory.CreateCtrl(HFX::CtrlKindT::Hz);
    // A line accepts only a model it can read from: a plain model is refused, and the survey model
    // is accepted afterwards by the same control.
    EXPECT_FALSE(hz->SetModel(other.Get()));
    ASSERT_TRUE(hz->SetModel(model));
    HOST::Simulator::AimAt("STEEP");
    Run({Step::Shot});
    EXPECT_NEAR(SecondsApart(hz->GetNumberValue().GetValue(), Dms(135)), 0.0, 1e-6);
    const auto level = factory.CreateCtrl(HFX::CtrlKindT::HorizontalDistance);
    level->SetModel(model);
    // The shot gives a slope distance of 70.711 m at 45 degrees, and the line shows it reduced to
    // the horizontal: 70.711 x sin 45 = 50.
    EXPECT_NEAR(level->GetNumberValue().GetValue(), 50.0, 0.001);

    const auto pointId = factory.CreateCtrl(HFX::CtrlKindT::PointId);
    pointId->SetModel(model);
    // Blanks around the entry are removed before it reaches the model. An empty entry is refused
    // and leaves the previous text standing.
    EXPECT_TRUE(pointId->GetValue().Enter(" BS1 "));
    EXPECT_EQ(model->GetPointId(), StringC("BS1"));
    EXPECT_FALSE(pointId->GetValue().Enter(""));
    EXPECT_EQ(pointId->GetValue().GetText(), StringC("BS1"));

    const auto reflector = factory.CreateCtrl(HFX::CtrlKindT::Reflector);
    reflector->SetModel(model);
    EXPECT_EQ(reflector->GetValue().GetText(), StringC(HFX::HostText::RoundPrism));
    ASSERT_TRUE(reflector->GetValue().Enter(StringC(HFX::HostText::Reflectorless)));
    MSR::FacadeC settings;
    // The settings are read only after the entry, so they show what the control passed on to the
    // instrument: the new reflector, and automatic aiming switched off along with it.
    settings.Read();
    EXPECT_EQ(settings.GetReflectorName(), StringC(MSR::ReflectorlessName));
    EXPECT_EQ(settings.GetZltState(), MSR::FacadeC::ZLTModeEnumT::Off) << "nothing to aim at without a prism";
}

} // namespace
