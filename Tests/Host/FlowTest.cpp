#include "Journal.h"

#include "Gui/Active.h"
#include "HFX_Commands.h"

using GUI::Key;
using HOST::Screen::PressEsc;
using HOST::Screen::PressKey;
using Journal::AppC;
using Journal::PageC;
using Journal::StepC;
using Journal::TabsC;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// One controller over a tabbed page of two tabs, the usual survey screen.
struct SurveyT {
    StepC* step;
    TabsC* tabs;
    PageC* first;
    PageC* second;
};

SurveyT StartSurvey() {
    auto app = std::make_unique<AppC>();
    SurveyT survey{};
    survey.step = app->Step(1, "survey");
    survey.tabs = survey.step->AddDialog(0, std::make_unique<TabsC>("screen"));
    survey.first = survey.tabs->AddPage(std::make_unique<PageC>("targets"), L"Targets");
    survey.second = survey.tabs->AddPage(std::make_unique<PageC>("map"), L"Map");
    EXPECT_TRUE(HOST::Screen::StartApplication(std::move(app)));
    return survey;
}

} // namespace

TEST_F(ScreenTest, AKeyGoesByTheShownTabThenThePageThenTheController) {
    const SurveyT survey = StartSurvey();
    EXPECT_THAT(Journal::Take(),
                ElementsAre("survey activated", "screen shown", "targets shown", "screen tab 0 from 255"));

    survey.step->SetFunctionKey(Key::F1, {L"Meas"});
    survey.step->SetFunctionKey(Key::F2, {L"Dist"});
    survey.step->SetFunctionKey(Key::F3, {L"Rec"});
    survey.tabs->SetFunctionKey(Key::F2, {L"Air", true, survey.tabs});
    survey.tabs->HideFunctionKey(Key::F3);
    survey.tabs->SetFunctionKey(Key::F4, {L"Map"});
    survey.first->SetFunctionKey(Key::F1, {L"Aim", true, survey.first});
    survey.first->SetFunctionKey(Key::F5, {L"Off", false});

    EXPECT_THAT(Keys(), ElementsAre("F1=Aim", "F2=Air", "F4=Map", "F6=Tab", "SHIFT+F6=Quit"));
    EXPECT_EQ(PressKey(Key::F3), "F3 is not on offer");
    EXPECT_EQ(PressKey(Key::F5), "F5 is not on offer");
    Event(PressKey(Key::F1));
    Event(PressKey(Key::F2));
    Event(PressKey(Key::F4)); // a label without a receiver sends the key to the controller
    EXPECT_THAT(Journal::Take(), ElementsAre("targets F1", "screen F2", "survey F4"));

    // The default F6 shows the next tab, whose keys then count.
    Event(PressKey(Key::F6));
    EXPECT_THAT(Journal::Take(), ElementsAre("targets closed 0", "map shown", "screen tab 1 from 0"));
    EXPECT_THAT(Keys(), ElementsAre("F1=Meas", "F2=Air", "F4=Map", "F6=Tab", "SHIFT+F6=Quit"));
    EXPECT_EQ(View().activeTab, 1);
    EXPECT_THAT(View().tabs, ElementsAre(L"Targets", L"Map"));

    // SHIFT+F6 closes with 3; the application shows nothing else, so the survey is shown again on its last tab.
    Event(PressKey(Key::ShiftF6));
    EXPECT_THAT(Journal::Take(),
                ElementsAre("map closed 0", "screen closed 0", "survey closed 3", "application saw 1 close 3",
                            "survey activated", "screen shown", "map shown", "screen tab 1 from 255"));
    EXPECT_EQ(HOST::GetActiveController(), survey.step);
}

TEST_F(ScreenTest, EscGoesBackAlongTheShownPagesAndFromTheMainPageClosesTheController) {
    auto app = std::make_unique<AppC>();
    StepC* step = app->Step(5, "orient");
    PageC* main = step->Page(0, "main");
    step->Page(1, "side");
    PageC* last = step->Page(2, "last");
    ASSERT_TRUE(HOST::Screen::StartApplication(std::move(app)));
    int next = 1;
    step->SetFunctionKey(Key::F1, {L"Next"});
    step->onF1 = [&] { step->SetActiveDialog(next++); };
    Event(PressKey(Key::F1));
    Event(PressKey(Key::F1));
    Journal::Take();

    Event(PressEsc());
    EXPECT_THAT(Journal::Take(), ElementsAre("last closed 2", "orient event 2 from 2", "side shown"));
    Event(PressEsc());
    EXPECT_THAT(Journal::Take(), ElementsAre("side closed 2", "orient event 2 from 1", "main shown"));

    // A page that keeps Esc keeps the screen as it is.
    main->onKey = [](int key) { return key != GUI::QuitKey; };
    Event(PressEsc());
    EXPECT_THAT(Journal::Take(), IsEmpty());
    main->onKey = nullptr;

    Event(PressEsc());
    EXPECT_THAT(Journal::Take(), ElementsAre("main closed 2", "orient event 2 from 0", "orient closed 2",
                                             "application saw 5 close 2", "orient activated", "main shown"));

    // A controller that answers the event with another page keeps it; a page that finishes sends event 1.
    step->onEvent = [&](int /*page*/, int event) {
        if (event == GUI::PageEvent::Left) {
            step->SetActiveDialog(2);
        }
    };
    Event(PressEsc());
    EXPECT_THAT(Journal::Take(), ElementsAre("main closed 2", "orient event 2 from 0", "last shown"));
    step->onEvent = nullptr;
    last->Close(GUI::CloseReason::Finished);
    HOST::Screen::AfterEvent();
    EXPECT_THAT(Journal::Take(), ElementsAre("last closed -1", "orient event 1 from 2", "main shown"));
    main->Close(GUI::CloseReason::Finished);
    HOST::Screen::AfterEvent();
    EXPECT_THAT(Journal::Take(), ElementsAre("main closed -1", "orient event 1 from 0", "main shown"));

    // A page that was left is no page to go back to.
    step->SetActiveDialog(1);
    step->onEvent = [&](int page, int /*event*/) {
        if (page == 1) {
            step->SetActiveDialog(2);
        }
    };
    Event(PressEsc());
    Event(PressEsc());
    EXPECT_THAT(Journal::Take(), ElementsAre("main closed 0", "side shown", "side closed 2", "orient event 2 from 1",
                                             "last shown", "last closed 2", "orient event 2 from 2", "main shown"));
}

TEST_F(ScreenTest, AClosedSubControllerHandsTheScreenBackToItsOwnerOnItsLastPage) {
    auto app = std::make_unique<AppC>();
    StepC* panel = app->Step(2, "panel");
    panel->Page(1, "steps");
    panel->Page(3, "station");
    ASSERT_TRUE(HOST::Screen::StartApplication(std::move(app)));
    Journal::Take();
    panel->SetFunctionKey(Key::F1, {L"Air"});
    panel->onF1 = [panel] {
        auto air = std::make_unique<StepC>("air");
        air->Page(0, "weather");
        panel->AddController(1, std::move(air));
        panel->SetActiveDialog(3);
        panel->SetActiveController(1);
    };
    Event(PressKey(Key::F1));
    EXPECT_THAT(Journal::Take(), ElementsAre("panel F1", "steps closed 0", "station shown", "station closed 0",
                                             "air activated", "weather shown", "panel F1 done"));
    EXPECT_THAT(Keys(), ElementsAre("SHIFT+F6=Quit"));

    Event(PressKey(Key::ShiftF6));
    EXPECT_THAT(Journal::Take(), ElementsAre("weather closed 0", "air closed 3", "panel saw 1 close 3",
                                             "panel activated", "station shown"));

    // Told of the close, the owner may close in turn; then its own owner decides.
    auto* air = dynamic_cast<StepC*>(panel->GetController(1));
    ASSERT_NE(air, nullptr);
    air->SetFunctionKey(Key::F1, {L"Leave"});
    air->onF1 = [air] { air->CloseController(22); };
    panel->onF1 = [panel] { panel->SetActiveController(1); };
    panel->onClosed = [panel](int /*id*/, int code) { panel->CloseController(code == 22 ? 44 : 0); };
    Event(PressKey(Key::F1));
    Journal::Take();
    Event(PressKey(Key::F1));
    EXPECT_THAT(Journal::Take(),
                ElementsAre("air F1", "weather closed 0", "air closed 22", "panel saw 1 close 22", "panel closed 44",
                            "application saw 2 close 44", "panel activated", "station shown", "air F1 done"));
}

TEST_F(ScreenTest, WhatIsDeletedInItsOwnCallbackIsDestroyedWhenTheEventHasUnwound) {
    auto app = std::make_unique<AppC>();
    AppC* application = app.get();
    application->Step(1, "archive");
    StepC* survey = application->Step(14, "survey", true);
    survey->Page(0, "targets");
    ASSERT_TRUE(HOST::Screen::StartApplication(std::move(app)));
    EXPECT_THAT(Journal::Take(), ElementsAre("survey activated", "targets shown"));

    // The finishing key ends the survey; the application answers with a fresh one in its place, deleting the
    // controller whose key is still being handled.
    survey->SetFunctionKey(Key::F1, {L"End"});
    survey->onF1 = [survey] { survey->CloseController(24); };
    application->onClosed = [application](int id, int /*code*/) {
        application->DeleteController(id);
        application->Step(id, "fresh")->Page(0, "new targets");
        application->SetActiveController(id);
    };
    Take(PressKey(Key::F1));
    EXPECT_THAT(Journal::Take(),
                ElementsAre("survey F1", "targets closed 0", "survey closed 24", "application saw 14 close 24",
                            "fresh activated", "new targets shown", "survey F1 done"));
    HOST::Screen::AfterEvent();
    EXPECT_THAT(Journal::Take(), ElementsAre("survey destroyed", "targets destroyed"));

    // Deleting the controller on the screen, with nothing in its place: the application starts over with its first.
    application->onClosed = nullptr;
    auto* fresh = dynamic_cast<StepC*>(HOST::GetActiveController());
    ASSERT_NE(fresh, nullptr);
    fresh->SetFunctionKey(Key::F1, {L"Drop"});
    fresh->onF1 = [application] { application->DeleteController(14); };
    Take(PressKey(Key::F1));
    EXPECT_THAT(Journal::Take(), ElementsAre("fresh F1", "new targets closed 0", "fresh F1 done"));
    HOST::Screen::AfterEvent();
    EXPECT_THAT(Journal::Take(), ElementsAre("fresh destroyed", "new targets destroyed", "archive activated"));
    EXPECT_EQ(HOST::GetActiveController(), application->GetController(1));

    // A side page that deletes itself from its own key: the main page comes back once the event is over.
    auto* archive = dynamic_cast<StepC*>(application->GetController(1));
    ASSERT_NE(archive, nullptr);
    archive->Page(0, "masks");
    archive->Page(4, "units")->SetFunctionKey(Key::F1, {L"Drop", true, archive});
    archive->SetActiveDialog(4);
    archive->onF1 = [archive] { archive->DeleteDialog(4); };
    Journal::Take();
    Take(PressKey(Key::F1));
    EXPECT_THAT(Journal::Take(), ElementsAre("archive F1", "units closed 0", "archive F1 done"));
    HOST::Screen::AfterEvent();
    EXPECT_THAT(Journal::Take(), ElementsAre("units destroyed", "masks shown"));
}

TEST_F(ScreenTest, AnApplicationEndsAfterTheEventDerivedClassFirstAndTheMenuComesBack) {
    auto app = std::make_unique<AppC>();
    AppC* application = app.get();
    app->SetApplicationId(17387);
    StepC* step = app->Step(2, "panel");
    step->Page(1, "steps");
    step->SetFunctionKey(Key::F1, {L"End"});
    step->onF1 = [application] { application->CloseApplication(GUI::ApplicationC::Done); };
    EXPECT_EQ(HFX::RunApplication(std::move(app), std::make_unique<HFX::DefaultExecuteTesterC>(), 17387, 0, 0),
              HFX::ApplicationStarted);
    EXPECT_EQ(HFX::RunApplication(std::make_unique<AppC>(), std::make_unique<HFX::DefaultExecuteTesterC>(), 1, 0, 0),
              HFX::ApplicationRefused);
    EXPECT_EQ(HFX::AppLoadSyncHandlerC::GetHost(1), nullptr);
    Journal::Take();

    Take(PressKey(Key::F1));
    EXPECT_THAT(Journal::Take(), ElementsAre("panel F1", "steps closed 0", "panel closed 44", "panel F1 done"));
    EXPECT_FALSE(HOST::Screen::IsApplicationOpen());
    HOST::Screen::AfterEvent();
    EXPECT_THAT(Journal::Take(), ElementsAre("application destroyed", "panel destroyed", "steps destroyed"));
    EXPECT_EQ(PressKey(Key::F1), "no application is open");
    EXPECT_NE(HFX::AppLoadSyncHandlerC::GetHost(1), nullptr);
}

namespace {

/// An application as a plug-in builds it: its constructor adds its controllers.
class SetsAppC : public AppC {
public:
    SetsAppC() {
        SetApplicationId(17387);
        Step(1, "archive");
        Step(2, "panel", true)->Page(1, "steps");
    }
};

} // namespace

TEST_F(ScreenTest, TheMenuListsTheRegisteredCommandsAndACommandStartsItsApplication) {
    {
        const HFX::ApplicationCommandFactoryC<SetsAppC, 17387> factory;
        EXPECT_TRUE(factory.IsRegistered());
        const auto menu = View().menu;
        ASSERT_EQ(menu.size(), 1U);
        EXPECT_EQ(menu.front().first, 17387);
        EXPECT_EQ(menu.front().second, L"Sets of angles");
        EXPECT_TRUE(factory.CanExecute());

        EXPECT_TRUE(factory.CreateCommand()->Execute());
        EXPECT_THAT(Journal::Take(), ElementsAre("panel activated", "steps shown"));
        EXPECT_EQ(View().application, L"Sets of angles");
        EXPECT_THAT(View().menu, IsEmpty());
        EXPECT_FALSE(factory.CanExecute());
        EXPECT_FALSE(factory.CreateCommand()->Execute());
        EXPECT_THAT(Journal::Take(),
                    ElementsAre("application destroyed", "panel destroyed", "steps destroyed", "archive destroyed"));
        HOST::Screen::CloseApplication();
        EXPECT_THAT(Journal::Take(), ElementsAre("steps closed 0", "panel closed 44", "application destroyed",
                                                 "panel destroyed", "steps destroyed", "archive destroyed"));
    }
    EXPECT_THAT(View().menu, IsEmpty());
}
