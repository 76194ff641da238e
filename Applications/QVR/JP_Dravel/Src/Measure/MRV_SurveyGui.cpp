/*
 * Builds the tabbed survey screen with its target page, and labels the function keys to suit the
 * tab and the state of measuring. The target page creates its lines when it is activated and again
 * when the distance mode changes; entries in them go back to the survey model. Shortly after
 * activation a single timer tick sets up the first target and hands its settings to the
 * instrument, if the model asks for that. Tab changes reach the controller through SurveyKeysI,
 * and the controller's RefreshKeys comes back to the labelling functions here. Whatever touches
 * the lines directly must run after BuildControls.
 */
#include "MRV_SurveyGui.h"

#include "GEO_Angles.h"
#include "GUI_Messages.h"
#include "MPX_MapView.h"
#include "MRV_Screens.h"
#include "MSR_Instrument.h"

#include <algorithm>

namespace MRV {
namespace {

/// The page comes up at once; the instrument's settings follow a moment later, when the screen stands.
constexpr int SettleMs = 200;

/// A target may stand below the axis; no pole is longer.
constexpr double TargetHeightLimit = 100.0;

/// A line that stays bound to the survey model or the instrument.
HFX::ModelLineCtrlC* AddHostLine(GUI::StandardDialogC& page, HFX::CtrlKindT kind, std::optional<StringC> label,
                                 SetsModelC* model, int id) {
    auto* line = page.AddCtrl(HFX::CtrlFactoryC::Instance().CreateCtrl(kind));
    // Without a label the line keeps the one it was created with, as the Hz and V lines do.
    if (label) {
        line->SetLabel(*label);
    }
    line->SetId(id);
    Verify(line->SetModel(model), "pModelHandler->SetModel(poModel)");
    return line;
}

SurveyKeysI* KeysOf(GUI::ControllerC* controller) {
    auto* keys = dynamic_cast<SurveyKeysI*>(controller);
    // Verify reports a controller of the wrong kind but the function goes on and returns null, so
    // callers test the result.
    Verify(keys != nullptr, "false");
    return keys;
}

} // namespace

SurveyKeysI::~SurveyKeysI() = default;

// ---------------------------------------------------------------------------------------------------------------------

SurveyDialogC::SurveyDialogC(SetsModelC* model, GUI::ControllerC* controller)
    : SurveyDialogC(model, controller,
                    {.title = Text::TargetTitle, .pointList = true, .keepsEntries = true, .asksBeforeLeaving = false}) {
}

SurveyDialogC::SurveyDialogC(SetsModelC* model, GUI::ControllerC* controller, StyleT style)
    : m_style(std::move(style)), m_tickConnection(this, methodToParam(&SurveyDialogC::OnTick)),
      m_distanceConnection(this, methodToParam(&SurveyDialogC::OnManualDistChanged)),
      m_heightConnection(this, methodToParam(&SurveyDialogC::OnControlChanged)),
      m_codeConnection(this, methodToParam(&SurveyDialogC::OnControlChanged)),
      m_listConnection(this, methodToParam(&SurveyDialogC::OnPointListSelected)), m_controller(controller) {
    Verify(controller != nullptr, "0 != poController");
    Verify(model != nullptr, "0 != poModel");
    Verify(SetModel(model), "SetModel(poModel)");
    // Read from the member, because the parameter has been moved from by now.
    SetTitle(m_style.title);
    // Only the timer can be attached here; the lines that the other connections listen to do not
    // exist before BuildControls.
    m_tickConnection.Attach(m_timer.GetSubject());
}

SurveyDialogC::~SurveyDialogC() {
    // Closing the page lets go of the distance, height and code lines, but not of the list and the
    // timer, so these two are detached here.
    m_listConnection.Detach();
    m_tickConnection.Detach();
}

SetsModelC* SurveyDialogC::GetSetsModel() const { return ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0"); }

void SurveyDialogC::OnDialogActivated() {
    // The lines are made anew on each activation. From the second time on BuildControls finds the
    // earlier ones and can carry their entries over.
    BuildControls();
    StandardDialogC::OnDialogActivated();
    m_timer.Start(SettleMs, SettleMs);
}

void SurveyDialogC::OnDialogClosed(int /*reason*/) {
    m_distanceConnection.Detach();
    m_heightConnection.Detach();
    m_codeConnection.Detach();
}

bool SurveyDialogC::OnDialogKey(int key) {
    // Handles the quit key on a page that asks before leaving; other cases are answered with true.
    // Once the question has been put the result is false even after a yes, because the controller
    // then does the closing.
    if (key != GUI::QuitKey || !m_style.asksBeforeLeaving) {
        return true;
    }
    if (Ask(Text::DiscardUnfinished) == GUI::Answer::Yes && m_controller != nullptr) {
        m_controller->CloseController(Exit::Backward);
    }
    return false;
}

void SurveyDialogC::BuildControls() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    // An existing height line means that the page was built before. Height and comment must be
    // read now, since RemoveAllCtrls takes away the lines these pointers refer to.
    const bool rebuild = m_targetHeight != nullptr;
    const double keptHeight = rebuild ? m_targetHeight->GetNumberValue().GetValue() : 0.0;
    const StringC keptCode = rebuild ? m_code->GetValue().GetText() : StringC();
    // The connections listen to the old lines and are therefore ended before those are removed.
    m_distanceConnection.Detach();
    m_heightConnection.Detach();
    m_codeConnection.Detach();
    m_listConnection.Detach();
    RemoveAllCtrls();
    // The list is made again only when the style asks for one, so its pointer would otherwise go
    // on referring to a removed line. The other line pointers are all set again below.
    m_pointList = nullptr;

    m_pointId = AddHostLine(*this, HFX::CtrlKindT::PointId, StringC(Text::PointId), model, SurveyLine::PointId);
    m_targetHeight =
        AddHostLine(*this, HFX::CtrlKindT::TargetHeight, StringC(Text::TargetHeight), model, SurveyLine::TargetHeight);
    m_targetHeight->GetNumberValue().SetRange(-TargetHeightLimit, TargetHeightLimit);
    AddHostLine(*this, HFX::CtrlKindT::Reflector, StringC(Text::Reflector), model, SurveyLine::Reflector);
    AddHostLine(*this, HFX::CtrlKindT::Hz, std::nullopt, model, SurveyLine::Hz);
    if (model->GetManualDistFlag()) {
        // With a typed distance the zenith angle is taken as level; the observer sees so.
        GUI::ComboLineCtrlC* v = AddLine(*this, GUI::LineKindT::Angle, Text::ZenithAngle, SurveyLine::V);
        // Radians: at pi/2 the line of sight is level, and as sin(pi/2) is 1, slope and horizontal
        // distance are the same length.
        v->GetNumberValue().SetValue(GEO::Pi / 2.0);
        v->SetEditMode(GUI::EditModeT::ReadOnly);
        m_distance = AddLine(*this, GUI::LineKindT::Distance, Text::Distance, SurveyLine::Distance);
        m_distance->SetEditMode(GUI::EditModeT::Editable);
        // The distance typed for the target stands until it is stored, also when the page is shown anew.
        if (model->GetManualDist() > 0.0) {
            m_distance->GetNumberValue().SetValue(model->GetManualDist());
        }
    } else {
        AddHostLine(*this, HFX::CtrlKindT::V, std::nullopt, model, SurveyLine::V);
        // The flag picks both the kind of line and its label, so a switch between slope and
        // horizontal distance takes a rebuild.
        const bool slope = model->GetSDShowActiveFlag();
        m_distance = AddHostLine(*this, slope ? HFX::CtrlKindT::SlopeDistance : HFX::CtrlKindT::HorizontalDistance,
                                 StringC(slope ? Text::SlopeDistance : Text::Distance), model, SurveyLine::Distance);
        m_distance->GetValue().AllowEmpty(true);
        m_distance->SetEditMode(GUI::EditModeT::ReadOnly);
    }
    m_code = AddLine(*this, GUI::LineKindT::Text, Text::Comment, SurveyLine::Code);
    m_code->GetValue().AllowEmpty(true);
    // The lines are new objects after each build, so their change subjects have to be attached
    // anew.
    m_distanceConnection.Attach(m_distance->GetChangeSubject());
    m_heightConnection.Attach(m_targetHeight->GetChangeSubject());
    m_codeConnection.Attach(m_code->GetChangeSubject());
    if (m_style.pointList) {
        m_pointList = AddLine(*this, GUI::LineKindT::List, Text::PointSeries);
        m_listConnection.Attach(m_pointList->GetChangeSubject());
        FillPointIdList();
    }
    // The point id is not among the entries kept here; a caller that needs it on the line puts it
    // back through ShowTarget.
    if (rebuild && m_style.keepsEntries) {
        m_targetHeight->GetNumberValue().SetValue(keptHeight);
        m_code->GetValue().Enter(keptCode);
    }
}

void SurveyDialogC::ShowTarget(const StringC& id, double targetHeight, const StringC& code) {
    SetsModelC* model = GetSetsModel();
    if (model != nullptr) {
        model->SetPointId(id);
    }
    // The model takes the id even before the page is built. Testing one pointer covers all three
    // lines, as BuildControls makes them together.
    if (m_pointId != nullptr) {
        m_pointId->GetValue().Enter(id);
        m_targetHeight->GetNumberValue().SetValue(targetHeight);
        m_code->GetValue().Enter(code);
    }
}

StringC SurveyDialogC::GetPointId() const { return m_pointId != nullptr ? m_pointId->GetValue().GetText() : StringC(); }
double SurveyDialogC::GetTargetHeight() const {
    return m_targetHeight != nullptr ? m_targetHeight->GetNumberValue().GetValue() : 0.0;
}
StringC SurveyDialogC::GetCode() const { return m_code != nullptr ? m_code->GetValue().GetText() : StringC(); }
// Gives 0.0 before the page is built, which callers cannot tell from a distance of zero.
double SurveyDialogC::GetDistance() const {
    return m_distance != nullptr ? m_distance->GetNumberValue().GetValue() : 0.0;
}

void SurveyDialogC::OnControlChanged(int event, int /*parameter*/) {
    // Serves the height and the code line alike: once either has been entered, the focus returns
    // to the point id.
    if (event == GUI::LineEvent::Entered && m_pointId != nullptr) {
        m_pointId->SetFocus();
    }
}

void SurveyDialogC::OnManualDistChanged(int event, int /*parameter*/) {
    SetsModelC* model = GetSetsModel();
    // The connection is attached to the measured distance line too, so the mode is tested before a
    // value is taken as typed.
    if (model == nullptr || !model->GetManualDistFlag() || event != GUI::LineEvent::Entered) {
        return;
    }
    const double typed = GetDistance();
    // Kept in the model and not just on the line, so that BuildControls can fill it in again when
    // the page is rebuilt.
    model->SetManualDist(typed);
    m_distance->GetNumberValue().SetValue(typed);
}

void SurveyDialogC::OnPointListSelected(int event, int /*parameter*/) {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || event != GUI::LineEvent::Chosen || m_pointList == nullptr) {
        return;
    }
    StringC next;
    // The selected value is the generator's index of the series, as FillPointIdList stored it.
    // When the generator has no next id, line and model stay as they are.
    if (model->MyIdGenerator_GetNext(static_cast<unsigned short>(m_pointList->GetListValue().GetSelected()), next)) {
        m_pointId->GetValue().Enter(next);
        model->SetPointId(next);
    }
}

void SurveyDialogC::FillPointIdList() {
    const SetsModelC* model = GetSetsModel();
    GUI::ListValueC& list = m_pointList->GetListValue();
    list.RemoveAllItems();
    StringC series;
    // Runs until the generator refuses an index. With two series, 0 and 1 are added and the
    // refusal at 2 ends the loop. Each item carries its index, which OnPointListSelected passes
    // back to the generator. Without a model the list stays empty.
    for (unsigned short index = 0; model != nullptr && model->MyIdGenerator_GetLast(index, series); ++index) {
        list.AddItem(series, index);
    }
    if (list.GetItems().empty()) {
        // SetSelected(0) needs an item to select, so an empty list is switched off instead.
        list.SetEditMode(GUI::EditModeT::Off);
    } else {
        list.SetSelected(0);
        list.SetEditMode(GUI::EditModeT::Editable);
    }
}

void SurveyDialogC::OnTick(int /*event*/, int /*parameter*/) {
    // The timer was started with a repeat interval as well, so it is stopped here to give one call
    // of OnTimer per activation.
    m_timer.Stop();
    OnTimer();
}

void SurveyDialogC::OnTimer() {
    SetsModelC* model = GetSetsModel();
    // The request is a flag in the model, not in the page: showing the page again leaves the
    // current target alone until the flag is raised anew.
    if (model != nullptr && model->GetSurveyDlgFirst()) {
        SetUpFirstTarget();
        model->SetSurveyDlgFirst(false);
    }
}

void SurveyDialogC::SetUpFirstTarget() {
    // Expects a model, which OnTimer has tested, and lines that are already built. The settings
    // are read first, so that fields not set below keep what was fetched when Commit is called.
    SetsModelC* model = GetSetsModel();
    MSR::FacadeC settings;
    settings.Read();
    const StringC reflector = model->vecPoints_GetReflectorName();
    const bool reflectorless = reflector == MSR::ReflectorlessName;
    // For an RL set, the stored point decides about aiming: its own ZLT mode is used, unless it
    // was measured without a reflector, where no mode is set.
    if (model->GetMeasClass() == MeasureClassT::RLSet) {
        settings.SetReflectorName(reflector);
        settings.SetTargetType(reflectorless ? MSR::TargetTypeT::Reflectorless : MSR::TargetTypeT::Reflector);
        if (!reflectorless) {
            settings.SetZltMode(model->vecPoints_GetZlt());
        }
    } else if (model->GetMeasType() == MeasureTypeT::Automatic) {
        // Automatic aiming works on a reflector, so the target type is Reflector in any case. For
        // a point stored as reflectorless the name is skipped and the reflector read from the
        // instrument stays.
        if (!reflectorless) {
            settings.SetReflectorName(reflector);
        }
        settings.SetTargetType(MSR::TargetTypeT::Reflector);
        settings.SetZltMode(SDI::QVRMeasDataC::ZLTModeEnumT::On);
    } else {
        // Outside RL sets and automatic measuring the point's reflector is taken over and aiming
        // is turned off; for a reflectorless point the mode is left as read.
        settings.SetReflectorName(reflector);
        settings.SetTargetType(reflectorless ? MSR::TargetTypeT::Reflectorless : MSR::TargetTypeT::Reflector);
        if (!reflectorless) {
            settings.SetZltMode(SDI::QVRMeasDataC::ZLTModeEnumT::Off);
        }
    }
    const double height = model->vecPoints_GetHr();
    m_targetHeight->GetNumberValue().SetValue(height);
    // The same height goes to the line and to the instrument, so that display and reduction start
    // from one value.
    settings.SetReflectorHeight(static_cast<float>(height));
    settings.Commit();
    model->ApplySettings(settings);
    const StringC id = model->MyIdGenerator_GetFirstFsId();
    model->SetPointId(id);
    m_pointId->GetValue().Enter(id);
}

void SurveyPageC::OnTimer() {
    // Just relabels the keys; the first-target set-up of SurveyDialogC::OnTimer is not called from
    // here.
    if (SurveyKeysI* keys = KeysOf(GetController())) {
        keys->RefreshKeys();
    }
}

// ---------------------------------------------------------------------------------------------------------------------

SurveyScreenC::SurveyScreenC(SetsModelC* model, GUI::ControllerC* controller, std::unique_ptr<SurveyDialogC> page)
    : m_controller(controller), m_configConnection(this, methodToParam(&SurveyScreenC::OnConfigChanged)) {
    // The model must be set before CreatePages, which looks up the configured display mask in it.
    Verify(SetModel(model), "SetModel(poSetsModel)");
    CreatePages(std::move(page));
    SetTitle(Text::SurveyTitle);
}

void SurveyScreenC::CreatePages(std::unique_ptr<SurveyDialogC> page) {
    // Ids are fixed while positions shift. With a display mask the order is target 0, mask 1,
    // sight 2, north 3; without one the sight plot is at 1 and the north map at 2. Code that asks
    // for a certain tab therefore goes by id.
    page->SetId(SurveyTab::Target);
    m_page = AddPage(std::move(page), Text::TargetTitle);
    StringC maskName;
    StringC secondText;
    if (std::unique_ptr<HFX::DisplayMaskDialogC> mask = CreateDisplayMaskPage(maskName, secondText)) {
        AddPage(std::move(mask), maskName)->SetId(SurveyTab::DisplayMask);
    }
    auto* sight = AddPage(std::make_unique<MPX::GeospatialViewDialogC>(), HFX::HostText::SightTab);
    sight->SetId(SurveyTab::SightMap);
    sight->SetMode(MPX::ViewModeT::Sight);
    auto* north = AddPage(std::make_unique<MPX::GeospatialViewDialogC>(), HFX::HostText::MapTab);
    north->SetId(SurveyTab::NorthMap);
    north->SetMode(MPX::ViewModeT::North);
    north->SetMode(MPX::ViewModeT::WithLegend);
}

std::unique_ptr<HFX::DisplayMaskDialogC> SurveyScreenC::CreateDisplayMaskPage(StringC& tabText,
                                                                              StringC& secondText) const {
    SetsModelC* model = GetSetsModel();
    const StringC configured = model != nullptr ? model->GetConfigModel()->GetDisplayMask() : StringC();
    for (int index = 0; index < HFX::DisplayMaskListC::Count; ++index) {
        // The name is written on every turn of the loop, so after a search without a match it
        // holds the last mask looked at. The caller may use it only when a page is returned.
        tabText = HFX::DisplayMaskListC::GetMaskName(index);
        if (tabText == configured) {
            secondText = StringC();
            return std::make_unique<HFX::DisplayMaskDialogC>(index, model);
        }
    }
    return nullptr;
}

std::unique_ptr<SurveyDialogC> SurveyScreenC::CreateSurveyPage() const {
    return std::make_unique<SurveyDialogC>(GetSetsModel(), nullptr);
}

SetsModelC* SurveyScreenC::GetSetsModel() const { return ModelOf<SetsModelC>(*this, "false"); }

void SurveyScreenC::OnDialogActivated() {
    if (SetsModelC* model = GetSetsModel()) {
        m_configConnection.Attach(model->GetConfigModel()->GetSubject());
    }
    m_configConnection.Attach(HFX::GetViewSubject());
}

void SurveyScreenC::OnDialogClosed(int /*reason*/) { m_configConnection.Detach(); }

bool SurveyScreenC::OnDialogKey(int key) {
    if (key == GUI::QuitKey) {
        // Quitting is passed to the target page whichever tab is shown, so its question can come
        // up over a plot too. Its result is not used, and the screen answers false.
        m_page->OnDialogKey(key);
        return false;
    }
    return true;
}

int SurveyScreenC::GetShownTab() const {
    // Translates the position of the active page into its tab id; when there is no such page, the
    // target tab is assumed.
    const GUI::DialogC* shown = GetPage(GetActivePage());
    return shown != nullptr ? shown->GetId() : SurveyTab::Target;
}

bool SurveyScreenC::RelabelsOn(int /*page*/, int /*previous*/) const { return true; }

void SurveyScreenC::OnPageChanged(int page, int previous) {
    // Without the display mask and a plot, the screen's second tab stands where the second plot would.
    constexpr int FewPages = 3;
    // With two pages, page 1 is passed on as 2. The three or four pages that CreatePages makes
    // keep their numbers.
    if (GetPageCount() < FewPages && page == 1) {
        page = 2;
    }
    // A false from RelabelsOn ends the handling altogether, the call of the base class included,
    // not just the relabelling.
    if (!Verify(m_controller != nullptr, "false") || !RelabelsOn(page, previous)) {
        return;
    }
    if (SurveyKeysI* keys = KeysOf(m_controller)) {
        keys->RefreshKeys();
    }
    GUI::TabbedDialogC::OnPageChanged(page, previous);
}

void SurveyScreenC::OnConfigChanged(int /*event*/, int /*parameter*/) {}

// ---------------------------------------------------------------------------------------------------------------------

bool ShowsMap(const SurveyScreenC& screen) {
    // Compared by id, because without the display mask the plots stand one position earlier.
    const int tab = screen.GetShownTab();
    return tab == SurveyTab::SightMap || tab == SurveyTab::NorthMap;
}

void ShowNextTab(SurveyScreenC& screen) {
    // F6 goes round the target, the readings and the sight plot; the north map, the last of four, is the tab key's.
    const int shown = screen.GetActivePage();
    // With four pages F6 goes 0, 1, 2, 0, and from the north map at 3 back to 0. With three pages,
    // where the mask is missing, the round of three takes in the north map.
    const int round = std::min(screen.GetPageCount(), 3);
    screen.SetActivePage(shown + 1 < round ? shown + 1 : 0);
}

void LabelSurveyKeys(GUI::FunctionKeyI& keys, const SurveyScreenC& screen, const SetsModelC& model, bool measuring,
                     const std::optional<StringC>& deleteLast, const SurveyKeyExtrasT& extras) {
    using GUI::Key;
    keys.ResetFunctionKey(Key::F6);
    keys.ResetFunctionKey(Key::ShiftF6);
    const bool lastTab = screen.GetActivePage() + 1 == screen.GetPageCount();
    // On the last tab the map settings take the place of taking back, matching what OnSHF2Pressed
    // does there.
    const std::optional<StringC> shiftF2 = lastTab ? std::optional<StringC>(Text::MapSettingsTitle) : deleteLast;
    if (ShowsMap(screen)) {
        // On the last tab SHIFT+F2 opens the map settings; on the sight plot it takes back where the survey says so.
        if (measuring) {
            SetKeys(keys, {{Key::F1, StringC(HFX::HostText::KeyStop)}, {Key::F2}});
        } else {
            SetKeys(keys,
                    {{Key::F1, StringC(HFX::HostText::KeyMeasure)}, {Key::F2, StringC(HFX::HostText::KeyDistance)}});
        }
        // Set whether or not a measurement runs: on a plot F4, F5 and the distance toggles have no
        // label, as their handlers do nothing there.
        SetKeys(keys, {{Key::F3, Text::KeyRecord},
                       {Key::F4},
                       {Key::F5},
                       {Key::ShiftF1},
                       {Key::ShiftF2, lastTab || extras.takesBackOnSightPlot ? shiftF2 : std::nullopt},
                       {Key::ShiftF3},
                       {Key::ShiftF4},
                       {Key::ShiftF5}});
        return;
    }
    // Off the plots nothing more is labelled during a measurement, so the labels from
    // LabelMeasuringKeys are not overwritten.
    if (measuring) {
        return;
    }
    const bool target = screen.GetShownTab() == SurveyTab::Target;
    SetKeys(keys, {{Key::F1, Text::KeyMeasure},
                   {Key::F2, Text::KeyDistance},
                   {Key::F3, Text::KeyRecord},
                   {Key::F4, target || extras.f4WithReadings ? extras.f4 : std::nullopt},
                   {Key::F5, target ? extras.f5 : std::nullopt},
                   {Key::ShiftF1},
                   {Key::ShiftF2, shiftF2},
                   {Key::ShiftF5}});
    // The two distance toggles rebuild lines of the target page, so they are offered on that tab
    // alone.
    if (!target) {
        SetKeys(keys, {{Key::ShiftF3}, {Key::ShiftF4}});
        return;
    }
    const bool typed = model.GetManualDistFlag();
    SetKeys(keys, {{Key::ShiftF3, StringC(typed ? Text::KeyBack : Text::KeyTypeDistance)}});
    // A typed distance has no slope or horizontal variant to choose from, so SHIFT+F4 loses its
    // label.
    if (typed) {
        SetKeys(keys, {{Key::ShiftF4}});
    } else {
        // The label names what the key will bring, not what is shown: with the slope distance on
        // display it offers the plain distance.
        SetKeys(keys, {{Key::ShiftF4,
                        StringC(model.GetSDShowActiveFlag() ? Text::KeyShowDistance : Text::KeyShowSlopeDistance)}});
    }
}

void LabelAimingErrorKeys(GUI::FunctionKeyI& keys) {
    using GUI::Key;
    keys.ResetFunctionKey(Key::ShiftF6);
    SetKeys(keys, {{Key::F1, Text::KeyRetry},
                   {Key::F2},
                   {Key::F3},
                   {Key::F4, Text::KeyAimingOff},
                   {Key::F5},
                   {Key::F6, Text::KeyEnd},
                   {Key::ShiftF1},
                   {Key::ShiftF2},
                   {Key::ShiftF3},
                   {Key::ShiftF4},
                   {Key::ShiftF5}});
}

void LabelMeasuringKeys(GUI::FunctionKeyI& keys) {
    using GUI::Key;
    // F1 stops the measurement; the other keys listed lose their labels. F6, SHIFT+F1 and SHIFT+F5
    // are not listed and keep what they had.
    SetKeys(keys, {{Key::F1, StringC(HFX::HostText::KeyStop)},
                   {Key::F2},
                   {Key::F3},
                   {Key::F4},
                   {Key::F5},
                   {Key::ShiftF2},
                   {Key::ShiftF3},
                   {Key::ShiftF4},
                   {Key::ShiftF6}});
}

void LabelKeysFor(RMZ::StateT state, SurveyKeysI& survey, GUI::FunctionKeyI& keys) {
    // Back at idle the labels depend on page and tab, which the survey knows, so it is asked to
    // label everything itself.
    if (state == RMZ::StateT::Idle) {
        survey.RefreshKeys();
    } else {
        LabelMeasuringKeys(keys);
    }
}

void ToggleTypedDistance(SurveyDialogC& page, SetsModelC& model) {
    const bool typed = !model.GetManualDistFlag();
    // Mode and distance must both be set before BuildControls, which chooses the lines by the flag
    // and would fill an old distance above zero into the new line.
    model.SetManualDistFlag(typed);
    // A distance typed for an earlier target is not this one's.
    model.SetManualDist(0.0);
    page.BuildControls();
    model.SetPressDistFlag(typed);
    if (typed) {
        // Fetched after the rebuild, since the earlier distance line is gone by then.
        page.GetDistanceLine()->SetEditMode(GUI::EditModeT::Editable);
        page.GetDistanceLine()->SetFocus();
        GUI::StatusLineC::Instance().ShowMessage(Text::TypedDistance);
    }
}

void ToggleSlopeDistance(SurveyDialogC& page, SetsModelC& model) {
    // The flag is switched in typed-distance mode too, but BuildControls does not read it there,
    // so the change shows once distances are measured again.
    model.SetSDShowActiveFlag(!model.GetSDShowActiveFlag());
    page.BuildControls();
}

} // namespace MRV
