/*
 * Drives the plug-in's pages through the test screen as an observer would, by keys, tabs and list
 * choices, and reads the resulting text back. A test first stores stations in the job "survey",
 * then starts an application that owns its models and moves between four views by exit code; each
 * closing is logged in a static list that outlives the application. The keys decide the exit code,
 * the code decides the next view, and the expected texts come from readings small enough to work
 * out by hand. Two further tests skip the application and build dialogs straight on a model, to
 * settle what a copy or an assignment shares and what it keeps for itself.
 */
#include "Core/Services.h"
#include "GEO_Angles.h"
#include "Gui/Screen.h"
#include "MRV_ViewAve.h"
#include "MRV_ViewBSPoint.h"
#include "MRV_ViewDirInfo.h"
#include "MRV_ViewMeasuredData.h"
#include "MRV_ViewRaw.h"
#include "Pages.h"
#include "Rows.h"
#include "ScreenText.h"
#include "Store/JobStore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <unistd.h>

// The views as the observer works them, on stations stored in a real job file.

namespace {

using GUI::Key;
using testing::HasSubstr;
using testing::Not;

// The ids under which the views are registered with the application. The route table, the factory
// and the logged closings use the same values, so a closing reads as {10, exit code} for the
// directions view.
enum Controller : int { MeasuredData = 7, Directions = 10, Raw = 17, Means = 18 };

/// The models the views look at, made before the first view and let go after the last.
struct OwnModelsT {
    // Declared before the sets model because members are initialised in this order and the sets
    // model is built from this one's pointer.
    UTL::RefPtrC<MRV::ConfigModelC> config{new MRV::ConfigModelC};
    UTL::RefPtrC<MRV::SetsModelC> model{new MRV::SetsModelC(config.Get())};
};

/// The plug-in's way between its views, on models of its own.
class ViewsApplicationC : private OwnModelsT, public RoutedApplicationC {
public:
    // OwnModelsT is the first base, so its models exist before RoutedApplicationC's constructor
    // runs; that constructor already calls the factory for the first view. The lambda holds the
    // raw pointer, which stays good because bases are destroyed in reverse order, the models last.
    ViewsApplicationC()
        : RoutedApplicationC(MRV::ApplicationId, model.Get(), MeasuredData, Routes(),
                             [views = model.Get()](int id) { return Make(id, views); }) {}

private:
    // A pair missing from this table ends the application: measured data closed with Backward has
    // no entry, so the lookup fails and the application closes with Done. Forward leads from the
    // other three views back to measured data, and OtherView swaps raw and averaged readings.
    static RoutesT Routes() {
        return {
            {{MeasuredData, MRV::Exit::Forward}, Directions},
            {{Directions, MRV::Exit::Forward}, MeasuredData},
            {{Directions, MRV::Exit::Backward}, MeasuredData},
            {{Directions, MRV::Exit::Finished}, Raw},
            {{Directions, MRV::Exit::OtherView}, Means},
            {{Raw, MRV::Exit::Forward}, MeasuredData},
            {{Raw, MRV::Exit::Backward}, Directions},
            {{Raw, MRV::Exit::OtherView}, Means},
            {{Means, MRV::Exit::Forward}, MeasuredData},
            {{Means, MRV::Exit::Backward}, Directions},
            {{Means, MRV::Exit::OtherView}, Raw},
        };
    }

    // Builds a view on the shared model and hands it over to the caller. The application calls
    // this once for an id and afterwards reuses the controller it registered. Measured data has no
    // case of its own, so an id added to the enum without a case here would open that view.
    static std::unique_ptr<GUI::ControllerC> Make(int id, MRV::SetsModelC* model) {
        switch (id) {
        case Directions:
            return std::make_unique<MRV::ViewDirInfoControllerC>(nullptr, model);
        case Raw:
            return std::make_unique<MRV::ViewRawControllerC>(nullptr, model);
        case Means:
            return std::make_unique<MRV::ViewAveControllerC>(nullptr, model);
        default:
            return std::make_unique<MRV::ViewDataControllerC>(nullptr, model);
        }
    }
};

// One reading to be stored. The distances are optional, with 0 for none taken; the raw distance
// page prints sd first and firstShot after it, so 60.002 and 59.999 appear in that order.
struct ObservationT {
    const wchar_t* id;
    short target;
    int set;
    short face;
    double hz;
    double v;
    double sd = 0.0;
    double firstShot = 0.0;
    MRV::MeasureStatusT status = MRV::MeasureStatusT::Observed;
};

// Each test gets two jobs, one without stations and one to store stations in, so that the job list
// has something to switch between.
class ViewPagesTest : public PagesTest {
protected:
    // The order counts: "survey" is selected last and is therefore the job that StoreStation fills
    // and the first view opens on. In the job list "empty" is item 1 and "survey" item 2.
    ViewPagesTest() : PagesTest("views-test") {
        HOST::JobStore::SelectJob(L"empty");
        HOST::JobStore::SelectJob(L"survey");
    }

    /// Stores a station of class 1 with its observations, as the surveys leave it in the job.
    void StoreStation(const StringC& id, int targets, const std::vector<ObservationT>& observations) {
        // A failed ASSERT here leaves StoreStation but not the test that called it, so later
        // failures on the screen may only follow from this one.
        ASSERT_TRUE(MRV::InJob(MRV::OnDbError::TellAndAssert, [&](ODM::DbDatabaseC& job) {
            // The station has to exist before its readings, since each measurement is added under
            // it.
            const auto station =
                job.AddApplication(L"ApplSets", ODM::ApplicationKindT::Survey, MRV::ApplicationType::Station);
            // The accessor writes into the result of the station it is attached to, so Attach
            // comes before the setters. The set counts are the same for each stored station and
            // reappear on the first page as "Hz=2 V=2 SD=1", the height 1.55 as "1.550".
            MRV::DbMRVApplSettingAccessorC settings;
            settings.Attach(station.GetGenericResult());
            settings.SetStationID(id);
            settings.SetHzSets(2);
            settings.SetVSets(2);
            settings.SetSDSets(1);
            settings.SetForsightPtNum(static_cast<short>(targets));
            settings.SetStationHeight(1.55);
            for (const ObservationT& observation : observations) {
                SDI::QVRMeasDataC reading;
                reading.SetHz(observation.hz);
                reading.SetV(observation.v);
                reading.SetSlopeDistance(observation.sd);
                reading.SetFace(static_cast<SDI::QVRMeasDataC::FaceKindT>(observation.face));
                reading.SetReflectorHeight(1.5F);
                // The distance is always written, 0 included, so it is the flag that tells a
                // missing distance from a measured one. Both angles are marked valid for each
                // observation.
                reading.SetValidity(SDI::QVRMeasDataC::HzValid | SDI::QVRMeasDataC::VValid |
                                        (observation.sd > 0.0 ? SDI::QVRMeasDataC::DistanceValid : 0U),
                                    0);
                // A fresh record for each observation. The accessor fills it with set, target and
                // status, and AddMeasurement then stores it together with the reading, so the
                // setters must run before that call.
                ODM::DbGenericResultC record;
                MRV::DbMRVMeasurementResultAccessorC result;
                result.Attach(record);
                result.SetSetsNumber(observation.set);
                result.SetForsightNo(observation.target);
                result.SetMeasStatus(observation.status);
                // The value goes in together with its flag; without a further shot neither is
                // touched.
                if (observation.firstShot > 0.0) {
                    result.SetbSD1(true);
                    result.SetdSD1(observation.firstShot);
                }
                job.AddMeasurement(station, observation.id, reading, record, 46000.5);
            }
        }));
    }

    // Makes a new application with new models, so nothing but the job file and the static list of
    // closings carries over from an earlier start.
    static void Start() { ASSERT_TRUE(HOST::Screen::StartApplication(std::make_unique<ViewsApplicationC>())); }

    // Picks an item, counted from 1, in the list with this caption. A refusal comes back as a
    // message, which is printed with the page as it stood; AfterEvent completes the event before
    // the test reads the screen again.
    static void Choose(const char* caption, int item) {
        const auto refused = HOST::Screen::Choose(StringC(caption), item);
        ASSERT_FALSE(refused) << *refused << "\n" << Screen();
        HOST::Screen::AfterEvent();
    }
};

// Two sets on back sight A and target B, at 90°00'15" in set 1. Set 2 of B is re-measured on face II.
std::vector<ObservationT> TwoSets() {
    return {
        {L"A", 1, 1, 1, Dms(0, 0, 25), Dms(88, 58, 3), 123.4561, 123.4571},
        {L"B", 2, 1, 1, Dms(90, 0, 40), Dms(90, 30, 6), 45.0},
        {L"B", 2, 1, 2, Dms(270, 0, 30), Dms(269, 30, 6), 45.0},
        {L"A", 1, 1, 2, Dms(180, 0, 15), Dms(271, 2, 9), 123.4566},
        {L"A", 1, 2, 1, Dms(90, 0, 15), Dms(88, 58, 4)},
        {L"B", 2, 2, 1, Dms(180, 0, 30), Dms(90, 30, 6)},
        {L"B", 2, 2, 2, Dms(0, 0, 50), Dms(269, 30, 6)},
        {L"A", 1, 2, 2, Dms(270, 0, 5), Dms(271, 2, 9)},
        {L"B", 2, 2, 2, Dms(0, 0, 20), Dms(269, 30, 6), 0.0, 0.0, MRV::MeasureStatusT::Remeasured},
    };
}

// F1, the way forward, depends on the selected station having observations. The test passes
// through a station with readings, one without, a job without stations, and back.
TEST_F(ViewPagesTest, TheObserverChoosesAJobAndAStationAndGoesOnOnlyWhereThereIsSomethingToShow) {
    StoreStation(L"ST1", 2, TwoSets());
    StoreStation(L"ST2", 3, {});
    Start();
    std::string screen = Screen();
    EXPECT_THAT(screen, HasSubstr(Text(MRV::Text::MeasuredDataTitle)));
    EXPECT_THAT(screen, HasSubstr("1/2"));
    // The counts come from StoreStation and Pt from the number of targets passed to it, here 2.
    EXPECT_THAT(screen, HasSubstr("Hz=2 V=2 SD=1 Pt=2"));
    EXPECT_THAT(screen, HasSubstr("1.550"));
    EXPECT_TRUE(Offers(Key::F1));

    // ST2 has settings but no readings, so it is counted and can be selected, yet offers no way
    // on.
    Choose(Text(MRV::Text::Station).c_str(), 2);
    screen = Screen();
    EXPECT_THAT(screen, HasSubstr("2/2"));
    EXPECT_THAT(screen, HasSubstr(Text(MRV::Text::NoObservations)));
    EXPECT_FALSE(Offers(Key::F1));

    Choose(Text(MRV::Text::Job).c_str(), 1); // "empty"
    EXPECT_THAT(Screen(), HasSubstr(Text(MRV::Text::NoStations)));
    EXPECT_FALSE(Offers(Key::F1));

    // ST2 was the last station shown in this job; "1/2" proves that choosing a job starts again at
    // its first station.
    Choose(Text(MRV::Text::Job).c_str(), 2); // "survey" again, on its first station
    screen = Screen();
    EXPECT_THAT(screen, HasSubstr("1/2"));
    EXPECT_THAT(screen, Not(HasSubstr(Text(MRV::Text::NoStations))));
    EXPECT_TRUE(Offers(Key::F1));
}

// One walk through the four views in a single application, so what a view remembers between
// visits, such as its tab, is tested along with the routes. The steps depend on each other and
// can't be reordered.
TEST_F(ViewPagesTest, TheViewsLeadFromTheTargetsToTheRawAndAveragedReadingsAndBack) {
    StoreStation(L"ST1", 2, TwoSets());
    Start();
    Press(Key::F1);
    std::string screen = Screen();
    EXPECT_THAT(screen, HasSubstr(Text(MRV::Text::DirectionsTitle)));
    EXPECT_THAT(screen, HasSubstr("2 B"));
    EXPECT_THAT(screen, HasSubstr("1.500 m"));
    Press(Key::F5);
    EXPECT_THAT(Screen(), HasSubstr("Reflectorless"));

    Press(Key::F3);
    screen = Screen();
    EXPECT_THAT(screen, HasSubstr(Text(MRV::Text::RawHzTitle)));
    // A label is made of the face (R for face I, L for face II), the set and the three-digit
    // target: R1002 is face I, set 1, target 2.
    EXPECT_THAT(screen, HasSubstr("R1002"));
    // The re-measured reading in place of the first.
    EXPECT_THAT(screen, HasSubstr(MRV::FormatOutput(L"L2002", L"  0°00'20\"").ToUtf8()));
    EXPECT_THAT(screen, Not(HasSubstr("0°00'50\"")));
    // On this tab F5 changes from the layout by set to the layout by target, where the set number
    // gives way to the target's name.
    Press(Key::F5);
    EXPECT_THAT(Screen(), HasSubstr(MRV::FormatOutput(L"R002  B", L" 90°00'40\"").ToUtf8()));

    ASSERT_FALSE(HOST::Screen::NextTab());
    HOST::Screen::AfterEvent();
    screen = Screen();
    EXPECT_THAT(screen, HasSubstr(Text(MRV::Text::RawVTitle)));
    // The sum of A's two zenith angles in set 1: 88°58'03" + 271°02'09" = 360°00'12".
    EXPECT_THAT(screen, HasSubstr(MRV::FormatOutput(L" ", L"360°00'12\"").ToUtf8()));
    // The vertical tab has no second layout, so the key isn't offered here.
    EXPECT_FALSE(Offers(Key::F5));

    // The averaged view opens on the tab last shown.
    Press(Key::F4);
    screen = Screen();
    EXPECT_THAT(screen, HasSubstr(Text(MRV::Text::MeanVTitle)));
    // Half the difference of the faces less 90°: (269°30'06" - 90°30'06") / 2 = 89°30'00", so B
    // lies 0°30'00" below the horizon.
    EXPECT_THAT(screen, HasSubstr(MRV::FormatOutput(L"B", L"a    -  0°30'00\"").ToUtf8()));
    HOST::Screen::NextTab();
    HOST::Screen::AfterEvent();
    EXPECT_THAT(Screen(), HasSubstr(MRV::FormatOutput(L"A", L"123.457 m").ToUtf8()));
    // The third tab's successor is the first again: from vertical angles over distances to
    // directions.
    HOST::Screen::NextTab();
    HOST::Screen::AfterEvent();
    screen = Screen();
    EXPECT_THAT(screen, HasSubstr(Text(MRV::Text::MeanHzTitle)));
    EXPECT_THAT(screen, HasSubstr(MRV::FormatOutput(L"002 B", L" 90°00'15\"").ToUtf8()));

    // The raw view was left on its vertical tab and now opens on directions, the tab last shown in
    // the averaged view: the two views follow each other both ways.
    Press(Key::F4);
    EXPECT_THAT(Screen(), HasSubstr(Text(MRV::Text::RawHzTitle)));
    ASSERT_FALSE(HOST::Screen::PressEsc());
    HOST::Screen::AfterEvent();
    EXPECT_THAT(Screen(), HasSubstr(Text(MRV::Text::DirectionsTitle)));
    Press(Key::F1);
    EXPECT_THAT(Screen(), HasSubstr(Text(MRV::Text::MeasuredDataTitle)));
}

// The shots differ by 3, 2 and 1 mm, so it isn't the size of the difference that decides. From
// 60.002 to 59.999 and from 99.999 to 100.001 the metres change, and a shortened ".999" or ".001"
// would be read against the wrong metre.
TEST_F(ViewPagesTest, TheRawDistancesShowTheSecondShotWholeWhereItsMetresDiffer) {
    // Each target's two shots in face I; the second stands whole unless only its millimetres differ.
    StoreStation(L"ST1", 3,
                 {{L"P1", 1, 1, 1, Dms(0, 0, 0), Dms(90, 0, 0), 60.002, 59.999},
                  {L"P2", 2, 1, 1, Dms(40, 0, 0), Dms(90, 0, 0), 99.999, 100.001},
                  {L"P3", 3, 1, 1, Dms(80, 0, 0), Dms(90, 0, 0), 123.456, 123.457}});
    Start();
    Press(Key::F1);
    Press(Key::F3);
    // Distances are the third tab, two steps on from directions.
    for (int tab = 0; tab < 2; ++tab) {
        ASSERT_FALSE(HOST::Screen::NextTab());
        HOST::Screen::AfterEvent();
    }
    const std::string screen = Screen();
    EXPECT_THAT(screen, HasSubstr(Text(MRV::Text::RawDistanceTitle)));
    EXPECT_THAT(screen, HasSubstr(MRV::FormatOutput(L"P1", L":     60.002 59.999 m").ToUtf8()));
    EXPECT_THAT(screen, HasSubstr(MRV::FormatOutput(L"P2", L":    99.999 100.001 m").ToUtf8()));
    EXPECT_THAT(screen, HasSubstr(MRV::FormatOutput(L"P3", L":      123.456 .457 m").ToUtf8()));
}

// Works on the dialog alone, without an application or a job. The table has a header and five rows
// whatever is added, hence six rows of cells.
TEST_F(ViewPagesTest, TheBackSightListTakesUpToFiveForeSights) {
    UTL::RefPtrC<MRV::ConfigModelC> config(new MRV::ConfigModelC);
    UTL::RefPtrC<MRV::SetsModelC> model(new MRV::SetsModelC(config.Get()));
    MRV::ViewResultDialogC list(model.Get());
    EXPECT_EQ(list.GetSelectedItem(), 0);

    const int numbers[] = {3, 7};
    const StringC names[] = {L"A", L"B"};
    const double values[] = {12.5, 0.1};
    // The three arrays are read in parallel and must hold at least as many entries as the count
    // says. A number becomes "FS3", a value gets four decimals, and rows past the count stay
    // blank.
    list.AddItem(2, numbers, names, values);
    const auto cells = list.GetTable()->GetCells();
    ASSERT_EQ(cells.size(), 6U);
    EXPECT_EQ(cells[0][0], L"Direct.");
    EXPECT_EQ(cells[1], (std::vector<StringC>{L"FS3", L"A", L"12.5000"}));
    EXPECT_EQ(cells[2], (std::vector<StringC>{L"FS7", L"B", L"0.1000"}));
    EXPECT_EQ(cells[3], (std::vector<StringC>{L"", L"", L""}));
    EXPECT_EQ(cells[5], (std::vector<StringC>{L"", L"", L""}));

    // A copy shares the table: what is added through the one shows in the other.
    MRV::ViewResultDialogC copy(list);
    const int third[] = {9};
    const StringC name[] = {L"C"};
    const double value[] = {1.0};
    copy.AddItem(1, third, name, value);
    // The item stands in row 1, where FS3 was: AddItem fills from the top again and doesn't
    // append.
    EXPECT_EQ(list.GetTable()->GetCells()[1], (std::vector<StringC>{L"FS9", L"C", L"1.0000"}));
    MRV::ViewResultDialogC assigned(model.Get());
    assigned = list;
    // Compares the table pointers: assignment shares the table just as the copy constructor does.
    EXPECT_EQ(assigned.GetTable(), list.GetTable());
}

/// The texts and ids of a page's lines.
std::vector<std::pair<std::wstring, int>> LinesOf(const GUI::StandardDialogC& page) {
    std::vector<std::pair<std::wstring, int>> lines;
    for (const GUI::CtrlC* line : page.GetCtrls()) {
        // A control that isn't a text line yields "?" and so shows up as a mismatch in the
        // comparison instead of a null pointer being followed.
        const auto* text = dynamic_cast<const GUI::TextCtrlC*>(line);
        lines.emplace_back(text != nullptr ? text->GetText().GetWide() : L"?", line->GetId());
    }
    return lines;
}

// Unlike the back sight list, these tabs own their controls: a copy must get new ones with equal
// text. The station is put straight into the model, since no page is opened from a job.
TEST_F(ViewPagesTest, ACopyOfAnAveragedOrRawTabShowsTheSameLinesAsLinesOfItsOwn) {
    UTL::RefPtrC<MRV::ConfigModelC> config(new MRV::ConfigModelC);
    UTL::RefPtrC<MRV::SetsModelC> model(new MRV::SetsModelC(config.Get()));
    MRV::StaInfo station;
    station.StationID = L"ST1";
    station.MeasClass = MRV::MeasureClassT::Class1;
    station.MeasMode = MRV::MeasureModeT::HzVDistance;
    station.nHzSets = 1;
    station.nVSets = 1;
    station.nSDSets = 1;
    station.ForsightPtNum = 2;
    model->Stations = {station};
    model->SelectedStation = 0;
    // One set on back sight A and target B, 90°00'20" to its right: 20" in face I, 20" in face II.
    model->Rows = {Row(L"A", 1, 1, FaceI, Dms(0, 0, 10), Dms(88, 58, 3), 123.456),
                   Row(L"B", 2, 1, FaceI, Dms(90, 0, 30), Dms(90, 30, 6)),
                   Row(L"B", 2, 1, FaceII, Dms(270, 0, 35), Dms(269, 30, 6)),
                   Row(L"A", 1, 1, FaceII, Dms(180, 0, 15), Dms(271, 2, 9))};

    MRV::ViewRawHzDialogC raw(model.Get());
    raw.SetId(1);
    raw.BuildDialog(MRV::ViewRawHzDialogC::ByTarget);
    const auto byTarget = LinesOf(raw);
    ASSERT_EQ(byTarget.size(), 4U);
    EXPECT_EQ(byTarget[1].first.substr(0, 9), L"R002  B  ");
    MRV::ViewRawHzDialogC copy(raw);
    EXPECT_EQ(LinesOf(copy), byTarget);
    // Equal texts would also come from shared controls; different pointers for the first line show
    // that the copy made its own.
    EXPECT_NE(copy.GetCtrls().front(), raw.GetCtrls().front());
    EXPECT_EQ(copy.GetVariant(), MRV::ViewRawHzDialogC::ByTarget);
    EXPECT_EQ(copy.GetId(), 1);
    EXPECT_EQ(copy.GetModel(), model.Get());
    // The copy's lines are its own: the other layout on the page it was copied from leaves them as they were.
    raw.BuildDialog(MRV::ViewRawHzDialogC::BySet);
    EXPECT_NE(LinesOf(raw), byTarget);
    EXPECT_EQ(LinesOf(copy), byTarget);

    // An assignment takes the other tab's lines and model and keeps the place of the tab assigned to.
    MRV::ViewAveHzDialogC means(model.Get());
    // No BuildDialog call is needed before this: the averaged tab makes its lines when it is
    // constructed.
    EXPECT_EQ(LinesOf(means), (std::vector<std::pair<std::wstring, int>>{
                                  {L"001 A                   0°00'00\"", 0},
                                  {L"002 B                  90°00'20\"", 0},
                              }));
    // A model without stations, so the tab built on it starts with no lines and whatever it shows
    // later must come from the assignment.
    UTL::RefPtrC<MRV::SetsModelC> other(new MRV::SetsModelC(config.Get()));
    MRV::ViewAveHzDialogC assigned(other.Get());
    assigned.SetId(3);
    EXPECT_TRUE(assigned.GetCtrls().empty());
    assigned = means;
    EXPECT_EQ(LinesOf(assigned), LinesOf(means));
    EXPECT_EQ(assigned.GetId(), 3);
    EXPECT_EQ(assigned.GetModel(), model.Get());
    // Self-assignment must keep the lines; an assignment that dropped its own controls before
    // copying would leave the tab empty.
    const auto& self = assigned;
    assigned = self;
    EXPECT_EQ(LinesOf(assigned), LinesOf(means));
}

// Checks the exit codes themselves, where the walk above sees just the page that follows. Each
// case starts anew, goes the way to its view and then closes it with one key or Esc.
TEST_F(ViewPagesTest, EachViewClosesWithTheCodeThatLeadsOnFromIt) {
    StoreStation(L"ST1", 2, TwoSets());
    // Esc isn't sent as a Key but through PressEsc, so an empty optional stands for it in the
    // table.
    constexpr auto Esc = std::nullopt;
    struct CaseT {
        std::vector<Key> way;
        std::optional<Key> key;
        std::pair<int, int> closing;
    };
    const std::vector<CaseT> cases = {
        {{}, Key::F1, {MeasuredData, MRV::Exit::Forward}},
        {{Key::F1}, Key::F1, {Directions, MRV::Exit::Forward}},
        {{Key::F1}, Key::F3, {Directions, MRV::Exit::Finished}},
        {{Key::F1}, Key::F4, {Directions, MRV::Exit::OtherView}},
        {{Key::F1}, Esc, {Directions, MRV::Exit::Backward}},
        {{Key::F1, Key::F3}, Key::F1, {Raw, MRV::Exit::Forward}},
        {{Key::F1, Key::F3}, Key::F4, {Raw, MRV::Exit::OtherView}},
        {{Key::F1, Key::F3}, Esc, {Raw, MRV::Exit::Backward}},
        {{Key::F1, Key::F4}, Key::F1, {Means, MRV::Exit::Forward}},
        {{Key::F1, Key::F4}, Key::F4, {Means, MRV::Exit::OtherView}},
        {{Key::F1, Key::F4}, Esc, {Means, MRV::Exit::Backward}},
    };
    for (const CaseT& each : cases) {
        Start();
        for (const Key key : each.way) {
            Press(key);
        }
        // The way there logs closings too: F1, F3 leaves {7, Forward} and {10, Finished}. Clearing
        // them here makes the first entry afterwards the one under test.
        ViewsApplicationC::Closings().clear();
        if (each.key) {
            Press(*each.key);
        } else {
            ASSERT_FALSE(HOST::Screen::PressEsc());
            HOST::Screen::AfterEvent();
        }
        // Has to stop the test, because front() on an empty vector is undefined.
        ASSERT_FALSE(ViewsApplicationC::Closings().empty());
        EXPECT_EQ(ViewsApplicationC::Closings().front(), each.closing);
        // Ends the application whatever view the key led to, so the next case starts from a closed
        // one.
        HOST::Screen::CloseApplication();
    }
}

} // namespace
