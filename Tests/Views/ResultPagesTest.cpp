/*
 * Starts the two result controllers on the host's screen, presses keys and compares the captured
 * lines, the offered keys, the recorded closings and the model's flags with what is expected. The
 * fixture gives each test a fresh job, model and book of readings, and a test changes the model
 * before Start(), so that the first screen already shows the change. A small routed application
 * leads from the set checks to the views and back and logs closings as pairs of controller id and
 * exit code. Screen, job store and log are shared through static calls, so the fixture clears them
 * around each test.
 */
#include "Core/Services.h"
#include "GEO_Angles.h"
#include "Gui/Screen.h"
#include "MRV_Result.h"
#include "MRV_ViewResult.h"
#include "Routes.h"
#include "Rows.h"
#include "ScreenText.h"
#include "Store/JobStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <unistd.h>

// The set checks and the result views as the observer works them at the end of a station, on a class-1 station of
// two sets with back sight A and targets B and C.

namespace {

using GUI::Key;
using MRV::MeasDataInfo;
using testing::Contains;
using testing::HasSubstr;

// The ids serve three ends at once: as the application's first controller, as keys of its routes,
// and as the first half of the pairs that the tests expect from Closings().
enum Controller : int { SetChecks = 9, ResultView = 12 };

/// The application's way between the set checks and the result views; any other closing ends it.
class ResultsApplicationC : public RoutedApplicationC {
public:
    // The factory lambda holds its own counted pointer to the model, so the model lives as long as
    // the lambda can still make controllers. From the set checks only Exit::Side has a route;
    // Forward, Branch, Finished and Backward have none there and therefore end the application
    // after one logged closing.
    explicit ResultsApplicationC(MRV::SetsModelC* model)
        : RoutedApplicationC(MRV::ApplicationId, model, SetChecks,
                             {
                                 {{SetChecks, MRV::Exit::Side}, ResultView},
                                 {{ResultView, MRV::Exit::Forward}, SetChecks},
                             },
                             [held = UTL::RefPtrC<MRV::SetsModelC>(model)](int id) { return Make(id, held.Get()); }) {}

private:
    // An id other than ResultView gives the set checks, so a further controller in the routes
    // needs its own branch here.
    static std::unique_ptr<GUI::ControllerC> Make(int id, MRV::SetsModelC* model) {
        if (id == ResultView) {
            return std::make_unique<MRV::ViewResultControllerC>(nullptr, model);
        }
        return std::make_unique<MRV::ResultControllerC>(nullptr, model);
    }
};

class ResultPagesTest : public testing::Test {
protected:
    static void SetUpTestSuite() { HOST::LoadTextTables(SOURCE_DIR "/Texts"); }

    // The process id in the folder's name keeps test processes that run side by side apart. Tests
    // of one process share the name, so the folder is emptied before the store opens, which also
    // removes what an aborted run left behind.
    ResultPagesTest()
        : m_folder(std::filesystem::temp_directory_path() / ("results-test-" + std::to_string(getpid()))),
          m_config(new MRV::ConfigModelC), m_model(new MRV::SetsModelC(m_config.Get())) {
        std::filesystem::remove_all(m_folder);
        // A failed assertion in the application's code becomes a failure of the running test
        // instead of passing unnoticed.
        HOST::SetAssertionSink([](const std::string& report) { ADD_FAILURE() << report; });
        HOST::JobStore::Open(m_folder);
        HOST::JobStore::SelectJob(L"survey");
        ResultsApplicationC::Closings().clear();

        // A class-1 station of two sets, as the walk leaves it.
        ODM::DbApplicationRefC station;
        // The station has to exist in the selected job before the model gets its reference: the
        // end time that the set checks write is read back from there by StoredEndTime().
        EXPECT_TRUE(MRV::InJob(MRV::OnDbError::TellAndAssert, [&](ODM::DbDatabaseC& job) {
            station = job.AddApplication(L"ApplSets", ODM::ApplicationKindT::Survey, MRV::ApplicationType::Station);
        }));
        MRV::SetsModelC& model = *m_model;
        model.SetDbApplicationRef(station);
        model.SetnHzSets(2);
        model.SetnVSets(1);
        model.SetnSDSets(2);
        model.SetdBaikakuTol(15 * GEO::ArcSecond);
        model.SetdKansokuTol(8 * GEO::ArcSecond);
        model.SetdVKakusaTol(10 * GEO::ArcSecond);
        model.SetdSDHalfSetTol(0.020);
        model.SetdSDSetTol(0.020);
        // SetId takes no index, so it directly follows the Add of its target. The order gives the
        // numbers used below: A is 1, B is 2 and C is 3, both in ForsightNo and in ChooseTarget().
        for (const wchar_t* id : {L"A", L"B", L"C"}) {
            model.vecPoints_Add();
            model.vecPoints_SetId(id);
        }
        model.Rows = ClassOneBook();
    }

    // The modal loop goes first, since its lambda points into this fixture. The application closes
    // while model and store still exist, and the folder is deleted only after the store is closed.
    ~ResultPagesTest() override {
        HOST::Screen::SetModalLoop({});
        HOST::Screen::CloseApplication();
        HOST::JobStore::Close();
        HOST::SetAssertionSink({});
        std::filesystem::remove_all(m_folder);
    }

    MRV::SetsModelC& Model() { return *m_model; }

    void Start() { ASSERT_TRUE(HOST::Screen::StartApplication(std::make_unique<ResultsApplicationC>(m_model.Get()))); }

    static std::string Screen() { return HOST::Console::PrintScreen(HOST::Screen::Capture()); }

    static std::vector<std::string> Lines() {
        std::vector<std::string> lines;
        for (const auto& line : HOST::Screen::Capture().lines) {
            lines.push_back(line.value.ToUtf8());
        }
        return lines;
    }

    static bool Offers(Key key) {
        for (const auto& offered : HOST::Screen::Capture().keys) {
            if (offered.key == key) {
                return true;
            }
        }
        return false;
    }

    // PressKey returns an empty result when the key was taken and otherwise the reason, which is
    // printed with the screen. AfterEvent() then lets the application act on the event, so
    // expectations belong after it. The helpers with ASSERT macros return void because those
    // macros leave the function by a plain return.
    static void Press(Key key) {
        const auto refused = HOST::Screen::PressKey(key);
        ASSERT_FALSE(refused) << *refused << "\n" << Screen();
        HOST::Screen::AfterEvent();
    }

    /// Chooses the target on the tab shown: each tab has its own choice.
    static void ChooseTarget(int n) {
        // The field is found by its label from the text tables, and n counts from 1: 3 chooses C.
        ASSERT_FALSE(HOST::Screen::Choose(Text(MRV::Text::Point).c_str(), n));
        HOST::Screen::AfterEvent();
    }

    static void NextTab() {
        ASSERT_FALSE(HOST::Screen::NextTab());
        HOST::Screen::AfterEvent();
    }

    static void Esc() {
        ASSERT_FALSE(HOST::Screen::PressEsc());
        HOST::Screen::AfterEvent();
    }

    /// The boxes that the next steps open are answered so, and their texts kept.
    void AnswerBoxes(GUI::Answer answer) {
        // The text is taken before the answer, while the box is still there to capture. The loop
        // stays in force until the next call replaces it, and m_boxes keeps growing over several
        // calls within a test.
        HOST::Screen::SetModalLoop([this, answer] {
            m_boxes.push_back(HOST::Screen::Capture().box->text.ToUtf8());
            HOST::Screen::Answer(answer);
        });
    }
    const std::vector<std::string>& Boxes() const { return m_boxes; }

    static std::string Text(MRV::Text token) { return StringC(token).ToUtf8(); }
    static std::vector<std::pair<int, int>> Closings() { return ResultsApplicationC::Closings(); }

    // Reads the end time back from the job instead of the model, from the last setup stored.
    // Without a setup it gives 0.0, which the check for a value above zero then catches.
    static double StoredEndTime() {
        const auto setups = ReadJob();
        return setups.empty() ? 0.0 : setups.back().settings.GetEndTime();
    }

private:
    // The order of the members matters: they are initialised as declared, and m_model is built
    // from m_config.
    std::filesystem::path m_folder;
    UTL::RefPtrC<MRV::ConfigModelC> m_config;
    UTL::RefPtrC<MRV::SetsModelC> m_model;
    std::vector<std::string> m_boxes;
};

// The verdict is right-aligned in eight columns, hence the padding of 8 less its length: "OK" gets
// six blanks. The one-set row has no limit in class 1 and shows dashes throughout.
TEST_F(ResultPagesTest, TheSetChecksShowEachLimitWithTheValueFoundAndItsVerdict) {
    Start();
    EXPECT_THAT(Screen(), HasSubstr(Text(MRV::Text::SetChecksTitle)));
    const std::string ok = Text(MRV::Text::Within);
    EXPECT_EQ(Lines(), (std::vector<std::string>{
                           "             " + Text(MRV::Text::LimitColumn) + "   " + Text(MRV::Text::ValueColumn),
                           Text(MRV::Text::DoubleAngle) + "  :     15      4" + std::string(8 - ok.size(), ' ') + ok,
                           Text(MRV::Text::Difference) + "  :      8      2" + std::string(8 - ok.size(), ' ') + ok,
                           Text(MRV::Text::VerticalCheck) + "  :     10      6" + std::string(8 - ok.size(), ' ') + ok,
                           Text(MRV::Text::OneSetCheck) + "    :     --     --      --",
                           Text(MRV::Text::TwoShotsCheck) + " :     20      2" + std::string(8 - ok.size(), ' ') + ok,
                           Text(MRV::Text::FaceMeansCheck) + " :     20      1" + std::string(8 - ok.size(), ' ') + ok,
                       }));
    EXPECT_TRUE(Offers(Key::F1));
    EXPECT_TRUE(Offers(Key::F2));
    EXPECT_TRUE(Offers(Key::F3));
    EXPECT_FALSE(Offers(Key::F4));
    EXPECT_TRUE(Offers(Key::F5));
    EXPECT_TRUE(Offers(Key::F6));
    EXPECT_FALSE(Offers(Key::ShiftF2));
    // Opening the set checks is enough to stamp the end time, and job and model must hold the same
    // value.
    EXPECT_GT(StoredEndTime(), 0.0);
    EXPECT_EQ(StoredEndTime(), Model().GetEndTime());
}

TEST_F(ResultPagesTest, AMovedPrismPutsTheDoubleAngleOverAndAMissingReadingShowsNoVerdict) {
    // C's prism moved in set 2: reduced 120°30'40" and 120°30'47", double 87 against 65.
    for (MeasDataInfo& row : Model().Rows) {
        if (row.ForsightNo == 3 && row.SetNumber == 2) {
            // Face I: 210°31'00" less the back sight's 90°00'20" is 120°30'40". Both faces move
            // together, so their difference stays at -7 and only the double angle leaves its
            // limit.
            row.Hz = row.Face == FaceI ? Dms(210, 31, 0) : Dms(30, 31, 12);
        }
    }
    // B's second shot on face II never came.
    Model().Rows[4].SD1 = 0.0;
    Start();
    const std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 7U);
    const std::string over = Text(MRV::Text::Over);
    // 87 - 65 = 22, which is over the limit of 15.
    EXPECT_EQ(lines[1], Text(MRV::Text::DoubleAngle) + "  :     15     22" + std::string(8 - over.size(), ' ') + over);
    // One missing shot leaves both distance checks without a value for the whole station, although
    // C's shots are complete. The limit is still shown.
    EXPECT_EQ(lines[5], Text(MRV::Text::TwoShotsCheck) + " :     20     --      --");
    EXPECT_EQ(lines[6], Text(MRV::Text::FaceMeansCheck) + " :     20     --      --");
}

TEST_F(ResultPagesTest, AClassWithoutLimitsShowsDashesWhereItHasNone) {
    // One set, without double-angle and difference limits; the half-set class has no vertical one either.
    Model().SetMeasClass(MRV::MeasureClassT::OneSet);
    Model().SetnHzSets(1);
    Model().SetdBaikakuTol(MRV::NoValue);
    Model().SetdKansokuTol(MRV::NoValue);
    // In the one-set class this tolerance is the limit of the one-set check, so its 60 appears in
    // row 4. The value there is the largest difference without its sign, 5 for -5.
    Model().SetdVKakusaTol(60 * GEO::ArcSecond);
    Start();
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 7U);
    EXPECT_EQ(lines[1], Text(MRV::Text::DoubleAngle) + "  :     --     --      --");
    EXPECT_EQ(lines[2], Text(MRV::Text::Difference) + "  :     --     --      --");
    // First-set differences 0, 0 and -5.
    EXPECT_THAT(lines[4], HasSubstr(":     60      5"));
    // The first application has to end before the model changes class and Start() opens the next
    // one.
    HOST::Screen::CloseApplication();

    Model().SetMeasClass(MRV::MeasureClassT::HalfSet);
    Model().SetdVKakusaTol(MRV::NoValue);
    Start();
    lines = Lines();
    ASSERT_EQ(lines.size(), 7U);
    EXPECT_EQ(lines[3], Text(MRV::Text::VerticalCheck) + "  :     --     --      --");
    // The row of the two shots shrinks to a bare marker in the half-set class, without label or
    // limit, and the distance runs on F5 and F6 are not offered.
    EXPECT_EQ(lines[5], "--");
    EXPECT_FALSE(Offers(Key::F5));
    EXPECT_FALSE(Offers(Key::F6));
}

TEST_F(ResultPagesTest, EachKeyClosesWithTheCodeThatLeadsOn) {
    struct CaseT {
        const char* what;
        Key key;
        GUI::Answer answer;
        int exitCode;
        std::function<void(MRV::SetsModelC&)> check;
    };
    // A confirmed run puts its kind into DistMeas, while DistMeas_ keeps the kind that was active
    // before, here Sets. It also clears the flag that keeps re-measuring on offer.
    const auto run = [](MRV::DistMeasureT kind) {
        return [kind](MRV::SetsModelC& model) {
            EXPECT_EQ(model.GetDistMeas(), kind);
            EXPECT_EQ(model.GetDistMeas_(), MRV::DistMeasureT::Sets);
            EXPECT_FALSE(model.GetRemeasInvalidFlag());
        };
    };
    const auto unchanged = [](MRV::SetsModelC& model) {
        EXPECT_EQ(model.GetDistMeas(), MRV::DistMeasureT::Sets);
        EXPECT_TRUE(model.GetRemeasInvalidFlag());
    };
    const CaseT cases[] = {
        {"re-measure", Key::F3, GUI::Answer::Yes, MRV::Exit::Forward,
         [](MRV::SetsModelC& model) { EXPECT_TRUE(model.GetRemeasDataDelFlag()); }},
        {"half-set run", Key::F5, GUI::Answer::Yes, MRV::Exit::Branch, run(MRV::DistMeasureT::HalfSetRun)},
        {"RL-set run", Key::F6, GUI::Answer::Yes, MRV::Exit::Branch, run(MRV::DistMeasureT::RLSetRun)},
        {"station done", Key::F1, GUI::Answer::Yes, MRV::Exit::Finished, unchanged},
        {"station done, whatever the box", Key::F1, GUI::Answer::No, MRV::Exit::Finished, unchanged},
    };
    // The cases share one model, and a run changes its kind and flag, so these are set back before
    // each start. The log is cleared too, so that exactly one closing is expected.
    for (const CaseT& each : cases) {
        SCOPED_TRACE(each.what);
        ResultsApplicationC::Closings().clear();
        Model().SetDistMeas(MRV::DistMeasureT::Sets);
        Model().SetDistMeas_(MRV::DistMeasureT::Sets);
        Model().SetRemeasInvalidFlag(true);
        Start();
        AnswerBoxes(each.answer);
        Press(each.key);
        EXPECT_EQ(Closings(), (std::vector<std::pair<int, int>>{{SetChecks, each.exitCode}}));
        each.check(Model());
        HOST::Screen::CloseApplication();
    }
    // The boxes of all cases have piled up by now, so the text is looked for anywhere among them.
    EXPECT_THAT(Boxes(), Contains(Text(MRV::Text::StationDone)));
}

TEST_F(ResultPagesTest, ARunRefusedOrLeavingRefusedChangesNothing) {
    Start();
    // With No, F5 must leave the kind of run alone and Esc must keep the set checks open; the two
    // boxes are expected in just this order.
    AnswerBoxes(GUI::Answer::No);
    Press(Key::F5);
    Esc();
    EXPECT_TRUE(Closings().empty());
    EXPECT_EQ(Model().GetDistMeas(), MRV::DistMeasureT::Sets);
    EXPECT_EQ(Model().GetDistMeas_(), MRV::DistMeasureT::Sets);
    EXPECT_TRUE(Model().GetRemeasInvalidFlag());
    EXPECT_EQ(Boxes(), (std::vector<std::string>{Text(MRV::Text::StartRun), Text(MRV::Text::DiscardUnfinished)}));

    AnswerBoxes(GUI::Answer::Yes);
    Esc();
    EXPECT_EQ(Closings(), (std::vector<std::pair<int, int>>{{SetChecks, MRV::Exit::Backward}}));
}

TEST_F(ResultPagesTest, WithoutReMeasuringOnOfferF3IsGoneAndEachReturnStampsANewEndTime) {
    // F3 is offered while this flag is true, as it is on a fresh model. The delete flag is set
    // beforehand to show that opening the set checks clears it.
    Model().SetRemeasInvalidFlag(false);
    Model().SetRemeasDataDelFlag(true);
    Start();
    EXPECT_FALSE(Offers(Key::F3));
    EXPECT_FALSE(Model().GetRemeasDataDelFlag());
    const double first = StoredEndTime();

    HOST::ClockC::Instance().Pass(60'000);
    Press(Key::F2);
    EXPECT_THAT(Screen(), HasSubstr(Text(MRV::Text::HzTab)));
    // F1 in the views leads back to the set checks, which are made anew and so stamp the end time
    // again, one minute after the first.
    Press(Key::F1);
    EXPECT_EQ(Closings(),
              (std::vector<std::pair<int, int>>{{SetChecks, MRV::Exit::Side}, {ResultView, MRV::Exit::Forward}}));
    EXPECT_EQ(StoredEndTime() - first, 60.0); // dates count seconds
}

TEST_F(ResultPagesTest, TheResultViewsShowEachSetOfTheChosenTarget) {
    Start();
    Press(Key::F2);
    ChooseTarget(3);
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 6U) << Screen();
    EXPECT_EQ(lines[0], "C");
    const std::string ok = Text(MRV::Text::Within);
    EXPECT_EQ(lines[1],
              Text(MRV::Text::DoubleAngle) + ": 15\" " + ok + "  " + Text(MRV::Text::Difference) + ": 8\" " + ok);
    // The angles are shown as read, but the two numbers come from the angles reduced by the back
    // sight: seconds 30 and 35 give 30 + 35 = 65 and 30 - 35 = -5. Set 2 has 27 and 34, hence 61
    // and -7. The spreads, 4 and 2, are the values in the set checks.
    EXPECT_EQ(lines[2], "R:   120°30'40\"      65     -5");
    EXPECT_EQ(lines[3], "L:   300°30'50\"");
    // Set 2 begins on face II, so its L line comes first and carries the numbers.
    EXPECT_EQ(lines[4], "L:    30°30'59\"      61     -7");
    EXPECT_EQ(lines[5], "R:   210°30'47\"");
    EXPECT_EQ(Model().GetShowTypeflag(), 0);

    NextTab();
    ChooseTarget(3);
    EXPECT_EQ(Model().GetShowTypeflag(), 1);
    lines = Lines();
    ASSERT_EQ(lines.size(), 5U) << Screen();
    EXPECT_EQ(lines[1], "   " + Text(MRV::Text::VerticalTotals) + ": 10\" " + ok);
    EXPECT_EQ(lines[2], "R:            85°12'30\"");
    EXPECT_EQ(lines[3], "L:           274°47'40\"");
    // 85°12'30" + 274°47'40" = 360°00'10".
    EXPECT_EQ(lines[4], "R+L:         360°00'10\"");

    NextTab();
    ChooseTarget(3);
    lines = Lines();
    ASSERT_EQ(lines.size(), 6U) << Screen();
    EXPECT_EQ(lines[2], "R:    80.100m  80.101m      1mm");
    EXPECT_EQ(lines[3], "L:    80.102m  80.101m      1mm");
    EXPECT_EQ(lines[4], "                       ------");
    // The means of the faces are 80.1005 m and 80.1015 m, 1 mm apart.
    EXPECT_EQ(lines[5], "                 " + Text(MRV::Text::FaceMeans) + "   1mm");
}

TEST_F(ResultPagesTest, TheResultViewsShowDashesForWhatWasNotRead) {
    std::erase_if(Model().Rows, [](const MeasDataInfo& row) {
        return row.ForsightNo == 3 && row.SetNumber == 2 && row.Face == FaceII;
    });
    // The row erased above belongs to set 2 and lies behind this one, so index 3 still means C on
    // face II in set 1.
    Model().Rows[3].SD1 = 0.0; // C's second shot on face II
    Start();
    Press(Key::F2);
    ChooseTarget(3);
    std::vector<std::string> lines = Lines();
    ASSERT_EQ(lines.size(), 6U) << Screen();
    // A set without one of its faces takes away the verdicts, but the limits stay.
    EXPECT_EQ(lines[1], Text(MRV::Text::DoubleAngle) + ": 15\" --  " + Text(MRV::Text::Difference) + ": 8\" --");
    EXPECT_EQ(lines[4], "L:   --      --     --");
    EXPECT_EQ(lines[5], "R:   210°30'47\"");

    NextTab();
    NextTab();
    ChooseTarget(3);
    lines = Lines();
    ASSERT_EQ(lines.size(), 6U) << Screen();
    EXPECT_EQ(lines[3], "L:    80.102m       --       --");
    EXPECT_EQ(lines[5], "                 " + Text(MRV::Text::FaceMeans) + "   --mm");
}

TEST_F(ResultPagesTest, AHalfSetStationShowsTheLastReadingOfTheTargetOnly) {
    Model().SetMeasClass(MRV::MeasureClassT::HalfSet);
    // The second shot of -1.0 counts as not taken: it and the difference show three dashes, where
    // the views of full sets show two. The angle appears as read, not reduced by A's 10".
    Model().Rows = {Reading(1, 1, FaceI, Dms(0, 0, 10), Dms(88, 58, 3), 123.456, 123.458),
                    Reading(2, 1, FaceI, Dms(45, 10, 25), Dms(90, 30, 6), 45.012, -1.0)};
    Start();
    Press(Key::F2);
    ChooseTarget(2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"B", "R:    45°10'25\""}));
    NextTab();
    NextTab();
    ChooseTarget(2);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"B", "R:  45.012m        ---        ---"}));
}

} // namespace
