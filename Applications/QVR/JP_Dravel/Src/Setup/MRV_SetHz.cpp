/*
 * Runs the first round of a station: the observer orients the instrument on a back sight and then
 * measures the targets on a second page. The controller opens on the orientation page; the first
 * measurement there that ends without error creates the target page and makes it active. The
 * function keys assemble short programs of shot and record steps, SaveMeasurement stores the
 * result, and OnMeasurementDone moves the work on. Pages and controller share one SetsModelC,
 * which carries the point id, the comment, the angles and the id series. Several key handlers act
 * on the label a key shows, so UpdateMeasKeys has to follow a change of state or page.
 */
#include "MRV_SetHz.h"

#include "GEO_Angles.h"
#include "GEO_Dates.h"
#include "HFX_Jobs.h"
#include "MRV_JobRecords.h"
#include "MRV_Screens.h"
#include "MSR_Instrument.h"

#include <cmath>

namespace MRV {
namespace {

/// The application types of the field software's own station set-ups.
const std::vector<int> HostSetupTypes = {10071, 10072, 10075, 10073};

/// How the back sight of the field software's set-up is looked for: its set-up point, then that point's observation.
constexpr ODM::DbSortCriterionC SetupPointOrder = {0, 3};
constexpr ODM::DbSortCriterionC BackSightOrder = {0, 1};
constexpr int BackSightQueryFlags[] = {1, 0};

/// The instrument shows the new orientation when it reads within this of it.
constexpr double OrientationShown = GEO::ArcMinute;
/// How long the instrument is given to show it, in the units of CRD::GetTimeValue.
constexpr double OrientationWait = 1.0;
/// A bound on the readings taken meanwhile, whatever the clock does.
constexpr int OrientationPolls = 100;

/// The marks of the control points that an orientation in coordinate mode goes by.
namespace Role {
// ShowOrientation rewrites these marks on the model's control points whenever it runs in
// coordinate mode, so a mark holds for the station and back sight of the latest call.
enum : int { None = 0, Station = 1, BackSight = 2 };
}

// The line is tied to the model here, so the page must have its model before it builds its lines.
// A line that refuses the model is reported through Verify and still returned.
HFX::ModelLineCtrlC* AddHostLine(GUI::StandardDialogC& page, HFX::CtrlKindT kind, const StringC& label,
                                 SetsModelC* model, int id = 0) {
    auto* line = page.AddCtrl(HFX::CtrlFactoryC::Instance().CreateCtrl(kind));
    line->SetLabel(label);
    line->SetId(id);
    Verify(line->SetModel(model), "pModelHandler->SetModel(poModel)");
    return line;
}

GUI::ComboLineCtrlC* AddCommentLine(GUI::StandardDialogC& page) {
    GUI::ComboLineCtrlC* line = AddLine(page, GUI::LineKindT::Text, Text::Comment, 3);
    line->GetValue().SetEditMode(GUI::EditModeT::Editable);
    line->GetValue().AllowEmpty(true);
    return line;
}

/// The reflector, the aiming and the slope distance, as the instrument has them: what the observer checks before a
/// target is stored.
void AddInstrumentLines(GUI::StandardDialogC& page, SetsModelC* model, HFX::ModelLineCtrlC*& reflector,
                        HFX::ModelLineCtrlC*& aiming, HFX::ModelLineCtrlC*& distance) {
    // The three pointers are handed back through the reference parameters, and the lines stand on
    // the page in the order of these calls.
    reflector = AddHostLine(page, HFX::CtrlKindT::SetupReflector, HFX::HostText::Reflector, model);
    aiming = AddHostLine(page, HFX::CtrlKindT::Aiming, HFX::HostText::Aiming, model);
    distance = AddHostLine(page, HFX::CtrlKindT::SetupDistance, HFX::HostText::SlopeDistance, model);
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------------

SetHzDialogC::SetHzDialogC(SetsModelC* model, GUI::ControllerC* /*controller*/)
    : m_pointIdConnection(this, methodToParam(&SetHzDialogC::OnPointIdChanged)) {
    // The model comes first: BuildControls fetches it from the page and binds the lines to it.
    SetModel(model);
    SetTitle(Text::OrientationTitle);
    BuildControls();
}

SetsModelC* SetHzDialogC::GetSetsModel() const { return ModelOf<SetsModelC>(*this, "false"); }

void SetHzDialogC::BuildControls() {
    SetsModelC* model = GetSetsModel();
    m_poOrientCtrl = AddLine(*this, GUI::LineKindT::Angle, Text::Orientation);
    m_poOrientCtrl->GetValue().SetEditMode(GUI::EditModeT::Editable);
    m_poPointIdCtrl = AddHostLine(*this, HFX::CtrlKindT::PointId, Text::PointId, model, 1);
    AddHostLine(*this, HFX::CtrlKindT::TargetHeight, Text::TargetHeight, model);
    m_poCommentCtrl = AddCommentLine(*this);
    // ShowOrientation uses both the orientation line and the point id line, so it can run here but
    // no earlier than the creation of the two.
    ShowOrientation();
    m_poDistChoiceCtrl = AddChoice(*this, Text::WithDistance, {Text::Yes, Text::No}, 5);
    AddInstrumentLines(*this, model, m_poHostCtrl1, m_poHostCtrl2, m_poHostCtrl3);
}

// Decides whether the direction to the back sight is typed or computed. It is computed, and the
// line locked, when coordinate mode is on and both the station and the back sight are among the
// control points; otherwise the line stays editable.
void SetHzDialogC::ShowOrientation() {
    SetsModelC* model = GetSetsModel();
    // A missing model is treated like work without coordinates: the line is open and starts from
    // 0.
    if (model == nullptr || !model->GetConfigModel()->CoordMode) {
        m_poOrientCtrl->SetEditMode(GUI::EditModeT::Editable);
        m_poOrientCtrl->GetNumberValue().SetValue(0.0);
        return;
    }
    const StringC station = model->GetConfigModel()->strStationID;
    const StringC backSight = m_poPointIdCtrl->GetValue().GetText();
    const CtrlPointInfo* from = nullptr;
    const CtrlPointInfo* to = nullptr;
    for (CtrlPointInfo& point : model->CtrlPoints) {
        // The station is tested first, so a back sight with the station's own id gets no mark of
        // its own and the direction is left to the observer. Should an id occur twice among the
        // control points, the later one is used.
        point.Role = point.Id == station ? Role::Station : point.Id == backSight ? Role::BackSight : Role::None;
        from = point.Role == Role::Station ? &point : from;
        to = point.Role == Role::BackSight ? &point : to;
    }
    if (from == nullptr || to == nullptr) {
        // Without both points the observer gives the direction. Until he does, the line shows the 0 that the circle
        // takes on the back sight, as it does outside coordinate mode.
        m_poOrientCtrl->SetEditMode(GUI::EditModeT::Editable);
        // Just an empty line is filled, so a direction that is already there survives a further
        // change of the point id.
        if (m_poOrientCtrl->GetNumberValue().IsEmpty()) {
            m_poOrientCtrl->GetNumberValue().SetValue(0.0);
        }
        return;
    }
    // The angle runs from the X axis towards Y, in radians. atan2 gives values from -pi to pi;
    // adding a full circle and taking the remainder brings them into 0 up to, but not including, a
    // full circle. With a Y difference of -10 and an X difference of 0, atan2 gives -90 degrees,
    // and the result is 270 degrees.
    const double azimuth = std::fmod(std::atan2(to->Y - from->Y, to->X - from->X) + GEO::FullCircle, GEO::FullCircle);
    m_poOrientCtrl->SetEditMode(GUI::EditModeT::ReadOnly);
    m_poOrientCtrl->GetNumberValue().SetValue(azimuth);
}

// A new back sight means another direction, so the orientation line is worked out again from the
// id now on the page.
void SetHzDialogC::OnPointIdChanged(int /*event*/, int /*source*/) { ShowOrientation(); }

void SetHzDialogC::OnDialogActivated() {
    // Attached while the page is active and detached in OnDialogClosed, so that changes of the
    // line do not call into a closed page.
    m_pointIdConnection.Attach(m_poPointIdCtrl->GetChangeSubject());
    StandardDialogC::OnDialogActivated();
}

void SetHzDialogC::OnDialogClosed(int reason) {
    m_pointIdConnection.Detach();
    StandardDialogC::OnDialogClosed(reason);
}

void SetHzDialogC::OnDialogUpdate() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    // The saved station id is proposed as the back sight. It goes into both the model and the
    // line, and ShowOrientation comes last because it reads the id from the line.
    const StringC backSight = model->GetConfigModel()->strSavedStationID;
    model->SetPointId(backSight);
    m_poPointIdCtrl->GetValue().Enter(backSight);
    ShowOrientation();
}

void SetHzDialogC::OnDialogAccepted() { GetSetsModel(); }

double SetHzDialogC::GetOrientation() const { return m_poOrientCtrl->GetNumberValue().GetValue(); }
StringC SetHzDialogC::GetPointId() const { return m_poPointIdCtrl->GetValue().GetText(); }
StringC SetHzDialogC::GetComment() const { return m_poCommentCtrl->GetValue().GetText(); }
bool SetHzDialogC::MeasuresDistance() const { return m_poDistChoiceCtrl->GetListValue().GetSelected() == WithDistance; }

// ---------------------------------------------------------------------------------------------------------------------

DravelDialogC::DravelDialogC(SetsModelC* model, GUI::ControllerC* /*controller*/)
    : m_oIdListConnection(this, methodToParam(&DravelDialogC::OnIdListChanged)) {
    SetModel(model);
    SetTitle(Text::SurveyTitle);
    BuildControls();
}

SetsModelC* DravelDialogC::GetSetsModel() const { return ModelOf<SetsModelC>(*this, "false"); }

void DravelDialogC::BuildControls() {
    SetsModelC* model = GetSetsModel();
    // The id line is created before FillIdList and OnIdListChanged can come into play; the latter
    // writes the chosen series' next id into it.
    m_poPointIdCtrl = AddHostLine(*this, HFX::CtrlKindT::PointId, Text::PointId, model, 1);
    AddHostLine(*this, HFX::CtrlKindT::TargetHeight, Text::TargetHeight, model);
    m_poCommentCtrl = AddCommentLine(*this);
    AddInstrumentLines(*this, model, m_poHostCtrl1, m_poHostCtrl2, m_poHostCtrl3);
    m_poIdListCtrl = AddLine(*this, GUI::LineKindT::List, Text::PointSeries);
    FillIdList();
}

void DravelDialogC::OnDialogActivated() {
    m_oIdListConnection.Attach(m_poIdListCtrl->GetChangeSubject());
    StandardDialogC::OnDialogActivated();
}

void DravelDialogC::OnDialogClosed(int reason) {
    m_oIdListConnection.Detach();
    // Leaving the page is passed to the base class as Ended; other reasons go through unchanged.
    StandardDialogC::OnDialogClosed(reason == GUI::CloseReason::Left ? Ended : reason);
}

void DravelDialogC::OnDialogAccepted() { GetSetsModel(); }

void DravelDialogC::OnDialogUpdate() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    // The generator's proposal is put into the model as well as the line, so that both name the
    // same target.
    const StringC next = model->MyIdGenerator_GetFirstFsId();
    model->SetPointId(next);
    m_poPointIdCtrl->GetValue().Enter(next);
}

bool DravelDialogC::OnDialogKey(int key) {
    // Keys other than Quit return true without a question. For Quit the observer is asked first,
    // and just a Yes lets it through.
    return key != GUI::QuitKey || Ask(Text::DiscardUnfinished) == GUI::Answer::Yes;
}

// Rebuilds the list from the id generator, asking for index 0, 1, 2 and so on until it has no
// more. Call it again after the generator has changed, as SaveMeasurement and OnSHF5Pressed do.
void DravelDialogC::FillIdList() {
    SetsModelC* model = GetSetsModel();
    GUI::ListValueC& list = m_poIdListCtrl->GetListValue();
    list.RemoveAllItems();
    StringC series;
    for (unsigned short index = 0; model != nullptr && model->MyIdGenerator_GetLast(index, series); ++index) {
        // The index is stored as the item's key, and OnIdListChanged hands that key back to the
        // generator. The two must keep the same numbering or the wrong series would be continued.
        list.AddItem(series, index);
    }
    if (!list.GetItems().empty()) {
        list.SetSelected(0);
        list.SetEditMode(GUI::EditModeT::Editable);
    } else {
        // With no series, or no model, there is nothing to choose, so the line is switched off.
        list.SetEditMode(GUI::EditModeT::Off);
    }
}

void DravelDialogC::OnIdListChanged(int event, int /*source*/) {
    SetsModelC* model = GetSetsModel();
    // Events other than a choice by the observer must not replace the point id that is on the
    // page.
    if (model == nullptr || event != GUI::LineEvent::Chosen) {
        return;
    }
    StringC next;
    // When the generator has no next id for the series, the current point id stays in both the
    // line and the model.
    if (model->MyIdGenerator_GetNext(static_cast<unsigned short>(m_poIdListCtrl->GetListValue().GetSelected()), next)) {
        m_poPointIdCtrl->GetValue().Enter(next);
        model->SetPointId(next);
    }
}

StringC DravelDialogC::GetPointId() const { return m_poPointIdCtrl->GetValue().GetText(); }
StringC DravelDialogC::GetComment() const { return m_poCommentCtrl->GetValue().GetText(); }

// ---------------------------------------------------------------------------------------------------------------------

SetHzControllerC::SetHzControllerC(GUI::AppBaseC* /*application*/, SetsModelC* model)
    : m_oMeasWatch(*this), m_oWatchConnection(this, methodToParam(&SetHzControllerC::OnWatchChanged)) {
    Init(model);
}

// The connection calls a method of this controller, so it is released before the members go.
SetHzControllerC::~SetHzControllerC() { m_oWatchConnection.Detach(); }

// Both bases, the dialog controller and MeasurementC, are given the same model. The target page is
// not made here but in OnMeasurementDone. The watch is connected last, when a page is already
// active for UpdateMeasKeys to ask about.
void SetHzControllerC::Init(SetsModelC* model) {
    Verify(GUI::ControllerC::SetModel(model), "ModelHandlerC::SetModel(pSetModel)");
    MeasurementC::SetModel(model);
    m_poSetHzPage = AddDialog(OrientationPage, std::make_unique<SetHzDialogC>(model, this));
    SetActiveDialog(OrientationPage);
    Verify(AddGuardController(GuardId::SetUp, CreateMeasStartController(RMZ::MSF_Null)),
           "AddGuardController( 0 , CreateMeasStartController(RMZ::MSF_Null) )");
    m_oWatchConnection.Attach(m_oMeasWatch.GetSubject());
}

SetsModelC* SetHzControllerC::GetSetsModel() const {
    return ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0");
}

void SetHzControllerC::OnWatchChanged(int /*event*/, int /*source*/) {
    // Outside Idle the keys belong to the running measurement, and a change of the watch must not
    // relabel them.
    if (GetState() == RMZ::StateT::Idle) {
        UpdateMeasKeys(GetState());
    }
}

void SetHzControllerC::OnActivate() {
    Reset();
    UpdateMeasKeys(GetState());
    ReadBackSightOrientation();
    SetsModelC* model = GetSetsModel();
    if (model != nullptr) {
        // The round begins in face I. It counts as the first measurement as long as no set has
        // been measured, which is when GetMeasuredSetNb gives 0.
        model->SetDesignatedFace(FaceT::FaceI);
        model->SetFirstMeas(model->GetMeasuredSetNb() == 0);
        model->vecSets_Reset(false);
    }
    GUI::ControllerC::OnActivate();
}

void SetHzControllerC::OnClose(int exitCode) {
    Close(exitCode);
    GUI::ControllerC::OnClose(exitCode);
}

// Labels the keys for the state and the active page. The labels also steer the handlers: F1, for
// instance, stops, ends tracking or measures according to the text set here.
void SetHzControllerC::UpdateMeasKeys(RMZ::StateT state) {
    using GUI::Key;
    const bool radialPage = GetActiveDialogId() == RadialPage;
    const StringC finishKey = radialPage ? Text::KeyFinish : Text::KeyOrient;
    const SetsModelC* model = GetSetsModel();
    // The analysis key gets no label once bIdGenAnalyzed is set, so the job is offered for
    // analysis just until then.
    const std::optional<StringC> analyseKey =
        model != nullptr && model->bIdGenAnalyzed ? std::nullopt : std::optional<StringC>(Text::KeyList);
    // Quit has nowhere to lead from the orientation: Esc gives the station up, F4 finishes its first round.
    SetKeys(*this, {{Key::ShiftF6}});
    switch (state) {
    case RMZ::StateT::Idle:
        // The member is refreshed in the Idle state alone, and OnF3Pressed relies on it to know
        // whether tracking supplies the distance.
        m_bWatchActive = m_oMeasWatch.IsActive();
        if (m_bWatchActive) {
            SetKeys(*this,
                    {{Key::F1, StringC(HFX::HostText::KeyStopTracking)}, {Key::F2}, {Key::F3}, {Key::F4, finishKey}});
        } else {
            SetKeys(*this, {{Key::F1, Text::KeyMeasure},
                            {Key::F2, Text::KeyDistance},
                            {Key::F3, Text::KeyRecord},
                            {Key::F4, finishKey}});
        }
        if (radialPage) {
            SetKeys(*this, {{Key::F5, Text::KeySets}, {Key::ShiftF5, analyseKey}});
        }
        break;
    case RMZ::StateT::Measuring:
        SetKeys(*this, {{Key::F1, StringC(HFX::HostText::KeyStop)},
                        {Key::F2},
                        {Key::F3, StringC(HFX::HostText::KeyStore)},
                        {Key::F4},
                        {Key::F5},
                        {Key::ShiftF2}});
        if (radialPage) {
            SetKeys(*this, {{Key::ShiftF5, analyseKey}});
        }
        break;
    case RMZ::StateT::Turning:
        SetKeys(*this, {{Key::F1, StringC(HFX::HostText::KeyStop)},
                        {Key::F2, StringC(HFX::HostText::KeyPause)},
                        {Key::F3},
                        {Key::F5},
                        {Key::ShiftF2}});
        break;
    }
    GUI::StatusLineC::Instance().Refresh();
}

// Adds the shots for one pointing: one when the model asks for a single distance set, otherwise
// two. A count of 1 gives one Shot and a count of 2 gives two; without a model there are two.
void SetHzControllerC::AddDistanceSteps(RMZ::MeasProgramC& program) const {
    const SetsModelC* model = GetSetsModel();
    program.AddStep(Step::Shot);
    if (model == nullptr || model->GetnSDSets() != 1) {
        program.AddStep(Step::Shot);
    }
}

StringC SetHzControllerC::PageComment() const {
    // The target page does not exist before the first stored orientation measurement, so its
    // pointer may be used just when that page is the active one.
    return GetActiveDialogId() == RadialPage ? m_poDravelPage->GetComment() : m_poSetHzPage->GetComment();
}

void SetHzControllerC::OnF1Pressed() {
    // The stop labels are tested before anything is started, because the same key ends a running
    // measurement or tracking.
    if (KeyShows(*this, GUI::Key::F1, HFX::HostText::KeyStop)) {
        Abort();
        return;
    }
    if (KeyShows(*this, GUI::Key::F1, HFX::HostText::KeyStopTracking)) {
        m_oMeasWatch.OnKey();
        return;
    }
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    model->strComment = PageComment();
    RMZ::MeasProgramC program;
    if (GetActiveDialogId() == RadialPage) {
        AddDistanceSteps(program);
    } else {
        const bool distance = m_poSetHzPage->MeasuresDistance();
        // The observer's choice goes into both flags before the program starts. Without distance
        // the program consists of the Record step alone.
        model->SetMeasSDFlag(distance);
        model->SetBackSightSDFlag(distance);
        if (distance) {
            AddDistanceSteps(program);
        }
    }
    program.AddStep(Step::Record);
    RunInPlace(program);
}

void SetHzControllerC::OnF2Pressed() {
    if (!KeyShows(*this, GUI::Key::F2, Text::KeyDistance)) {
        return;
    }
    // The orientation page takes its distance through OnMeasEvent and leaves m_nDistState as it
    // is.
    if (GetActiveDialogId() == OrientationPage) {
        OnMeasEvent();
        return;
    }
    // The distance is taken without a Record step. The state goes from Started to Measured in
    // OnMeasurementDone, and F3 then accepts the distance for recording.
    RMZ::MeasProgramC program;
    AddDistanceSteps(program);
    RunInPlace(program);
    m_nDistState = DistStateT::Started;
}

void SetHzControllerC::OnF3Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    RMZ::MeasProgramC program;
    const bool twoShots = model->GetnSDSets() == 2;
    if (GetActiveDialogId() == RadialPage) {
        // Recording needs a distance: either tracking is running or F2 has completed one since the
        // last target was stored.
        if (!m_bWatchActive && m_nDistState != DistStateT::Measured) {
            Tell(Text::MeasureDistanceFirst);
            return;
        }
        model->strComment = m_poDravelPage->GetComment();
        if (m_bWatchActive && twoShots) {
            TakeFirstDistance();
        }
    } else if (!m_bWatchActive) {
        // Without tracking there is no distance to record on the orientation page, so F3 does the
        // same as F1 and measures afresh.
        OnF1Pressed();
        return;
    } else {
        const bool distance = m_poSetHzPage->MeasuresDistance();
        model->SetMeasSDFlag(distance);
        model->SetBackSightSDFlag(distance);
        model->strComment = m_poSetHzPage->GetComment();
        if (!KeyShows(*this, GUI::Key::F3, HFX::HostText::KeyStore)) {
            return;
        }
        if (twoShots) {
            TakeFirstDistance();
        }
    }
    program.AddStep(Step::Record);
    RunInPlace(program);
}

void SetHzControllerC::OnF4Pressed() {
    if (GetActiveDialogId() == OrientationPage) {
        // A refused orientation would leave the sets on an unknown zero: the observer must know.
        if (!SetStationAndOrientation()) {
            Tell(Text::OrientationFailed);
        }
        return;
    }
    // The question comes first, so nothing is written if the observer declines. If the settings
    // cannot be stored, the controller stays open.
    if (ConfirmEnd() && StoreSettings()) {
        CloseController(Exit::Forward);
    }
}

void SetHzControllerC::OnF5Pressed() {
    // Goes to the sets without the question that F4 asks, but here too the settings must be stored
    // before the controller closes.
    if (GetActiveDialogId() == RadialPage && StoreSettings()) {
        CloseController(Exit::Branch);
    }
}

void SetHzControllerC::OnSHF5Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || GetActiveDialogId() != RadialPage || Ask(Text::AnalyzeJob) != GUI::Answer::Yes) {
        return;
    }
    model->MyIdGenerator_AnalyzeJob();
    // The series come from the generator that has just analysed the job, and the label of the
    // analysis key depends on bIdGenAnalyzed, so both list and keys are renewed.
    m_poDravelPage->FillIdList();
    UpdateMeasKeys(GetState());
}

void SetHzControllerC::TakeFirstDistance() { KeepFirstShot(); }

// Stores the current pointing and then prepares the page for the next one. It returns false
// without storing when there is no model, the point id is empty, or a target lacks its own
// distance.
bool SetHzControllerC::SaveMeasurement() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || IsPointIdEmpty()) {
        return false;
    }
    const bool radial = GetActiveDialogId() == RadialPage;
    // Every target of the round is measured with its distance: F1 takes it with the angles, F3 records the one that
    // F2 or tracking took, which must be this pointing's.
    if (radial && !HasOwnDistance(FetchReading())) {
        return false;
    }
    if (radial) {
        model->GetConfigModel()->strProposedStationID = m_poDravelPage->GetPointId();
    }
    // The instrument is stopped and waited for before the base class stores the reading, and again
    // before the outcome is reported.
    HFX::WaitUntilIdle(StopMeasurement());
    // Taken before the base class stores, so the report names the id that was current when storing
    // began.
    const StringC pointId = model->GetPointId();
    if (!MeasurementC::SaveMeasurement()) {
        return false;
    }
    HFX::WaitUntilIdle(StopMeasurement());
    ReportStored(pointId);
    if (radial) {
        const StringC stored = model->GetConfigModel()->strProposedStationID;
        // The id joins the series and the list of targets after storing has succeeded, so a failed
        // attempt leaves both untouched. The page's list is then refilled because the generator
        // has a new entry.
        model->MyIdGenerator_Add(stored);
        model->FsIdList_Add(stored);
        m_poDravelPage->FillIdList();
    }
    // The distance is used up: the next target needs a new one before F3 records it, unless
    // tracking is running.
    m_nDistState = DistStateT::None;
    return true;
}

void SetHzControllerC::OnMeasurementDone(bool error) {
    if (error) {
        return;
    }
    // The null test makes this happen once: the target page is created after the first success on
    // the orientation page. The keys follow the page change because their labels depend on the
    // active page.
    if (GetActiveDialogId() == OrientationPage && m_poDravelPage == nullptr) {
        m_poDravelPage = AddDialog(RadialPage, std::make_unique<DravelDialogC>(GetSetsModel(), this));
        SetActiveDialog(RadialPage);
        UpdateMeasKeys(GetState());
    }
    if (m_nDistState == DistStateT::Started) {
        m_nDistState = DistStateT::Measured;
    }
}

bool SetHzControllerC::StoreSettings() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return false;
    }
    // The names of the back sight and the foresight are taken from the instrument's current
    // orientation, while the counts and the start time come from the model. The end time is the
    // moment of storing.
    MSR::OrientationDataC orientation;
    MSR::FacadeC::Instance().GetOrientation(orientation);
    return WriteSettings(model->GetDbApplicationRef(), [&](DbMRVApplSettingAccessorC& settings) {
        settings.SetForsightPtNum(model->nForsightNo);
        settings.SetBackSightName(orientation.GetBackSightName());
        settings.SetForSightName(orientation.GetForeSightName());
        settings.SetShotsNumber(static_cast<short>(model->GetnSDSets()));
        settings.SetStartTime(model->GetStartTime());
        settings.SetEndTime(GUI::GetCurrentDateTime());
    });
}

void SetHzControllerC::OnDialogEvent(int pageId, int event) {
    // Any event of the orientation page gives the station up and goes back. On the target page
    // just leaving matters; it discards the application and still goes forward.
    if (pageId == OrientationPage) {
        CloseController(Exit::Backward);
    } else if (event == GUI::PageEvent::Left) {
        // The observer chose to leave the round unfinished: the station no longer counts.
        if (SetsModelC* model = GetSetsModel()) {
            model->DeleteApplication();
        }
        CloseController(Exit::Forward);
    }
}

// ---------------------------------------------------------------------------------------------------------------------

void SetHzControllerC::ReadBackSightOrientation() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    InJob(OnDbError::Tell, [&](ODM::DbDatabaseC& database) {
        const ODM::DbApplicationIteratorC setups = ODM::DbApplicationFinderC(database).Find(
            ODM::DbApplTypeFilterC(HostSetupTypes), ODM::DbApplicationSortCriterionC::NewestFirst);
        if (!setups.IsValid()) {
            return;
        }
        const ODM::DbApplicationRefC setup = setups.GetRef();
        if (!Verify(!setup.IsNull(), "false")) {
            return;
        }
        const ODM::DbMeasurementSetC* measurements = setup->GetMeasurementSet();
        if (!Verify(measurements != nullptr, "poMeasSet != 0")) {
            return;
        }
        // Both conditions are needed: the point was measured in a set-up, and it belongs to this
        // very one.
        ODM::DbTechnicalPointFilterListC filters;
        filters.Add(ODM::DbTechPointCoordinateClassFilterC{SDI::CoordinateClassT::MeasuredInSetup});
        filters.Add(ODM::DbTechPointApplicationFilterC{setup});
        const ODM::DbTechnicalPointRefC point =
            ODM::DbTechnicalPointC::Query(database, filters, SetupPointOrder).GetRef();
        // A set-up without such a point is accepted quietly, whereas the other gaps after the
        // set-up is found go through Verify.
        if (point.IsNull()) {
            return;
        }
        const ODM::DbQVRMeasurementIteratorC found =
            ODM::DbQVRMeasurementC::Query(*measurements, ODM::DbQVRMeasPointFilterC{point}, BackSightOrder,
                                          BackSightQueryFlags[0], BackSightQueryFlags[1]);
        if (!Verify(found.IsValid(), "false")) {
            return;
        }
        const ODM::DbQVRMeasurementRefC backSight = found.GetRef();
        if (!Verify(!backSight.IsNull(), "false")) {
            return;
        }
        const SDI::QVRMeasDataC& reading = backSight->GetMeasData();
        // The reading may come from either face, and the zenith angle tells which, so both angles
        // go into the conversion to face I.
        const double direction = FaceIDirection(reading.GetHz(), reading.GetV());
        model->SetOrientAngle(direction);
        model->SetCurrentOrientAngle(direction);
    });
}

// Fills the set-up and the model's orientation from the page. SetStationAndOrientation may run it
// twice in a row; the second run replaces the station point and leaves the angles as the first one
// set them.
void SetHzControllerC::ConfigureSetup(RMZ::StationSetupC& setup, const ODM::DbTechnicalPointRefC& stationPoint) {
    SetsModelC* model = GetSetsModel();
    const double orientation = m_poSetHzPage->GetOrientation();
    // The starting angle is fixed before the first set is measured; later calls change just the
    // current one.
    if (model->GetMeasuredSetNb() == 0) {
        model->SetOrientAngle(orientation);
        model->SetCurrentOrientAngle(orientation);
    }
    model->vecSets_Reset(false);
    setup.SetMode(RMZ::StationSetupC::ModeT::KnownAzimuth);
    setup.SetBackSightPointId(m_poSetHzPage->GetPointId());
    // The page's direction is the back sight's face-I direction: in face II the circle is to read it half a circle
    // round.
    setup.SetOrientation(CircleReadingIn(RMZ::GetCurrentFace(), orientation));
    // The zenith angle to turn to is kept in the face that the set's half begins in.
    const double v = model->GetCurrentOrientVAngle();
    const bool faceII = model->GetMeasuredSetNb() == 1;
    if (faceII ? v <= GEO::Pi : v >= GEO::Pi) {
        model->SetCurrentOrientVAngle(GEO::FullCircle - v);
    }
    model->SetCurrentOrientAngle(orientation);
    setup.SetApplicationRef(stationPoint);
    model->SetStationPoint(stationPoint);
    setup.SetInstrumentHeight(static_cast<float>(model->GetConfigModel()->dHi));
}

// Records the station in the job, applies the orientation to the instrument and waits until the
// circle shows it. True means that the reading was seen to agree; a refusal, a failed job access
// or a timeout gives false, which OnF4Pressed tells the observer.
bool SetHzControllerC::SetStationAndOrientation() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || !IsReady()) {
        return false;
    }
    RMZ::StationSetupC setup;
    MSR::StationDataC station;
    station.Read();
    const SDI::CoordinatesC coordinates = station.GetCoordinates();
    const StringC stationId = model->GetConfigModel()->strStationID;

    InJob(OnDbError::Tell, [&](ODM::DbDatabaseC& database) {
        // An existing point with the station's id is used again; a new one is added just when the
        // job has none. The technical point is new in either case.
        ODM::DbPointRefC point = HFX::FindPointById(database, stationId);
        if (point.IsNull()) {
            point = database.AddPoint();
            point->SetId(stationId);
        }
        const ODM::DbTechnicalPointRefC technical = database.AddTechnicalPoint();
        technical->SetPoint(point);
        technical->SetApplication(model->GetDbApplicationRef_Setup());
        technical->SetCoordinates(coordinates);
        technical->SetCoordinateClass(SDI::CoordinateClassT::Station);
        technical->SetTime(GUI::GetCurrentDateTime());
        ConfigureSetup(setup, technical);
    });
    // The station point is looked up again by its id and the last match configures the set-up
    // anew. The result of this second access decides whether the orientation goes ahead.
    const bool found = InJob(OnDbError::Tell, [&](ODM::DbDatabaseC& database) {
        ODM::DbTechnicalPointFilterListC filters;
        filters.Add(ODM::DbTechPointIdFilterC{stationId});
        ODM::DbTechnicalPointIteratorC points = ODM::DbTechnicalPointC::Query(database, filters);
        points.MoveTo(ODM::DbIteratorPositionT::Last);
        ConfigureSetup(setup, points.GetRef());
    });
    if (!found) {
        return false;
    }
    setup.SetMeasurement(model->GetMeasData());
    if (!setup.Apply()) {
        return false;
    }
    const double orientation = CircleReadingIn(RMZ::GetCurrentFace(), m_poSetHzPage->GetOrientation());
    const double start = CRD::GetTimeValue(GUI::GetCurrentDateTime());
    for (int poll = 0; poll < OrientationPolls; ++poll) {
        // The absolute value also ends the wait when the clock is set back by more than the limit.
        if (std::abs(CRD::GetTimeValue(GUI::GetCurrentDateTime()) - start) > OrientationWait) {
            return false;
        }
        double difference = std::abs(orientation - FetchReading().GetHz());
        // Directions on both sides of zero are close together. For 0.005 and 359.995 degrees the
        // plain difference is 359.99; taken from a full circle it is 0.01 degrees, which is within
        // the one minute allowed.
        if (difference > GEO::Pi) {
            difference = GEO::FullCircle - difference;
        }
        if (std::abs(difference) < OrientationShown) {
            return true;
        }
    }
    return false;
}

} // namespace MRV
