/*
 * Lets the observer choose the set-up steps, fill in the station, and pick or define a measuring
 * class with its set counts and tolerances. The class pages work on their own copy of the values
 * and write it to the shared configuration when they are accepted. User classes sit in parallel
 * arrays of that configuration, and CurUserClass tells the name and definition pages which entry
 * to work on, so it must be set before either is shown. ClassControllerC moves between the class,
 * list, name and definition pages and makes a page anew where its values were loaded at
 * construction.
 */
#include "MRV_SetConfigGui.h"

#include "GEO_Angles.h"
#include "HFX_Jobs.h"
#include "MRV_JobRecords.h"
#include "MRV_Screens.h"
#include "MSR_Instrument.h"

namespace MRV {
namespace {

/// A connection that hands the event to a member of the page.
template <class Page>
std::unique_ptr<GUI::CtrlConnectionC> Connect(Page* page, void (Page::*handler)(int, int)) {
    // The lambda holds a bare pointer to the page, so the connection must not outlive it; the
    // pages that call this keep the result in their own members.
    return std::make_unique<GUI::CtrlConnectionC>(
        boost::function<void(int, int)>([page, handler](int event, int source) { (page->*handler)(event, source); }));
}

// Passes a null model on as a null configuration, which the station and class pages test for
// before they read or write values.
ConfigModelC* ConfigurationOf(SetsModelC* model) { return model != nullptr ? model->GetConfigModel() : nullptr; }

/// A line that only shows a text.
GUI::ComboLineCtrlC* AddShown(GUI::StandardDialogC& page, const StringC& label, const StringC& text, int id) {
    GUI::ComboLineCtrlC* line = AddLine(page, GUI::LineKindT::Text, label, id);
    line->GetInputValue().SetText(text);
    line->SetEditMode(GUI::EditModeT::ReadOnly);
    return line;
}

StringC SetsText(int count) { return StringC::Format(L"%d%s", count, Text::SetsSuffix); }

// Turns the class number, counted from 1, into a table column counted from 0: class 1 gives 0, and
// the half set, class 9, gives 8. A number outside 1 to 9 gives a column outside the tables, so
// the class must be checked first.
int ClassIndex(MeasureClassT measureClass) { return static_cast<int>(measureClass) - 1; }

bool IsClass(MeasureClassT measureClass, std::initializer_list<int> classes) {
    for (int each : classes) {
        if (static_cast<int>(measureClass) == each) {
            return true;
        }
    }
    return false;
}

/// The set counts that a class fixes; zero where the observer chooses.
struct ClassRuleT {
    int hzSets;
    int vSets;
    int sdSets;
};

// Indexed by ClassIndex, so the rows must follow the class numbers. The rows for one, two and
// three sets fix just the horizontal count; their zeros let the chosen vertical and distance
// counts through in ApplyClassRule.
constexpr std::array<ClassRuleT, ClassCount> ClassRules = {{
    {2, 1, 2}, // class 1
    {3, 1, 2}, // class 2
    {2, 1, 2}, // class 3
    {2, 1, 2}, // class 4
    {1, 0, 0}, // one set
    {2, 0, 0}, // two sets
    {3, 0, 0}, // three sets
    {1, 1, 0}, // RL set
    {1, 1, 0}, // half set
}};

/// The tolerances that each class prescribes: seconds of arc for the angles, metres for the distances.
constexpr double None = NoTolerance;
// Each row is one ToleranceT in numeric order and each column one class by ClassIndex. The first
// three rows are angles, which LoadValues converts from seconds. None marks the entries whose
// lines the tolerance view locks.
constexpr std::array<std::array<double, ClassCount>, ToleranceCount> BuiltInTolerances = {{
    {15, 30, 30, 60, None, 60, 60, None, None},
    {8, 20, 20, 40, None, 40, 40, None, None},
    {10, 30, 30, 60, 60, 60, 60, 60, None},
    {0.02, 0.02, 0.02, 0.02, 0.02, 0.02, 0.02, 0.02, 0.02},
    {0.02, 0.02, 0.02, 0.02, 0.02, 0.02, 0.02, 0.02, 0.02},
}};

// Relies on the angle tolerances standing before the distances in ToleranceT; a new tolerance must
// be put on the right side of Vertical.
bool IsAngle(ToleranceT tolerance) { return tolerance <= ToleranceT::Vertical; }

/// Applies the class's fixed counts, then the rule that one vertical set measured alone needs one round only.
void ApplyClassRule(MeasureClassT measureClass, MeasureModeT mode, int& hzSets, int& vSets, int& sdSets) {
    // The mode rule must run last, on the counts that the class has just fixed. Class 1 measured
    // with V only goes from 2 horizontal and 1 vertical set to 1 and 1, while two sets with 2
    // vertical sets chosen stays at 2 and 2. A class outside the table leaves the counts to the
    // mode rule alone.
    const int index = ClassIndex(measureClass);
    if (index >= 0 && index < ClassCount) {
        const ClassRuleT& rule = ClassRules[index];
        hzSets = rule.hzSets != 0 ? rule.hzSets : hzSets;
        vSets = rule.vSets != 0 ? rule.vSets : vSets;
        sdSets = rule.sdSets != 0 ? rule.sdSets : sdSets;
    }
    if (mode == MeasureModeT::VOnly && vSets == 1) {
        hzSets = 1;
    }
}

constexpr int UserClassCount = ConfigModelC::UserClassCount;

} // namespace

StringC GetCurrentJobName() {
    // The name stays empty unless the callback gets a database to read it from.
    StringC name;
    InJob(OnDbError::Tell, [&](ODM::DbDatabaseC& database) { name = database.GetInfo().GetName(); });
    return name;
}

// ---------------------------------------------------------------------------------------------------------------------

StepSelectionDialogC::StepSelectionDialogC(SetsModelC* model) {
    Verify(SetModel(model), "SetModel(pSetsModel)");
    SetTitle(Text::StepsTitle);
    // This order gives the line numbers that OnDialogActivated and StoreStepSelection use, so the
    // three lists must be changed together. The last line is not a step but the coordinate mode.
    constexpr std::array<Text, LineCount> captions = {Text::StepLastSettings, Text::StepClass,   Text::StepTolerances,
                                                      Text::StepAtmosphere,   Text::StepStation, Text::StepCoordinates};
    for (int line = 0; line < LineCount; ++line) {
        m_lines[line] = AddCtrl(std::make_unique<GUI::CheckBoxCtrlC>(captions[line]));
        m_lines[line]->SetId(line + 1);
    }
    SetFunctionKey(GUI::Key::F4, {Text::KeyStoredData});
}

// The ticks come from the configuration at each activation, so ticks that were not stored are
// replaced when the page is shown again.
void StepSelectionDialogC::OnDialogActivated() {
    const auto* model = ModelOf<SetsModelC>(*this, "0 != poSetsModel");
    if (model == nullptr) {
        return;
    }
    const ConfigModelC& configuration = *model->GetConfigModel();
    const std::array<bool, LineCount> flags = {configuration.StepLastSettings, configuration.StepClass,
                                               configuration.StepTolerance,    configuration.StepAtmosphere,
                                               configuration.StepStation,      configuration.CoordMode};
    for (int line = 0; line < LineCount; ++line) {
        m_lines[line]->SetCheckState(flags[line]);
    }
}

// The checked access throws for a line outside the page's range instead of reading past the array.
bool StepSelectionDialogC::GetCheckState(int line) const { return m_lines.at(line)->GetCheckState(); }

// Writes all six flags first and looks for control points afterwards. A false result therefore
// means either that there is no model and nothing was stored, or that the control points are
// missing and the flags are already in the configuration.
bool StoreStepSelection(const StepSelectionDialogC& page) {
    auto* model = ModelOf<SetsModelC>(page, "0 != poSetsModel");
    if (model == nullptr) {
        return false;
    }
    ConfigModelC& configuration = *model->GetConfigModel();
    // Each pair joins a line number to the configuration member that it fills, so that one loop
    // can write them all through the member pointer.
    for (auto [line, flag] : {std::pair{0, &ConfigModelC::StepLastSettings}, std::pair{1, &ConfigModelC::StepClass},
                              std::pair{2, &ConfigModelC::StepTolerance}, std::pair{3, &ConfigModelC::StepAtmosphere},
                              std::pair{4, &ConfigModelC::StepStation}, std::pair{5, &ConfigModelC::CoordMode}}) {
        configuration.*flag = page.GetCheckState(line);
    }
    if (configuration.CoordMode && !model->Get_vecCtrl()) {
        Tell(Text::TooFewControlPoints, GUI::MessageTypeT::Question);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------------

StationPageDialogC::StationPageDialogC(SetsModelC* model)
    : m_offsetConnection(this, methodToParam(&StationPageDialogC::OnOffsetChanged)) {
    SetTitle(Text::StationTitle);
    // The model of this page is the configuration itself, not the sets model; GetConfigModel asks
    // for that type.
    Verify(SetModel(ConfigurationOf(model)), "SetModel(pSetsModel->GetConfigModel())");
    m_job = AddLine(*this, GUI::LineKindT::Text, Text::Job, 1);
    m_job->SetEditMode(GUI::EditModeT::ReadOnly);
    m_operator = AddLine(*this, GUI::LineKindT::Text, Text::Operator, 2);
    m_operator->GetValue().AllowEmpty(true);
    m_station = AddLine(*this, GUI::LineKindT::Text, Text::StationId, 3);
    // Without automatic height these two lines are left out, which is why SetMeasuredHeight tests
    // their pointers. Their ids 7 and 8 lie apart from the sequence, so the other lines have the
    // same ids on every instrument.
    if (MSR::FacadeC::Instance().HasFeature(MSR::FeatureT::AutoHeight)) {
        m_measuredHeight = AddLine(*this, GUI::LineKindT::Height, HFX::HostText::MeasuredHeight, 7);
        m_measuredHeight->SetEditMode(GUI::EditModeT::ReadOnly);
        m_heightOffset = AddLine(*this, GUI::LineKindT::Height, HFX::HostText::HeightOffset, 8);
        m_heightOffset->SetEditMode(GUI::EditModeT::Editable);
        m_heightOffset->GetValue().AllowEmpty(true);
    }
    m_height = AddLine(*this, GUI::LineKindT::Height, Text::InstrumentHeight, 4);
    m_comment = AddLine(*this, GUI::LineKindT::Text, Text::Comment, 5);
    m_comment->SetEditMode(GUI::EditModeT::Editable);
    m_comment->GetValue().AllowEmpty(true);
    m_offset = AddLine(*this, GUI::LineKindT::List, Text::StationOffset, 6);
    m_offset->GetListValue().AddItem(Text::Centred, Centred);
    m_offset->GetListValue().AddItem(Text::Eccentric, Eccentric);
    m_offset->GetListValue().SetSelected(Centred);
    m_distanceSets = AddChoice(*this, Text::DistanceSets, {Text::OneDistanceSet, Text::TwoDistanceSets}, 9);
}

ConfigModelC* StationPageDialogC::GetConfigModel() const { return ModelOf<ConfigModelC>(*this, "0 != poSetsModel"); }

// Height and station start from the proposals, dProposedHi and strProposedStationID.
// OnDialogAccepted writes to dHi and strStationID instead, so accepting the page leaves the
// proposals as they were.
void StationPageDialogC::OnDialogCreated() {
    const ConfigModelC* configuration = GetConfigModel();
    if (configuration == nullptr) {
        return;
    }
    m_comment->GetInputValue().SetText(configuration->strStationComment);
    m_height->GetNumberValue().SetValue(configuration->dProposedHi);
    m_station->GetInputValue().SetText(configuration->strProposedStationID);
    m_offset->GetListValue().SetSelected(configuration->StationOffset ? Eccentric : Centred);
    // List index 0 stands for one distance set and index 1 for two. Any count other than 2 shows
    // as one, and accepting the page then stores index + 1, which is 1.
    m_distanceSets->GetListValue().SetSelected(configuration->nSDSets == 2 ? 1 : 0);
    m_operator->GetInputValue().SetText(configuration->strOperator);
    m_job->GetInputValue().SetText(GetCurrentJobName());
}

// The job name is read again because another job may have become current since the page was
// created. The connection is attached here and detached in OnDialogClosed, so that changes of the
// offset are followed while the page is in use.
void StationPageDialogC::OnDialogActivated() {
    m_job->GetInputValue().SetText(GetCurrentJobName());
    m_offsetConnection.Attach(m_offset->GetChangeSubject());
    StandardDialogC::OnDialogActivated();
}

void StationPageDialogC::OnDialogClosed(int reason) {
    m_offsetConnection.Detach();
    StandardDialogC::OnDialogClosed(reason);
}

void StationPageDialogC::OnDialogAccepted() {
    ConfigModelC* configuration = GetConfigModel();
    if (configuration == nullptr) {
        return;
    }
    configuration->strJobName = m_job->GetInputValue().GetText();
    configuration->strStationComment = m_comment->GetInputValue().GetText();
    configuration->dHi = m_height->GetNumberValue().GetValue();
    configuration->strStationID = m_station->GetInputValue().GetText();
    configuration->StationOffset = m_offset->GetListValue().GetSelected() != Centred;
    configuration->nSDSets = m_distanceSets->GetListValue().GetSelected() + 1;
    configuration->strOperator = m_operator->GetInputValue().GetText();
}

// Stores the choice at once and does not wait for acceptance, so the new offset is in the
// configuration even when the page is left another way.
void StationPageDialogC::OnOffsetChanged(int /*event*/, int /*source*/) {
    ConfigModelC* configuration = GetConfigModel();
    if (configuration != nullptr) {
        configuration->StationOffset = m_offset->GetListValue().GetSelected() != Centred;
    }
}

// Brings this one line up to date after nSDSets was changed elsewhere, for instance by the class
// page. The other lines are not touched, so input that is not yet accepted stays.
void StationPageDialogC::ShowDistanceSets() {
    if (const ConfigModelC* configuration = GetConfigModel()) {
        m_distanceSets->GetListValue().SetSelected(configuration->nSDSets == 2 ? 1 : 0);
    }
}

void StationPageDialogC::SetMeasuredHeight(double height) {
    if (m_measuredHeight == nullptr || m_heightOffset == nullptr) {
        return;
    }
    const double offset = m_heightOffset->GetNumberValue().GetValue();
    m_measuredHeight->GetNumberValue().SetValue(height);
    m_height->GetNumberValue().SetValue(offset + height);
}

// ---------------------------------------------------------------------------------------------------------------------

ClassPageDialogC::ClassPageDialogC(SetsModelC* model) {
    Verify(SetModel(ConfigurationOf(model)), "SetModel(pConfigModel)");
    // Loads the values of this class alone, since the derived part does not exist yet during
    // construction. NewClassDialogC loads its entry in OnDialogCreated and builds the page again.
    ClassPageDialogC::LoadValues();
    m_view = ViewT::Class;
    BuildPage();
}

ConfigModelC* ClassPageDialogC::GetConfigModel() const { return ModelOf<ConfigModelC>(*this, "0 != poSetsModel"); }

// Returns a reference into the page's own table, so the same call serves for reading and writing.
// The column is not checked: the class must be 1 to 9, which BuildPage ensures before the
// tolerance lines are made.
double& ClassPageDialogC::ToleranceOf(MeasureClassT measureClass, ToleranceT tolerance) {
    return m_tolerances[static_cast<int>(tolerance)][ClassIndex(measureClass)];
}

// Fills the whole table with the built-in values first and then lays the stored ones over the
// column of the current class. Without a configuration, class, mode, type and counts keep the
// values they had.
void ClassPageDialogC::LoadValues() {
    for (int tolerance = 0; tolerance < ToleranceCount; ++tolerance) {
        for (int index = 0; index < ClassCount; ++index) {
            const double value = BuiltInTolerances[tolerance][index];
            const bool angle = IsAngle(static_cast<ToleranceT>(tolerance));
            // The 15 seconds of class 1 become 15 * ArcSecond, while a distance such as 0.02 is
            // taken unchanged. The NoTolerance mark must not be scaled, or it would no longer
            // compare equal to itself.
            m_tolerances[tolerance][index] = value == NoTolerance || !angle ? value : value * GEO::ArcSecond;
        }
    }
    const ConfigModelC* configuration = GetConfigModel();
    if (configuration == nullptr) {
        return;
    }
    m_class = configuration->MeasClass;
    m_mode = configuration->MeasMode;
    m_type = configuration->MeasType;
    m_hzSets = configuration->nHzSets;
    m_vSets = configuration->nVSets;
    m_sdSets = configuration->nSDSets;
    // Classes 1 to 4 keep their prescribed tolerances whatever the configuration holds; for the
    // others the observer's values count. The list also keeps a class number outside 1 to 9 from
    // reaching ToleranceOf.
    if (IsClass(m_class, {5, 6, 7, 8, 9})) {
        ToleranceOf(m_class, ToleranceT::DoubleAngle) = configuration->dBaikakuTol;
        ToleranceOf(m_class, ToleranceT::Difference) = configuration->dKansokuTol;
        ToleranceOf(m_class, ToleranceT::Vertical) = configuration->dVKakusaTol;
        ToleranceOf(m_class, ToleranceT::HalfSetDistance) = configuration->dSDHalfSetTol;
        ToleranceOf(m_class, ToleranceT::SetDistance) = configuration->dSDSetTol;
    }
}

// Can be called at any time to switch the view, because the choices live in members and not in the
// lines; what the handlers have taken over survives the rebuilding.
void ClassPageDialogC::BuildPage() {
    // The connections are attached to subjects of lines that are about to go, so they are dropped
    // first. The view that is built next makes the ones it needs.
    for (auto* connection :
         {&m_classConnection, &m_modeConnection, &m_typeConnection, &m_sdSetsConnection, &m_vSetsConnection}) {
        connection->reset();
    }
    for (auto& connection : m_toleranceConnections) {
        connection.reset();
    }
    RemoveAllCtrls();
    // The handlers test these pointers, so they must not go on pointing at removed lines. Those of
    // the view that is not built stay null.
    m_classLine = m_modeLine = m_typeLine = m_hzSetsLine = m_vSetsLine = m_sdSetsLine = nullptr;
    m_toleranceLines.fill(nullptr);
    // Values from the configuration may lie outside the lists. They are put right before the views
    // use them as indexes: a class of 0, for example, would give column -1, and becomes class 1
    // here.
    if (!IsClass(m_class, {1, 2, 3, 4, 5, 6, 7, 8, 9})) {
        m_class = MeasureClassT::Class1;
    }
    if (static_cast<int>(m_mode) < 1 || static_cast<int>(m_mode) > 4) {
        m_mode = MeasureModeT::HzVDistance;
    }
    if (static_cast<int>(m_type) < 1 || static_cast<int>(m_type) > 3) {
        m_type = MeasureTypeT::Automatic;
    }
    if (m_view == ViewT::Class) {
        BuildClassView();
    } else {
        BuildToleranceView();
    }
}

void ClassPageDialogC::BuildClassView() {
    SetTitle(Text::ClassTitle);
    m_classLine = AddChoice(*this, Text::Class,
                            {Text::Class1, Text::Class2, Text::Class3, Text::Class4, Text::OneSet, Text::TwoSets,
                             Text::ThreeSets, Text::ClassRLSet, Text::ClassHalfSet},
                            1);
    // The entries stand in the order of the class numbers, so index 6 is three sets, class 7.
    // OnClassChanged turns the index back by adding 1.
    m_classLine->GetListValue().SetSelected(ClassIndex(m_class));
    m_classConnection = Connect(this, &ClassPageDialogC::OnClassChanged);
    m_classConnection->Attach(m_classLine->GetChangeSubject());

    m_modeLine =
        AddChoice(*this, Text::Mode, {Text::ModeHzVDistance, Text::ModeHzV, Text::ModeHzOnly, Text::ModeVOnly}, 2);
    m_modeLine->GetListValue().SetSelected(static_cast<int>(m_mode) - 1);
    m_modeConnection = Connect(this, &ClassPageDialogC::OnModeChanged);
    m_modeConnection->Attach(m_modeLine->GetChangeSubject());

    const ConfigModelC* configuration = GetConfigModel();
    const bool guidedTypes = configuration != nullptr && configuration->InstrumentFlag;
    m_typeLine = guidedTypes
                     ? AddChoice(*this, Text::Type, {Text::TypeAutomatic, Text::TypeGuided, Text::TypeManual}, 3)
                     : AddChoice(*this, Text::Type, {Text::TypeManual}, 3);
    m_typeLine->GetListValue().SetSelected(static_cast<int>(m_type) - 1);
    m_typeConnection = Connect(this, &ClassPageDialogC::OnTypeChanged);
    m_typeConnection->Attach(m_typeLine->GetChangeSubject());

    // HideByMode works on the three lines that BuildCountLines makes, so it has to come second.
    BuildCountLines();
    HideByMode();
    m_classLine->SetFocus();
}

// Replaces the three count lines to suit m_class and leaves the class line in place, so that
// OnClassChanged can call it while handling that line's own event. The horizontal count is shown
// but not offered as a choice.
void ClassPageDialogC::BuildCountLines() {
    RemoveCtrl(m_hzSetsLine);
    RemoveCtrl(m_vSetsLine);
    RemoveCtrl(m_sdSetsLine);
    m_vSetsConnection.reset();
    m_sdSetsConnection.reset();

    StringC hzText;
    switch (static_cast<int>(m_class)) {
    case 2:
        hzText = Text::ThreeSets;
        break;
    case 5:
    case 6:
    case 7:
        // For one, two and three sets the text comes from the rule table, so shown and stored
        // counts agree: class 6 gives 2 followed by the suffix.
        hzText = SetsText(ClassRules[ClassIndex(m_class)].hzSets);
        break;
    case 8:
        hzText = Text::OneSet;
        break;
    case 9:
        hzText = Text::HalfSet;
        break;
    default:
        hzText = Text::TwoSets;
        break;
    }
    m_hzSetsLine = AddShown(*this, Text::HzSets, hzText, 4);

    // The vertical choice reaches up to the horizontal count of the class: two entries for class
    // 6, three for class 7. The remaining classes have nothing to choose and get a plain text.
    if (IsClass(m_class, {6})) {
        m_vSetsLine = AddChoice(*this, Text::VSets, {Text::OneSet, Text::TwoVSets}, 5);
    } else if (IsClass(m_class, {7})) {
        m_vSetsLine = AddChoice(*this, Text::VSets, {Text::OneSet, Text::TwoVSets, Text::ThreeVSets}, 5);
    } else {
        m_vSetsLine = AddShown(*this, Text::VSets, IsClass(m_class, {9}) ? Text::HalfSet : Text::OneSet, 5);
    }
    // The edit mode tells a choice from a line made by AddShown, which holds a text and has no
    // list entry to select or follow.
    if (m_vSetsLine->GetEditMode() != GUI::EditModeT::ReadOnly) {
        m_vSetsLine->GetListValue().SetSelected(m_vSets - 1);
        m_vSetsConnection = Connect(this, &ClassPageDialogC::OnVSetsChanged);
        m_vSetsConnection->Attach(m_vSetsLine->GetChangeSubject());
    }

    if (IsClass(m_class, {1, 2, 3, 4})) {
        m_sdSetsLine = AddShown(*this, Text::DistanceSets, Text::TwoDistanceSets, 6);
    } else {
        // The half set counts shots per target where the others count distance sets. Both lists
        // start at one, so OnSDSetsChanged can store index + 1 for either.
        m_sdSetsLine = IsClass(m_class, {9})
                           ? AddChoice(*this, Text::DistanceShots, {Text::OneShotPerTarget, Text::TwoShotsPerTarget}, 6)
                           : AddChoice(*this, Text::DistanceSets, {Text::OneDistanceSet, Text::TwoDistanceSets}, 6);
        m_sdSetsLine->GetListValue().SetSelected(m_sdSets - 1);
        m_sdSetsConnection = Connect(this, &ClassPageDialogC::OnSDSetsChanged);
        m_sdSetsConnection->Attach(m_sdSetsLine->GetChangeSubject());
    }
}

// Switches lines off but never on again. After a change of mode the lines must therefore be
// restored first, as OnModeChanged does, or be newly made. With angles and distance measured, all
// three lines stay as they are.
void ClassPageDialogC::HideByMode() {
    switch (m_mode) {
    case MeasureModeT::HzV:
        m_sdSetsLine->SetEditMode(GUI::EditModeT::Off);
        break;
    case MeasureModeT::HzOnly:
        m_sdSetsLine->SetEditMode(GUI::EditModeT::Off);
        m_vSetsLine->SetEditMode(GUI::EditModeT::Off);
        break;
    case MeasureModeT::VOnly:
        m_sdSetsLine->SetEditMode(GUI::EditModeT::Off);
        m_hzSetsLine->SetEditMode(GUI::EditModeT::Off);
        break;
    default:
        break;
    }
}

void ClassPageDialogC::BuildToleranceView() {
    /// In the order of the lines.
    static constexpr std::array<void (ClassPageDialogC::*)(int, int), ToleranceCount> ToleranceHandlers = {
        &ClassPageDialogC::OnBaikakuTolChanged, &ClassPageDialogC::OnKansokuTolChanged,
        &ClassPageDialogC::OnVKakusaTolChanged, &ClassPageDialogC::OnSDHalfSetTolChanged,
        &ClassPageDialogC::OnSDSetTolChanged};
    SetTitle(Text::TolerancesTitle);
    constexpr std::array<Text, ToleranceCount> labels = {Text::DoubleAngleTolerance, Text::DifferenceTolerance,
                                                         Text::VerticalTolerance, Text::TwoShotsTolerance,
                                                         Text::FaceMeansTolerance};
    // One index serves as tolerance, label, handler and line position, so the label and handler
    // lists must keep the order of ToleranceT. A handler in the wrong place would store the input
    // under another tolerance.
    for (int index = 0; index < ToleranceCount; ++index) {
        const auto tolerance = static_cast<ToleranceT>(index);
        auto* line = AddLine(*this, IsAngle(tolerance) ? GUI::LineKindT::Angle : GUI::LineKindT::Distance,
                             labels[index], index + 1);
        line->GetNumberValue().SetValue(ToleranceOf(m_class, tolerance));
        m_toleranceLines[index] = line;
        m_toleranceConnections[index] = Connect(this, ToleranceHandlers[index]);
        m_toleranceConnections[index]->Attach(line->GetChangeSubject());
    }
    const auto lineOf = [&](ToleranceT tolerance) { return m_toleranceLines[static_cast<int>(tolerance)]; };
    // Takes a tolerance out of use. Empty input must be allowed before the value is cleared,
    // because the line then has no number. With hide the whole line is switched off; otherwise
    // just its value is, and the line stays.
    const auto lock = [&](ToleranceT tolerance, bool hide) {
        GUI::ComboLineCtrlC* line = lineOf(tolerance);
        line->GetNumberValue().AllowEmpty(true);
        line->GetNumberValue().Clear();
        line->GetNumberValue().SetEditMode(GUI::EditModeT::Off);
        if (hide) {
            line->SetEditMode(GUI::EditModeT::Off);
        }
    };
    // The tolerances of classes 1 to 4 are prescribed, so the observer can read but not change
    // them.
    if (IsClass(m_class, {1, 2, 3, 4})) {
        for (GUI::ComboLineCtrlC* line : m_toleranceLines) {
            line->SetEditMode(GUI::EditModeT::ReadOnly);
        }
    } else if (IsClass(m_class, {6, 7})) {
        // Classes 6 and 7 have built-in values for all five tolerances, so each line stays open
        // and the first gets the focus.
        lineOf(ToleranceT::DoubleAngle)->SetFocus();
    } else if (IsClass(m_class, {5, 8})) {
        // One set and RL set have no built-in double angle or difference tolerance, so input
        // starts at the vertical one.
        lock(ToleranceT::DoubleAngle, false);
        lock(ToleranceT::Difference, false);
        lineOf(ToleranceT::Vertical)->SetFocus();
    } else {
        // The half set has no built-in angle tolerance at all; just the two distance tolerances
        // are left to enter.
        lock(ToleranceT::DoubleAngle, true);
        lock(ToleranceT::Difference, true);
        lock(ToleranceT::Vertical, true);
        lineOf(ToleranceT::HalfSetDistance)->SetFocus();
    }
}

// Handles the choice of a class by resetting the counts and remaking the count lines. Tolerances
// need no reset, since each class has its own column in the page's table.
void ClassPageDialogC::OnClassChanged(int event, int /*source*/) {
    if (m_classLine == nullptr || event != GUI::LineEvent::Chosen) {
        return;
    }
    m_class = static_cast<MeasureClassT>(m_classLine->GetListValue().GetSelected() + 1);
    const ClassRuleT& rule = ClassRules[ClassIndex(m_class)];
    // RL set and half set are passed over because ApplyClassRule puts their counts to 1 and 1 on
    // acceptance. For the others the vertical count must return to 1 before the lines are made:
    // coming from three sets with 3 vertical sets, it would otherwise select index 2 in the
    // two-entry list of class 6.
    if (!IsClass(m_class, {8, 9})) {
        m_hzSets = rule.hzSets;
        m_vSets = 1;
    }
    // Two distance sets are the starting value for every class; in classes 5 to 9 the observer can
    // then change it in the line built below.
    m_sdSets = 2;
    BuildCountLines();
    HideByMode();
}

void ClassPageDialogC::OnModeChanged(int event, int /*source*/) {
    if (m_modeLine == nullptr || event != GUI::LineEvent::Chosen) {
        return;
    }
    m_mode = static_cast<MeasureModeT>(m_modeLine->GetListValue().GetSelected() + 1);
    // Undoes what HideByMode did for the previous mode before it runs for the new one. The cases
    // must match BuildCountLines: the horizontal count is read-only, the vertical one is open for
    // classes 6 and 7, and the distance count is open for all but classes 1 to 4.
    m_hzSetsLine->SetEditMode(GUI::EditModeT::ReadOnly);
    const bool vChoice = IsClass(m_class, {6, 7});
    const bool sdChoice = !IsClass(m_class, {1, 2, 3, 4});
    m_vSetsLine->SetEditMode(vChoice ? GUI::EditModeT::Editable : GUI::EditModeT::ReadOnly);
    m_sdSetsLine->SetEditMode(sdChoice ? GUI::EditModeT::Editable : GUI::EditModeT::ReadOnly);
    HideByMode();
}

void ClassPageDialogC::OnTypeChanged(int event, int /*source*/) {
    if (m_typeLine != nullptr && event == GUI::LineEvent::Chosen) {
        m_type = static_cast<MeasureTypeT>(m_typeLine->GetListValue().GetSelected() + 1);
    }
}

void ClassPageDialogC::OnSDSetsChanged(int event, int /*source*/) {
    if (m_sdSetsLine != nullptr && event == GUI::LineEvent::Chosen) {
        m_sdSets = m_sdSetsLine->GetListValue().GetSelected() + 1;
    }
}

void ClassPageDialogC::OnVSetsChanged(int event, int /*source*/) {
    if (m_vSetsLine != nullptr && event == GUI::LineEvent::Chosen) {
        // RL set and half set fix one vertical set, so the list index is not used for them.
        m_vSets = IsClass(m_class, {8, 9}) ? 1 : m_vSetsLine->GetListValue().GetSelected() + 1;
    }
}

// A connection hands over no more than event and source, so each tolerance line needs a handler of
// its own that adds which tolerance is meant. The five share OnToleranceChanged.
void ClassPageDialogC::OnKansokuTolChanged(int event, int /*source*/) {
    OnToleranceChanged(ToleranceT::Difference, event);
}

void ClassPageDialogC::OnVKakusaTolChanged(int event, int /*source*/) {
    OnToleranceChanged(ToleranceT::Vertical, event);
}

void ClassPageDialogC::OnBaikakuTolChanged(int event, int /*source*/) {
    OnToleranceChanged(ToleranceT::DoubleAngle, event);
}

void ClassPageDialogC::OnSDHalfSetTolChanged(int event, int /*source*/) {
    OnToleranceChanged(ToleranceT::HalfSetDistance, event);
}

void ClassPageDialogC::OnSDSetTolChanged(int event, int /*source*/) {
    OnToleranceChanged(ToleranceT::SetDistance, event);
}

// Numbers are taken over on Entered, whereas the list lines react to Chosen. The value goes into
// the column of the current class, so choosing another class and coming back finds it again.
void ClassPageDialogC::OnToleranceChanged(ToleranceT tolerance, int event) {
    GUI::ComboLineCtrlC* line = m_toleranceLines[static_cast<int>(tolerance)];
    if (line != nullptr && event == GUI::LineEvent::Entered) {
        ToleranceOf(m_class, tolerance) = line->GetNumberValue().GetValue();
    }
}

void ClassPageDialogC::OnDialogAccepted() {
    ConfigModelC* configuration = GetConfigModel();
    if (configuration == nullptr) {
        return;
    }
    // The rule is applied to copies, so the page's own counts keep what the observer chose. Class
    // 1 with V only stores one horizontal set while m_hzSets stays at 2, ready for a change back
    // to another mode.
    int hzSets = m_hzSets;
    int vSets = m_vSets;
    int sdSets = m_sdSets;
    ApplyClassRule(m_class, m_mode, hzSets, vSets, sdSets);
    configuration->MeasClass = m_class;
    configuration->MeasMode = m_mode;
    configuration->MeasType = m_type;
    configuration->nHzSets = hzSets;
    configuration->nVSets = vSets;
    configuration->nSDSets = sdSets;
    configuration->dBaikakuTol = ToleranceOf(m_class, ToleranceT::DoubleAngle);
    configuration->dKansokuTol = ToleranceOf(m_class, ToleranceT::Difference);
    configuration->dVKakusaTol = ToleranceOf(m_class, ToleranceT::Vertical);
    configuration->dSDHalfSetTol = ToleranceOf(m_class, ToleranceT::HalfSetDistance);
    configuration->dSDSetTol = ToleranceOf(m_class, ToleranceT::SetDistance);
}

// ---------------------------------------------------------------------------------------------------------------------

ListDialogC::ListDialogC(SetsModelC* model) : m_configuration(ConfigurationOf(model)) {
    SetTitle(Text::UserClassesTitle);
    Verify(SetModel(model), "SetModel(pSetsModel)");
    // The used entries must stand together from the start of the arrays, because the searches
    // below stop at the first unused one. Once an entry without a name or not in use is met, all
    // after it are cleared too: with entries 0, 1 and 3 in use, entry 3 is dropped.
    bool gone = false;
    for (int entry = 0; entry < UserClassCount && m_configuration != nullptr; ++entry) {
        gone = gone || m_configuration->UserName[entry].IsEmpty() || !m_configuration->UserUsed[entry];
        if (gone) {
            m_configuration->UserName[entry] = StringC();
            m_configuration->UserUsed[entry] = false;
        }
    }
}

void ListDialogC::OnDialogActivated() { RebuildList(); }

// Closes the gap that a deletion left and makes the lines anew. The configuration must not be null
// here.
void ListDialogC::RebuildList() {
    ConfigModelC& c = *m_configuration;
    // Finds the first unused entry and moves all later ones down by one. With A, B and C stored
    // and B deleted, C moves to entry 1. One pass is enough because entries are deleted one at a
    // time. When the unused entry follows the last used one, the moves just copy unused entries.
    for (int gap = 0; gap < UserClassCount - 1; ++gap) {
        if (c.UserUsed[gap]) {
            continue;
        }
        // Every array of a user class must be moved here; one left out would give the entries the
        // values of their former neighbour.
        for (int entry = gap; entry < UserClassCount - 1; ++entry) {
            c.UserClass[entry] = c.UserClass[entry + 1];
            c.UserMode[entry] = c.UserMode[entry + 1];
            c.UserType[entry] = c.UserType[entry + 1];
            c.UserHzSets[entry] = c.UserHzSets[entry + 1];
            c.UserVSets[entry] = c.UserVSets[entry + 1];
            c.UserSDSets[entry] = c.UserSDSets[entry + 1];
            c.UserBaikakuTol[entry] = c.UserBaikakuTol[entry + 1];
            c.UserKansokuTol[entry] = c.UserKansokuTol[entry + 1];
            c.UserVKakusaTol[entry] = c.UserVKakusaTol[entry + 1];
            c.UserSDHalfSetTol[entry] = c.UserSDHalfSetTol[entry + 1];
            c.UserSDSetTol[entry] = c.UserSDSetTol[entry + 1];
            c.UserName[entry] = c.UserName[entry + 1];
            c.UserComment[entry] = c.UserComment[entry + 1];
            c.UserUsed[entry] = c.UserUsed[entry + 1];
        }
        // The last entry was copied down but still holds its old content, so it is marked unused;
        // otherwise a full list would show it twice.
        c.UserUsed[UserClassCount - 1] = false;
        break;
    }
    RemoveAllCtrls();
    m_lines.fill(nullptr);
    for (int entry = 0; entry < UserClassCount; ++entry) {
        if (c.UserUsed[entry]) {
            m_lines[entry] = AddLine(*this, GUI::LineKindT::Text, StringC::Format(L"%d", entry + 1));
            m_lines[entry]->GetInputValue().SetText(c.UserName[entry]);
        }
    }
}

// Besides reporting whether a line has the focus, this sets CurUserClass, through which the name
// and definition pages find their entry. Without a focused line CurUserClass is unchanged.
bool ListDialogC::FindFocusedEntry() {
    for (int entry = 0; entry < UserClassCount && m_configuration->UserUsed[entry]; ++entry) {
        if (m_lines[entry] != nullptr && m_lines[entry]->HasFocus()) {
            m_configuration->CurUserClass = static_cast<short>(entry);
            return true;
        }
    }
    return false;
}

// Copies the focused user class into the current settings. The three counts are taken together or
// not at all. An unknown class, mode or type is copied as it is and replaced by BuildPage when the
// class page is made from these settings.
bool ListDialogC::ApplyFocusedEntry() {
    ConfigModelC& c = *m_configuration;
    for (int entry = 0; entry < UserClassCount && c.UserUsed[entry]; ++entry) {
        if (m_lines[entry] == nullptr || !m_lines[entry]->HasFocus()) {
            continue;
        }
        c.MeasClass = static_cast<MeasureClassT>(c.UserClass[entry]);
        c.MeasMode = static_cast<MeasureModeT>(c.UserMode[entry]);
        c.MeasType = static_cast<MeasureTypeT>(c.UserType[entry]);
        // The counts of a user class from a damaged archive are passed over.
        if (IsSetCount(c.UserHzSets[entry]) && IsSetCount(c.UserVSets[entry]) && IsSetCount(c.UserSDSets[entry])) {
            c.nHzSets = c.UserHzSets[entry];
            c.nVSets = c.UserVSets[entry];
            c.nSDSets = c.UserSDSets[entry];
        }
        c.dBaikakuTol = c.UserBaikakuTol[entry];
        c.dKansokuTol = c.UserKansokuTol[entry];
        c.dVKakusaTol = c.UserVKakusaTol[entry];
        c.dSDHalfSetTol = c.UserSDHalfSetTol[entry];
        c.dSDSetTol = c.UserSDSetTol[entry];
        return true;
    }
    return false;
}

// Prepares the first free entry with the values of class 1 and makes it the current one. UserUsed
// stays false until the definition is saved, so an entry given up halfway does not appear in the
// list. Returns false when all entries are taken.
bool ListDialogC::AddEntry() {
    ConfigModelC& c = *m_configuration;
    for (int entry = 0; entry < UserClassCount; ++entry) {
        if (c.UserUsed[entry]) {
            continue;
        }
        c.CurUserClass = static_cast<short>(entry);
        c.UserClass[entry] = static_cast<int>(MeasureClassT::Class1);
        c.UserMode[entry] = static_cast<int>(MeasureModeT::HzVDistance);
        c.UserType[entry] = static_cast<int>(MeasureTypeT::Automatic);
        c.UserHzSets[entry] = 2;
        c.UserVSets[entry] = 1;
        c.UserSDSets[entry] = 2;
        // These are the class 1 values of the built-in table, already in the unit that the
        // configuration stores; the distances stay in metres.
        c.UserBaikakuTol[entry] = 15 * GEO::ArcSecond;
        c.UserKansokuTol[entry] = 8 * GEO::ArcSecond;
        c.UserVKakusaTol[entry] = 10 * GEO::ArcSecond;
        c.UserSDHalfSetTol[entry] = 0.02;
        c.UserSDSetTol[entry] = 0.02;
        c.UserName[entry] = StringC();
        c.UserComment[entry] = StringC();
        return true;
    }
    return false;
}

// Marking the entry unused opens a gap, which RebuildList closes at once; until then the searches
// would miss the entries behind it.
void ListDialogC::DeleteFocusedEntry() {
    if (FindFocusedEntry()) {
        m_configuration->UserUsed[m_configuration->CurUserClass] = false;
        RebuildList();
    }
}

// ---------------------------------------------------------------------------------------------------------------------

SetNameDialogC::SetNameDialogC(SetsModelC* model) : m_configuration(ConfigurationOf(model)) {
    SetTitle(Text::ClassTitle);
    Verify(SetModel(model), "SetModel(pSetsModel)");
    m_name = AddLine(*this, GUI::LineKindT::Text, Text::Name);
    // The line lets an empty name through; StoreName is what refuses it.
    m_name->GetValue().AllowEmpty(true);
    m_comment = AddLine(*this, GUI::LineKindT::Text, Text::Comment);
    m_comment->GetValue().AllowEmpty(true);
}

// The page is made once and used again for other entries, so it has to read the texts of
// CurUserClass at each activation.
void SetNameDialogC::OnDialogActivated() {
    const int entry = m_configuration->CurUserClass;
    m_name->GetInputValue().SetText(m_configuration->UserName[entry]);
    m_comment->GetInputValue().SetText(m_configuration->UserComment[entry]);
}

// An empty name is refused because ListDialogC takes a nameless entry as the end of the list and
// clears it with all that follow. An accepted name and comment go straight into the entry, before
// the definition page is saved.
bool SetNameDialogC::StoreName() {
    const StringC name = m_name->GetInputValue().GetText();
    if (name.IsEmpty()) {
        return false;
    }
    const int entry = m_configuration->CurUserClass;
    m_configuration->UserName[entry] = name;
    m_configuration->UserComment[entry] = m_comment->GetInputValue().GetText();
    return true;
}

// ---------------------------------------------------------------------------------------------------------------------

NewClassDialogC::NewClassDialogC(SetsModelC* model)
    : ClassPageDialogC(model), m_configuration(ConfigurationOf(model)),
      m_entry(static_cast<unsigned short>(m_configuration->CurUserClass)) {}

// The base constructor has built the page from the current settings. The values of the entry are
// loaded now and the page is built again to show them, beginning with the class view.
void NewClassDialogC::OnDialogCreated() {
    LoadValues();
    SetPageView(ViewT::Class);
    BuildPage();
}

void NewClassDialogC::LoadValues() {
    // The base call comes first because it fills the whole tolerance table; the entry's values
    // then replace the current settings. In the other order the base would overwrite them.
    ClassPageDialogC::LoadValues();
    const ConfigModelC& c = *m_configuration;
    m_class = static_cast<MeasureClassT>(c.UserClass[m_entry]);
    m_mode = static_cast<MeasureModeT>(c.UserMode[m_entry]);
    m_type = static_cast<MeasureTypeT>(c.UserType[m_entry]);
    m_hzSets = c.UserHzSets[m_entry];
    m_vSets = c.UserVSets[m_entry];
    m_sdSets = c.UserSDSets[m_entry];
    // As in the base, classes 1 to 4 keep the built-in tolerances, and the test also keeps an
    // unknown class away from ToleranceOf.
    if (IsClass(m_class, {5, 6, 7, 8, 9})) {
        ToleranceOf(m_class, ToleranceT::DoubleAngle) = c.UserBaikakuTol[m_entry];
        ToleranceOf(m_class, ToleranceT::Difference) = c.UserKansokuTol[m_entry];
        ToleranceOf(m_class, ToleranceT::Vertical) = c.UserVKakusaTol[m_entry];
        ToleranceOf(m_class, ToleranceT::HalfSetDistance) = c.UserSDHalfSetTol[m_entry];
        ToleranceOf(m_class, ToleranceT::SetDistance) = c.UserSDSetTol[m_entry];
    }
}

void NewClassDialogC::OnDialogAccepted() {
    ConfigModelC& c = *m_configuration;
    int hzSets = m_hzSets;
    int vSets = m_vSets;
    int sdSets = m_sdSets;
    ApplyClassRule(m_class, m_mode, hzSets, vSets, sdSets);
    // The entry is the one noted at construction, not the present CurUserClass. Just the user
    // arrays are written; the current settings change when the entry is applied from the list.
    c.UserClass[m_entry] = static_cast<int>(m_class);
    c.UserMode[m_entry] = static_cast<int>(m_mode);
    c.UserType[m_entry] = static_cast<int>(m_type);
    c.UserHzSets[m_entry] = hzSets;
    c.UserVSets[m_entry] = vSets;
    c.UserSDSets[m_entry] = sdSets;
    c.UserBaikakuTol[m_entry] = ToleranceOf(m_class, ToleranceT::DoubleAngle);
    c.UserKansokuTol[m_entry] = ToleranceOf(m_class, ToleranceT::Difference);
    c.UserVKakusaTol[m_entry] = ToleranceOf(m_class, ToleranceT::Vertical);
    c.UserSDHalfSetTol[m_entry] = ToleranceOf(m_class, ToleranceT::HalfSetDistance);
    c.UserSDSetTol[m_entry] = ToleranceOf(m_class, ToleranceT::SetDistance);
}

// ---------------------------------------------------------------------------------------------------------------------

ClassControllerC::ClassControllerC(SetsModelC* model, ModeT mode) : m_model(model) {
    SetModel(model);
    auto* page = AddDialog(ClassPage, std::make_unique<ClassPageDialogC>(model));
    // The page constructor has already built the class view, so the other view needs a second
    // BuildPage. This must precede ShowPage, which chooses the keys by the view.
    if (mode != ModeT::Class) {
        page->SetPageView(ClassPageDialogC::ViewT::Tolerances);
        page->BuildPage();
    }
    ShowPage(ClassPage);
}

// Activates a page that must already have been added and gives it its keys. It has to be called
// again after a change of view, because the keys depend on that too.
void ClassControllerC::ShowPage(int page) {
    SetActiveDialog(page);
    // The list and name pages are no class pages, so the cast gives null and classView is false
    // for them. The definition page derives from ClassPageDialogC and passes.
    const auto* classPage = dynamic_cast<ClassPageDialogC*>(GetDialog(page));
    const bool classView = classPage != nullptr && classPage->GetPageView() == ClassPageDialogC::ViewT::Class;
    using GUI::Key;
    // A key that the page has no use for stays in its place, inactive; only F3 of the tolerances goes.
    const auto inactive = [this](std::initializer_list<Key> keys) {
        for (const Key key : keys) {
            SetFunctionKey(key, {StringC(), false});
        }
    };
    switch (page) {
    case ClassPage:
        SetKeys(*this,
                {{Key::F1, Text::KeyOk}, {Key::F3, classView ? std::optional<StringC>(Text::KeyList) : std::nullopt}});
        inactive({Key::F4, Key::F5});
        break;
    case ListPage:
        SetKeys(
            *this,
            {{Key::F1, Text::KeyOk}, {Key::F3, Text::KeyNew}, {Key::F4, Text::KeyEdit}, {Key::F5, Text::KeyDelete}});
        break;
    case NamePage:
        SetKeys(*this, {{Key::F1, Text::KeyOk}});
        inactive({Key::F3, Key::F4, Key::F5});
        break;
    case DefinitionPage:
        SetKeys(*this, {{Key::F1, Text::KeySave}, {Key::F5, classView ? Text::KeyTolerances : Text::KeyBack}});
        inactive({Key::F3, Key::F4});
        break;
    default:
        break;
    }
}

void ClassControllerC::OnDialogEvent(int pageId, int event) {
    if (event != GUI::PageEvent::Left) {
        return;
    }
    switch (pageId) {
    case ClassPage:
        // Nothing is written on this way out, so the configuration keeps the class settings it
        // had.
        CloseController(Exit::Backward);
        break;
    case ListPage:
        ShowPage(ClassPage);
        break;
    case NamePage:
    case DefinitionPage:
        // Both pages go back to the list; leaving the definition does not return to the name.
        ShowPage(ListPage);
        break;
    default:
        break;
    }
}

// After a yes it takes the same way as leaving the page, so it goes back one page and closes the
// controller just from the class page.
void ClassControllerC::OnSHF6Pressed() {
    if (Ask(Text::LeaveUnstored) == GUI::Answer::Yes) {
        OnDialogEvent(GetActiveDialogId(), GUI::PageEvent::Left);
    }
}

void ClassControllerC::OnF1Pressed() {
    switch (GetActiveDialogId()) {
    case ClassPage:
        // The page must write its values before the controller closes, so that the caller finds
        // them in the configuration.
        GetDialog(ClassPage)->OnDialogAccepted();
        CloseController(Exit::Forward);
        break;
    case ListPage:
        if (static_cast<ListDialogC*>(GetDialog(ListPage))->ApplyFocusedEntry()) {
            // The class page read its values when it was made, so it is replaced to show the
            // settings just applied. Without a focused entry the old page returns with its input.
            DeleteDialog(ClassPage);
            AddDialog(ClassPage, std::make_unique<ClassPageDialogC>(m_model));
        }
        ShowPage(ClassPage);
        break;
    case NamePage:
        if (static_cast<SetNameDialogC*>(GetDialog(NamePage))->StoreName()) {
            // The definition page notes its entry at construction. A page left from an earlier
            // entry would save into that one, so a new page is made for each name.
            DeleteDialog(DefinitionPage);
            AddDialog(DefinitionPage, std::make_unique<NewClassDialogC>(m_model));
            ShowPage(DefinitionPage);
        }
        break;
    case DefinitionPage: {
        ConfigModelC* configuration = m_model->GetConfigModel();
        // From here on the entry counts as part of the list. This must be set before the list is
        // shown, because RebuildList makes lines for used entries only.
        configuration->UserUsed[configuration->CurUserClass] = true;
        GetDialog(DefinitionPage)->OnDialogAccepted();
        ShowPage(ListPage);
        break;
    }
    default:
        break;
    }
}

void ClassControllerC::OnF3Pressed() {
    switch (GetActiveDialogId()) {
    case ClassPage:
        // The list page is kept once made, so the clearing of broken entries in its constructor
        // runs at the first opening; later changes are picked up by RebuildList.
        if (GetDialog(ListPage) == nullptr) {
            AddDialog(ListPage, std::make_unique<ListDialogC>(m_model));
        }
        ShowPage(ListPage);
        break;
    case ListPage:
        // AddEntry sets CurUserClass to the new entry before the name page reads it. With a full
        // list the key does nothing.
        if (static_cast<ListDialogC*>(GetDialog(ListPage))->AddEntry()) {
            if (GetDialog(NamePage) == nullptr) {
                AddDialog(NamePage, std::make_unique<SetNameDialogC>(m_model));
            }
            ShowPage(NamePage);
        }
        break;
    default:
        break;
    }
}

void ClassControllerC::OnF4Pressed() {
    if (GetActiveDialogId() != ListPage) {
        return;
    }
    // Editing takes the same way as a new entry, through name and definition, but with
    // CurUserClass on the focused entry, whose stored values the pages then show.
    if (static_cast<ListDialogC*>(GetDialog(ListPage))->FindFocusedEntry()) {
        if (GetDialog(NamePage) == nullptr) {
            AddDialog(NamePage, std::make_unique<SetNameDialogC>(m_model));
        }
        ShowPage(NamePage);
    }
}

void ClassControllerC::OnF5Pressed() {
    switch (GetActiveDialogId()) {
    case ListPage:
        static_cast<ListDialogC*>(GetDialog(ListPage))->DeleteFocusedEntry();
        break;
    case DefinitionPage: {
        // Class and tolerances of a definition are two views of one page, so entered values carry
        // over from one to the other without being saved.
        auto* page = static_cast<NewClassDialogC*>(GetDialog(DefinitionPage));
        page->SetPageView(page->GetPageView() == ClassPageDialogC::ViewT::Class ? ClassPageDialogC::ViewT::Tolerances
                                                                                : ClassPageDialogC::ViewT::Class);
        page->BuildPage();
        // The page is already active; this call changes the caption of F5 between tolerances and
        // back to suit the new view.
        ShowPage(DefinitionPage);
        break;
    }
    default:
        break;
    }
}

} // namespace MRV
