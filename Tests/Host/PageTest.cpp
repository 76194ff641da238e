#include "Journal.h"

#include "Core/Services.h"
#include "GEO_Angles.h"
#include "GUI_Timer.h"
#include "HFX_Commands.h"

#include <boost/bind/bind.hpp>

using GUI::Key;
using HOST::Screen::Choose;
using HOST::Screen::Enter;
using HOST::Screen::PressKey;
using Journal::AppC;
using Journal::PageC;
using Journal::StepC;
using testing::DoubleNear;
using testing::ElementsAre;
using testing::IsEmpty;

namespace {

/// Half a second of arc: what a whole-second reading may be off.
constexpr double HalfSecond = GEO::ArcSecond / 2.0;

/// How the refusal of an angle goes on: a surveyor who typed degrees with decimals learns the form.
const std::string TypedAsDMS = ": type D.MMSS, 90.3015 for 90°30'15\"";

StepC* StartStep(const std::string& name) {
    auto app = std::make_unique<AppC>();
    StepC* step = app->Step(1, name);
    EXPECT_TRUE(HOST::Screen::StartApplication(std::move(app)));
    Journal::Take();
    return step;
}

/// Writes down the events a line reports.
class ListenerC {
public:
    explicit ListenerC(const std::string& name)
        : m_connection([name](int event, int parameter) {
              Journal::Note(name + " event " + std::to_string(event) + " of " + std::to_string(parameter));
          }) {}
    void Listen(GUI::CtrlC* line) { m_connection.Attach(line->GetChangeSubject()); }

private:
    GUI::CtrlConnectionC m_connection;
};

} // namespace

TEST_F(ScreenTest, LinesTakeWhatTheObserverTypesInTheirOwnUnitsAndReportOnlyThat) {
    StepC* step = StartStep("station");
    PageC* page = step->Page(0, "page");
    page->SetTitle(L"Station");
    auto* id = page->AddCtrl(std::make_unique<GUI::ComboLineCtrlC>(GUI::LineKindT::Text, L"Station ID"));
    auto* hz = page->AddCtrl(std::make_unique<GUI::ComboLineCtrlC>(GUI::LineKindT::Angle, L"Hz"));
    auto* hi = page->AddCtrl(std::make_unique<GUI::ComboLineCtrlC>(GUI::LineKindT::Height, L"Height"));
    auto* air = page->AddCtrl(std::make_unique<GUI::ComboLineCtrlC>(GUI::LineKindT::Pressure, L"Pressure"));
    auto* mode = page->AddCtrl(std::make_unique<GUI::ComboLineCtrlC>(GUI::LineKindT::List, L"Mode"));
    auto* check = page->AddCtrl(std::make_unique<GUI::CheckBoxCtrlC>(L"Offset"));
    auto* shown = page->AddCtrl(std::make_unique<GUI::ComboLineCtrlC>(GUI::LineKindT::Distance, L"SD"));
    page->AddCtrl(std::make_unique<GUI::TextCtrlC>(L"Aim at the back sight"));
    id->SetId(1);
    hz->SetId(2);
    mode->SetId(5);
    check->SetId(6);
    hi->GetNumberValue().SetRange(-100.0, 100.0);
    mode->GetListValue().AddItem(L"Hz V SD");
    mode->GetListValue().AddItem(L"Hz V");
    mode->GetListValue().AddItem(L"Hz", 7);
    shown->GetValue().SetEditMode(GUI::EditModeT::ReadOnly);
    shown->GetNumberValue().SetValue(123.4564);
    air->SetInactive(true);
    ListenerC listener("page");
    for (GUI::ComboLineCtrlC* line : {id, hz, mode, static_cast<GUI::ComboLineCtrlC*>(check)}) {
        listener.Listen(line);
    }
    step->SetActiveDialog(0);
    HOST::Screen::AfterEvent();

    // The plug-in's own changes report nothing.
    hz->GetNumberValue().SetValue(GEO::Pi / 2.0);
    EXPECT_THAT(Journal::Take(), ElementsAre("page shown"));

    Event(Enter(L"Hz", L"359.5959"));
    EXPECT_THAT(hz->GetNumberValue().GetValue(),
                DoubleNear((359.0 + 59.0 / 60.0 + 59.0 / 3600.0) * GEO::ArcDegree, 1e-12));
    EXPECT_EQ(View().lines[1].value, L"359°59'59\"");
    hz->GetNumberValue().SetValue(GEO::FullCircle - HalfSecond / 2.0);
    EXPECT_EQ(hz->GetValue().GetText(), L"0°00'00\"");
    hz->GetNumberValue().SetValue(-30.0 * GEO::ArcSecond);
    EXPECT_EQ(hz->GetValue().GetText(), L"-0°00'30\"");
    Event(Enter(L"Hz", L"10.3"));
    EXPECT_THAT(hz->GetNumberValue().GetValue(), DoubleNear((10.0 + 30.0 / 60.0) * GEO::ArcDegree, 1e-12));
    Event(Enter(L"Height", L"1.5"));
    Event(Enter(L"Station ID", L"ST1"));
    Event(Choose(L"Mode", 3));
    Event(Enter(L"Offset", L"yes"));
    EXPECT_THAT(Journal::Take(), ElementsAre("page event 6 of 2", "page event 6 of 2", "page event 6 of 1",
                                             "page event 1 of 5", "page event 1 of 6"));
    EXPECT_EQ(mode->GetListValue().GetSelected(), 7);
    // A list that has items always has one selected.
    GUI::ListValueC reflectors;
    reflectors.AddItem(L"Round prism", 3);
    reflectors.AddItem(L"Foil", 5);
    EXPECT_EQ(reflectors.GetSelected(), 3);
    reflectors.SetSelected(4);
    EXPECT_EQ(reflectors.GetSelected(), 3);
    reflectors.RemoveItem(3);
    EXPECT_EQ(reflectors.GetSelected(), 5);
    reflectors.RemoveAllItems();
    EXPECT_EQ(reflectors.GetSelected(), GUI::ListValueC::NoSelection);
    reflectors.AddItem(L"Reflectorless");
    EXPECT_EQ(reflectors.GetSelected(), 0);
    EXPECT_TRUE(check->GetCheckState());
    EXPECT_EQ(id->GetInputValue().GetText(), L"ST1");

    // What is no value for a line, or a line that can't be changed now, is refused and changes nothing.
    EXPECT_EQ(Enter(L"Hz", L"10.6000"), "\"10.6000\" is no angle for \"Hz\"" + TypedAsDMS);
    EXPECT_EQ(Enter(L"Hz", L"10.0060"), "\"10.0060\" is no angle for \"Hz\"" + TypedAsDMS);
    EXPECT_EQ(Enter(L"Hz", L"abc"), "\"abc\" is no angle for \"Hz\"" + TypedAsDMS);
    EXPECT_EQ(Enter(L"Height", L"100.001"), "\"100.001\" is no value for \"Height\"");
    EXPECT_EQ(Enter(L"Height", L"nan"), "\"nan\" is no value for \"Height\"");
    EXPECT_EQ(Enter(L"Station ID", L""), "\"\" is no value for \"Station ID\"");
    EXPECT_EQ(Enter(L"Mode", L"V"), "\"V\" is no value for \"Mode\"");
    EXPECT_EQ(Enter(L"SD", L"1.000"), "\"SD\" cannot be changed now");
    EXPECT_EQ(Enter(L"Pressure", L"1013"), "\"Pressure\" cannot be changed now");
    EXPECT_EQ(Enter(L"Zenith", L"90"), "no line \"Zenith\"");
    EXPECT_EQ(Choose(L"Mode", 4), "\"Mode\" has no item 4");
    EXPECT_EQ(Choose(L"Offset", 1), "\"Offset\" is no list");
    EXPECT_THAT(hz->GetNumberValue().GetValue(), DoubleNear((10.0 + 30.0 / 60.0) * GEO::ArcDegree, 1e-12));
    EXPECT_THAT(Journal::Take(), IsEmpty());

    const HOST::Screen::ViewT view = View();
    EXPECT_EQ(view.title, L"Station");
    ASSERT_EQ(view.lines.size(), 8U);
    const auto& [idLine, hzLine, hiLine, airLine, modeLine, checkLine, sdLine, textLine] =
        std::tie(view.lines[0], view.lines[1], view.lines[2], view.lines[3], view.lines[4], view.lines[5],
                 view.lines[6], view.lines[7]);
    EXPECT_EQ(hzLine.value, L"10°30'00\"");
    EXPECT_EQ(hiLine.value, L"1.500");
    EXPECT_EQ(sdLine.value, L"123.456");
    EXPECT_FALSE(sdLine.editable);
    EXPECT_FALSE(airLine.editable);
    EXPECT_EQ(airLine.value, L"");
    EXPECT_EQ(modeLine.kind, HOST::Screen::LineKindT::List);
    EXPECT_EQ(modeLine.value, L"Hz");
    EXPECT_THAT(modeLine.items, ElementsAre(L"Hz V SD", L"Hz V", L"Hz"));
    EXPECT_EQ(checkLine.kind, HOST::Screen::LineKindT::CheckBox);
    EXPECT_EQ(checkLine.value, L"yes");
    EXPECT_EQ(textLine.kind, HOST::Screen::LineKindT::Text);
    EXPECT_EQ(textLine.value, L"Aim at the back sight");
    // The focus stays where the observer last entered something.
    EXPECT_TRUE(checkLine.focused);
    EXPECT_FALSE(idLine.focused);

    // A hidden line is not on the screen; the focus then falls to the first line that can be edited.
    check->SetEditMode(GUI::EditModeT::Off);
    EXPECT_EQ(View().lines.size(), 7U);
    EXPECT_TRUE(id->HasFocus());
}

TEST_F(ScreenTest, TheArrowsMoveTheRowThatThePageReadsAndARefusalStaysUntilAChangeIsTaken) {
    StepC* step = StartStep("classes");
    PageC* page = step->Page(0, "list");
    page->AddCtrl(std::make_unique<GUI::TextCtrlC>(L"User classes"));
    std::vector<GUI::ComboLineCtrlC*> entries;
    for (const wchar_t* caption : {L"1", L"2", L"3", L"4"}) {
        entries.push_back(page->AddCtrl(std::make_unique<GUI::ComboLineCtrlC>(GUI::LineKindT::Text, caption)));
    }
    entries[2]->SetInactive(true);
    auto* hz = page->AddCtrl(std::make_unique<GUI::ComboLineCtrlC>(GUI::LineKindT::Angle, L"Hz"));
    step->SetActiveDialog(0);
    HOST::Screen::AfterEvent();
    ASSERT_TRUE(entries[0]->HasFocus());

    // Down to entry 2 is what the page reads when a key is pressed; an inactive entry is passed over, and the ends
    // hold.
    EXPECT_TRUE(HOST::Screen::MoveCurrent(1));
    EXPECT_TRUE(entries[1]->HasFocus());
    EXPECT_TRUE(View().lines[2].focused);
    EXPECT_TRUE(HOST::Screen::MoveCurrent(1));
    EXPECT_TRUE(entries[3]->HasFocus());
    EXPECT_TRUE(HOST::Screen::MoveCurrent(5));
    EXPECT_TRUE(hz->HasFocus());
    EXPECT_TRUE(HOST::Screen::MoveCurrent(-2));
    EXPECT_TRUE(entries[1]->HasFocus());
    EXPECT_TRUE(HOST::Screen::MoveCurrent(-3));
    EXPECT_TRUE(entries[0]->HasFocus());

    // A refusal stays on the status line while the observer moves and tries again, until a value is taken.
    GUI::StatusLineC::Instance().ShowMessage(L"Point P1 stored");
    const std::string refusal = "\"1.75\" is no angle for \"Hz\"" + TypedAsDMS;
    EXPECT_EQ(Enter(L"Hz", L"1.75"), refusal);
    EXPECT_EQ(View().status.ToUtf8(), refusal);
    EXPECT_TRUE(HOST::Screen::MoveCurrent(1));
    EXPECT_EQ(Enter(L"Hz", L"1.7"), "\"1.7\" is no angle for \"Hz\"" + TypedAsDMS);
    EXPECT_EQ(View().status.ToUtf8(), "\"1.7\" is no angle for \"Hz\"" + TypedAsDMS);
    Event(Enter(L"Hz", L"1.3000"));
    EXPECT_EQ(View().status, L"");
    EXPECT_THAT(hz->GetNumberValue().GetValue(), DoubleNear(1.5 * GEO::ArcDegree, 1e-12));

    // A table's current row moves within its rows; a page of plain text has neither, and is scrolled instead.
    auto table = std::make_shared<GUI::ListMultiColCtrlC>();
    table->AddColumn(L"Target", 0);
    for (int row = 0; row < 3; ++row) {
        table->AddRow(row);
    }
    step->AddDialog(1, std::make_unique<GUI::TableDialogC>())->SetTable(table);
    step->SetActiveDialog(1);
    EXPECT_TRUE(HOST::Screen::MoveCurrent(1));
    EXPECT_EQ(table->GetCurrentRow(), 1);
    EXPECT_EQ(View().currentRow, 1);
    EXPECT_TRUE(HOST::Screen::MoveCurrent(4));
    EXPECT_EQ(table->GetCurrentRow(), 2);
    EXPECT_TRUE(HOST::Screen::MoveCurrent(-9));
    EXPECT_EQ(table->GetCurrentRow(), 0);
    step->Page(2, "map")->AddCtrl(std::make_unique<GUI::TextCtrlC>(L"S . 1"));
    step->SetActiveDialog(2);
    EXPECT_FALSE(HOST::Screen::MoveCurrent(1));
}

TEST_F(ScreenTest, ALineMayRebuildItsPageFromItsOwnChangeReport) {
    StepC* step = StartStep("survey");
    PageC* page = step->Page(0, "page");
    struct RebuildT {
        PageC* page;
        GUI::ComboLineCtrlC* distance = nullptr;
        GUI::CtrlConnectionC connection{boost::bind(&RebuildT::Changed, this, boost::placeholders::_1)};

        void Build() {
            page->RemoveAllCtrls();
            distance = page->AddCtrl(std::make_unique<GUI::ComboLineCtrlC>(GUI::LineKindT::Distance, L"SD"));
            connection.Attach(distance->GetChangeSubject());
        }
        void Changed(int /*event*/) {
            GUI::ComboLineCtrlC* typed = distance;
            Build();
            // The line that reported is off the page but not yet destroyed.
            distance->GetNumberValue().SetValue(typed->GetNumberValue().GetValue());
        }
    } rebuild{page};
    rebuild.Build();
    step->SetActiveDialog(0);

    Event(Enter(L"SD", L"12.3456"));
    ASSERT_EQ(View().lines.size(), 1U);
    EXPECT_EQ(View().lines.front().value, L"12.346");
    Event(Enter(L"SD", L"7"));
    EXPECT_EQ(View().lines.front().value, L"7.000");
}

TEST_F(ScreenTest, TabsComeAndGoWithTheirPageAndTheControllerHearsOfEachOne) {
    struct ConfigT : GUI::TabbedControllerC {
        void OnTabChanged(int tab) override { Journal::Note("tab " + std::to_string(tab)); }
    };
    auto app = std::make_unique<AppC>();
    AppC* application = app.get();
    auto config = std::make_unique<ConfigT>();
    ConfigT* controller = config.get();
    GUI::TabbedDialogC* tabs = controller->GetTabbedDialog();
    ASSERT_NE(tabs, nullptr);
    tabs->AddPage(std::make_unique<PageC>("mask"), L"Mask");
    auto units = std::make_unique<PageC>("units");
    units->SetId(2);
    units->SetTitle(L"Units");
    tabs->AddPage(std::move(units), L"Units");
    app->AddController(1, std::move(config));
    ASSERT_TRUE(HOST::Screen::StartApplication(std::move(app)));
    EXPECT_THAT(Journal::Take(), ElementsAre("mask shown", "tab 0"));
    EXPECT_EQ(View().title, L"");

    Event(HOST::Screen::NextTab());
    EXPECT_THAT(Journal::Take(), ElementsAre("mask closed 0", "units shown", "tab 1"));
    EXPECT_EQ(View().title, L"Units");

    // A tab added under an existing id takes its place, on the screen too.
    auto renewed = std::make_unique<PageC>("new units");
    renewed->SetId(2);
    tabs->AddPage(std::move(renewed), L"Angles");
    EXPECT_THAT(Journal::Take(), ElementsAre("units closed 0", "new units shown", "tab 1"));
    EXPECT_THAT(View().tabs, ElementsAre(L"Mask", L"Angles"));
    HOST::Screen::AfterEvent();
    EXPECT_THAT(Journal::Take(), ElementsAre("units destroyed"));

    // Closed with nothing else to show, the controller comes back on its last tab; one chosen while it is off the
    // screen counts from its next showing.
    controller->CloseController(GUI::HostExit::Accepted);
    EXPECT_THAT(Journal::Take(),
                ElementsAre("new units closed 0", "application saw 1 close 1", "new units shown", "tab 1"));
    application->onClosed = [tabs](int /*id*/, int /*code*/) { tabs->SetActivePage(0); };
    controller->CloseController(GUI::HostExit::Accepted);
    EXPECT_THAT(Journal::Take(), ElementsAre("new units closed 0", "application saw 1 close 1", "mask shown", "tab 0"));
    Event(PressKey(Key::F6));
    EXPECT_THAT(Journal::Take(), ElementsAre("mask closed 0", "new units shown", "tab 1"));
}

TEST_F(ScreenTest, AMessageBoxWaitsForTheObserverAndTimersWaitWithIt) {
    StepC* step = StartStep("survey");
    step->Page(0, "page");
    step->SetActiveDialog(0);
    HOST::Screen::AfterEvent();
    Journal::Take();

    GUI::TimerC timer;
    GUI::CtrlConnectionC ticks([](int /*event*/, int /*parameter*/) { Journal::Note("tick"); });
    ticks.Attach(timer.GetSubject());
    timer.Start(100, 100);
    auto& clock = HOST::ClockC::Instance();

    std::vector<HOST::Screen::ViewT> seen;
    HOST::Screen::SetModalLoop([&] {
        seen.push_back(View());
        clock.Pass(1000);
        EXPECT_FALSE(clock.FireNext(clock.GetNow()));
        EXPECT_EQ(PressKey(Key::ShiftF6), "a message box is open");
        EXPECT_EQ(HOST::Screen::Answer(GUI::Answer::Yes), std::nullopt);
    });
    step->SetFunctionKey(Key::F1, {L"End"});
    step->onF1 = [] {
        const GUI::Answer answer = HFX::ShowMessage(GUI::MessageTypeT::Question, GUI::MessageNumber::Close, L"Leave?");
        Journal::Note(answer == GUI::Answer::Yes ? "yes" : "no");
    };
    Event(PressKey(Key::F1));
    ASSERT_EQ(seen.size(), 1U);
    ASSERT_TRUE(seen.front().box);
    EXPECT_TRUE(seen.front().box->question);
    EXPECT_EQ(seen.front().box->text, L"Leave?");
    EXPECT_THAT(seen.front().keys, IsEmpty());
    EXPECT_FALSE(View().box);
    EXPECT_THAT(Journal::Take(), ElementsAre("survey F1", "yes", "survey F1 done"));

    // The tick that fell due while the box was open comes once it is answered, and only once.
    EXPECT_TRUE(clock.FireNext(clock.GetNow()));
    EXPECT_FALSE(clock.FireNext(clock.GetNow()));
    EXPECT_THAT(Journal::Take(), ElementsAre("tick"));

    // A notice takes only OK; a loop that leaves a question open answers it with No.
    HOST::Screen::SetModalLoop([] {
        EXPECT_EQ(HOST::Screen::Answer(GUI::Answer::No), "a notice is answered with OK");
        EXPECT_EQ(HOST::Screen::Answer(GUI::Answer::Yes), std::nullopt);
    });
    EXPECT_EQ(HFX::ShowMessage(GUI::MessageTypeT::Notice, GUI::MessageNumber::General, L"Stored"), GUI::Answer::Yes);
    HOST::Screen::SetModalLoop([] {});
    EXPECT_EQ(HFX::ShowMessage(GUI::MessageTypeT::Question, GUI::MessageNumber::General, L"Again?"), GUI::Answer::No);
    EXPECT_EQ(HOST::Screen::Answer(GUI::Answer::Yes), "no message box is open");

    // The status line keeps a report until the observer's next key.
    HFX::PostSystemMessage(HFX::SystemMessageT::Report, "POINT_STORED", L"Point P1 stored");
    EXPECT_EQ(View().status, L"Point P1 stored");
    step->onF1 = nullptr;
    Event(PressKey(Key::F1));
    EXPECT_EQ(View().status, L"");
}

TEST_F(ScreenTest, ALongCallbackThatCountsOnALineIsDrawnAtABoundedRate) {
    StepC* step = StartStep("export");
    PageC* progress = step->Page(0, "progress");
    auto* count = progress->AddCtrl(std::make_unique<GUI::TextCtrlC>(L"Line: 0"));
    PageC* hidden = step->Page(1, "hidden");
    auto* elsewhere = hidden->AddCtrl(std::make_unique<GUI::TextCtrlC>());
    HOST::Screen::AfterEvent();
    int drawn = 0;
    std::wstring last;
    HOST::Screen::SetRepaint([&] {
        ++drawn;
        last = View().lines.front().value.GetWide();
    });

    elsewhere->SetText(L"not on the screen");
    EXPECT_EQ(drawn, 0);
    constexpr int Lines = 20000;
    const auto start = std::chrono::steady_clock::now();
    for (int line = 1; line <= Lines; ++line) {
        count->SetText(StringC::Format(L"Line: %d", line));
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_GE(drawn, 1);
    EXPECT_LE(drawn, 1 + elapsed / HOST::Screen::RepaintInterval);
    EXPECT_EQ(last.rfind(L"Line: ", 0), 0U);
    HOST::Screen::SetRepaint({});
}
