/*
 * Lets the observer choose which set to measure again and what to take in it, then orients the
 * circle on the back sight before that measurement begins. The page rebuilds its lines at each
 * activation, with the model's mode and set counts deciding what a set can include. F1 in the
 * controller stores the page, picks the starting face from what was stored and runs a measuring
 * program. Control returns in OnMeasurementDone, which orients the circle and closes with
 * Exit::Forward; after an error the controller stays open.
 */
#include "MRV_ReMeasSetting.h"

#include "MRV_Screens.h"
#include "MSR_Instrument.h"

namespace MRV {
namespace {

bool IsYes(const GUI::ComboLineCtrlC& list) { return list.GetListValue().GetSelected() == ReMeasSettingDialogC::Yes; }

/// A list that says yes can be changed; one that says no is left out of this set.
void ShowInclude(GUI::ComboLineCtrlC& list, bool include, bool editable = true) {
    list.GetListValue().SetSelected(include ? ReMeasSettingDialogC::Yes : ReMeasSettingDialogC::No);
    list.SetInactive(!(include && editable));
}

GUI::ComboLineCtrlC* AddInclude(GUI::StandardDialogC& page, Text caption, int id) {
    GUI::ComboLineCtrlC* list = AddChoice(page, caption, {Text::Yes, Text::No}, id);
    list->SetInactive(true);
    return list;
}

// The three quantities a set can hold: horizontal direction, vertical angle and distance.
struct IncludeT {
    bool hz, v, sd;
};

/// What a measurement mode measures at all.
IncludeT MeasuredBy(MeasureModeT mode) {
    switch (mode) {
    case MeasureModeT::HzVDistance:
        return {true, true, true};
    case MeasureModeT::HzV:
        return {true, true, false};
    case MeasureModeT::HzOnly:
        return {true, false, false};
    case MeasureModeT::VOnly:
        return {false, true, false};
    }
    // Reached only by a value outside the four modes, which then counts as measuring everything.
    return {true, true, true};
}

/// The counts of what the mode doesn't measure are 0, so that nothing later asks for it.
void ZeroUnmeasured(SetsModelC& model) {
    // The zeros go into the model itself, not into a copy. In mode HzV, counts of 3, 2 and 1 for
    // directions, vertical angles and distances become 3, 2 and 0.
    const IncludeT measured = MeasuredBy(model.GetMeasMode());
    if (!measured.hz) {
        model.SetnHzSets(0);
    }
    if (!measured.v) {
        model.SetnVSets(0);
    }
    if (!measured.sd) {
        model.SetnSDSets(0);
    }
}

} // namespace

// Each set starts one back sight angle further round the circle. With an orientation of 0.1 and a
// back sight angle of 0.5, set 2 gives 0.1 + 2 * 0.5 = 1.1 before the conversion to the face. Set
// 0 leaves the choice to the model's chosen set, so Set3 gives 1.1 as well. This relies on Set1 to
// Set3 being consecutive enum values.
double BackSightDirection(const SetsModelC& model, int set, FaceT face) {
    double hz = model.GetOrientAngle();
    if (set > 0) {
        hz += set * model.GetBackSightAngle();
    } else if (const ReMeasSetT chosen = model.GetRemeasSet(); chosen != ReMeasSetT::AllSets) {
        hz += (static_cast<int>(chosen) - static_cast<int>(ReMeasSetT::Set1)) * model.GetBackSightAngle();
    }
    return CircleReadingIn(face, hz);
}

// The connection only knows its handler here. It is attached in BuildPage, because the list it
// listens to doesn't exist before the first activation.
ReMeasSettingDialogC::ReMeasSettingDialogC(SetsModelC* model)
    : m_SetListConnection(this, methodToParam(&ReMeasSettingDialogC::OnControlChanged)) {
    SetModel(model);
    SetTitle(Text::MeasureSetsTitle);
}

SetsModelC* ReMeasSettingDialogC::GetSetsModel() const {
    return ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0");
}

void ReMeasSettingDialogC::OnDialogActivated() {
    StandardDialogC::OnDialogActivated();
    BuildPage();
}

void ReMeasSettingDialogC::OnDialogClosed(int reason) {
    // Detached before the base class closes the page, so that no change of the list reaches
    // OnControlChanged during the closing.
    m_SetListConnection.Detach();
    StandardDialogC::OnDialogClosed(reason);
}

void ReMeasSettingDialogC::OnDialogUpdate() { GetSetsModel(); }

void ReMeasSettingDialogC::BuildPage() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr) {
        return;
    }
    // The connection hangs on the change subject of the old set list, which the next line removes,
    // so it must be let go first.
    m_SetListConnection.Detach();
    RemoveAllCtrls();
    using S = ReMeasSetT;
    m_SetList = AddLine(*this, GUI::LineKindT::List, Text::SetChoice, 1);
    GUI::ListValueC& sets = m_SetList->GetListValue();
    sets.AddItem(Text::AllSets, static_cast<int>(S::AllSets));
    const int hzSets = model->GetnHzSets();
    if (model->GetMeasClass() == MeasureClassT::HalfSet) {
        sets.AddItem(Text::HalfSet, static_cast<int>(S::Set1));
    } else {
        // A set is offered only when directions are measured that often: 2 sets offer the first
        // and second, 3 offer all three, and any other count only the first.
        sets.AddItem(Text::RemeasSet1, static_cast<int>(S::Set1));
        if (hzSets == 2 || hzSets == 3) {
            sets.AddItem(Text::RemeasSet2, static_cast<int>(S::Set2));
        }
        if (hzSets == 3) {
            sets.AddItem(Text::RemeasSet3, static_cast<int>(S::Set3));
        }
    }
    sets.SetSelected(static_cast<int>(S::AllSets));
    // Attached only after the selection above. Otherwise that selection could run OnControlChanged
    // before the include lists further down are built.
    m_SetListConnection.Attach(m_SetList->GetChangeSubject());

    // Without a motor the observer turns the instrument: only the manual method is left.
    m_ModeList = AddLine(*this, GUI::LineKindT::List, Text::Method, 2);
    GUI::ListValueC& modes = m_ModeList->GetListValue();
    if (model->GetConfigModel()->InstrumentFlag) {
        modes.AddItem(Text::TypeAutomatic, static_cast<int>(MeasureTypeT::Automatic));
        modes.AddItem(Text::TypeGuided, static_cast<int>(MeasureTypeT::Guided));
    }
    modes.AddItem(Text::TypeManual, static_cast<int>(MeasureTypeT::Manual));
    modes.SetSelected(static_cast<int>(model->GetMeasType()));

    m_HzIncludeList = AddInclude(*this, Text::IncludeHz, 3);
    m_VIncludeList = AddInclude(*this, Text::IncludeV, 4);
    m_SDIncludeList = AddInclude(*this, Text::IncludeDistance, 5);
    if (model->GetMeasClass() == MeasureClassT::HalfSet) {
        const IncludeT measured = MeasuredBy(model->GetMeasMode());
        ShowInclude(*m_HzIncludeList, measured.hz, false);
        ShowInclude(*m_VIncludeList, measured.v, false);
        ShowInclude(*m_SDIncludeList, measured.sd, false);
        return;
    }
    // The counts are cleared before they are read, so a quantity that the mode leaves out shows No
    // below even if a count was configured for it.
    ZeroUnmeasured(*model);
    // The lists start locked because the page opens with all sets chosen. OnControlChanged unlocks
    // them when the observer picks a single set.
    ShowInclude(*m_HzIncludeList, model->GetnHzSets() != 0, false);
    ShowInclude(*m_VIncludeList, model->GetnVSets() != 0, false);
    ShowInclude(*m_SDIncludeList, model->GetnSDSets() != 0, false);
}

void ReMeasSettingDialogC::ShowByMode(SetsModelC& model, bool editable) {
    const IncludeT measured = MeasuredBy(model.GetMeasMode());
    ShowInclude(*m_HzIncludeList, measured.hz, editable);
    ShowInclude(*m_VIncludeList, measured.v, editable);
    ShowInclude(*m_SDIncludeList, measured.sd, editable);
}

void ReMeasSettingDialogC::OnControlChanged(int event, int /*parameter*/) {
    SetsModelC* model = GetSetsModel();
    if (event != GUI::LineEvent::Chosen || m_SetList == nullptr || model == nullptr) {
        return;
    }
    // The key less one is 0 for all sets and otherwise the number of the set, as the cases below
    // and OnDialogAccepted expect.
    const int chosen = m_SetList->GetListValue().GetSelected() - 1;
    if (model->GetMeasClass() == MeasureClassT::HalfSet) {
        // ShowByMode locks a list that says No, so the distance list has to be set again after it:
        // HzOnly leaves that list at No but open, while HzV and VOnly lock it.
        ShowByMode(*model, true);
        // A half set of directions alone may still take its distances again.
        m_SDIncludeList->SetInactive(model->GetMeasMode() == MeasureModeT::HzV ||
                                     model->GetMeasMode() == MeasureModeT::VOnly);
        return;
    }
    ZeroUnmeasured(*model);
    ShowByMode(*model, true);
    const int hzSets = model->GetnHzSets();
    const int vSets = model->GetnVSets();
    const int sdSets = model->GetnSDSets();
    switch (chosen) {
    case 0:
        // All sets are measured as configured: nothing to choose.
        m_HzIncludeList->SetInactive(true);
        m_VIncludeList->SetInactive(true);
        m_SDIncludeList->SetInactive(true);
        break;
    case 1:
        ShowInclude(*m_HzIncludeList, hzSets != 0);
        ShowInclude(*m_VIncludeList, vSets != 0);
        ShowInclude(*m_SDIncludeList, sdSets != 0);
        break;
    // Distances belong to the first set alone, as in OnDialogAccepted, so the later sets show No
    // for them. Vertical angles follow their count: with 2 configured, set 2 can include them and
    // set 3 can't.
    case 2:
        ShowInclude(*m_HzIncludeList, hzSets != 0);
        ShowInclude(*m_VIncludeList, vSets == 2 || vSets == 3);
        ShowInclude(*m_SDIncludeList, false);
        break;
    case 3:
        ShowInclude(*m_HzIncludeList, hzSets != 0);
        ShowInclude(*m_VIncludeList, vSets == 3);
        ShowInclude(*m_SDIncludeList, false);
        break;
    default:
        break;
    }
}

void ReMeasSettingDialogC::OnDialogAccepted() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || m_SetList == nullptr) {
        return;
    }
    model->SetRemeasSet(static_cast<ReMeasSetT>(m_SetList->GetListValue().GetSelected()));
    model->SetRemeasMode(model->GetConfigModel()->InstrumentFlag
                             ? static_cast<MeasureTypeT>(m_ModeList->GetListValue().GetSelected())
                             : MeasureTypeT::Manual);
    const unsigned short count = model->vecSets_size();
    model->vecSets_Reset(false);
    if (model->GetMeasClass() == MeasureClassT::HalfSet) {
        const IncludeT measured = MeasuredBy(model->GetMeasMode());
        model->vecSets_SetHzInclude(measured.hz);
        model->vecSets_SetVInclude(measured.v);
        model->vecSets_SetSDInclude(measured.sd);
        return;
    }
    const int chosen = m_SetList->GetListValue().GetSelected() - 1;
    if (chosen == 0) {
        const int vSets = model->GetnVSets();
        for (unsigned short set = 0; set < count; ++set) {
            // The include setters take no index and write to the set at the current position, so
            // the position must be set before them.
            model->vecSets_SetPosition(set);
            model->vecSets_SetHzInclude(model->GetnHzSets() != 0);
            // With three sets, two of them with vertical angles, positions 0 and 1 include the
            // vertical angle and position 2 doesn't. The distance is included at position 0 only.
            model->vecSets_SetVInclude(set < vSets);
            model->vecSets_SetSDInclude(set == 0 && model->GetnSDSets() != 0);
        }
    } else if (chosen >= 1 && chosen <= count) {
        // The choice counts from 1 and the position from 0, so the third set is written at
        // position 2. A choice beyond the number of sets writes no includes.
        model->vecSets_SetPosition(static_cast<unsigned short>(chosen - 1));
        model->vecSets_SetHzInclude(IsYes(*m_HzIncludeList));
        model->vecSets_SetVInclude(IsYes(*m_VIncludeList));
        model->vecSets_SetSDInclude(IsYes(*m_SDIncludeList));
    }
    model->vecSets_Reset(false);
}

// ---------------------------------------------------------------------------------------------------------------------

ReMeasSettingControllerC::ReMeasSettingControllerC(GUI::AppBaseC* /*application*/, SetsModelC* model) { Init(model); }

void ReMeasSettingControllerC::Init(SetsModelC* model) {
    m_SettingsPage = AddDialog(1, std::make_unique<ReMeasSettingDialogC>(model));
    // The controller and the measuring base each have a SetModel of their own, so the model is
    // handed to both by qualified name.
    GUI::ControllerC::SetModel(model);
    SetActiveDialog(1);
    MeasurementC::SetModel(model);
    Verify(AddGuardController(GuardId::SetUp, CreateMeasStartController(RMZ::MSF_Null)),
           "AddGuardController( 0 , CreateMeasStartController(RMZ::MSF_Null) )");
    using GUI::Key;
    SetKeys(*this, {{Key::F1, Text::KeyOk},
                    {Key::F2},
                    {Key::ShiftF2},
                    {Key::F3},
                    {Key::F4},
                    {Key::F5},
                    {Key::ShiftF6, Text::KeyEnd}});
}

SetsModelC* ReMeasSettingControllerC::GetSetsModel() const {
    return ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0");
}

void ReMeasSettingControllerC::OnActivate() {
    Reset();
    GUI::ControllerC::OnActivate();
}

void ReMeasSettingControllerC::OnClose(int exitCode) {
    // The measuring side closes first, while the controller it belongs to is still open.
    Close(exitCode);
    GUI::ControllerC::OnClose(exitCode);
}

void ReMeasSettingControllerC::OnSHF6Pressed() { CloseController(Exit::Quit); }

// Starts the work that OnMeasurementDone finishes. The checks come before the first change to the
// model, so a refused key press leaves the flags, the chosen set and the includes as they were.
void ReMeasSettingControllerC::OnF1Pressed() {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || !IsReady()) {
        return;
    }
    // A set closes on the back sight it opened with: with nothing between, it would never close.
    if (model->vecPoints_size() < 2) {
        Tell(Text::TooFewTargets);
        return;
    }
    if (model->vecSets_size() == 0) {
        Tell(Text::NoSets);
        return;
    }
    Tell(Text::SightBackSight, GUI::MessageTypeT::Question);
    model->SetRemeasureFlag(true);
    model->SetDistMeas(DistMeasureT::Sets);
    // The page stays open during the measurement, so its values are stored by a direct call. This
    // must come before the chosen set is read from the model on the next line.
    m_SettingsPage->OnDialogAccepted();
    const ReMeasSetT chosen = model->GetRemeasSet();
    if (model->GetExitMeasFlag() && chosen != ReMeasSetT::AllSets) {
        // A single set after a stop is a re-measurement of its own.
        model->SetExitMeasFlag(false);
        model->SetRemeasNum(static_cast<short>(model->GetRemeasNum() + 1));
    }
    if (model->GetRemeasDataDelFlag()) {
        model->SetRemeasDataDelFlag(false);
    }
    // A single second set starts in face II, the first and third in face I.
    bool faceII = chosen == ReMeasSetT::Set2;
    const short resumed = model->GetCurrentSetsNum();
    // The exit flag can still be set here only when all sets are chosen, since the block above
    // clears it for a single set. Resuming then alternates the face by the set number: 1 and 3
    // start in face II, 2 in face I. With 0 the run starts in face I.
    if (chosen == ReMeasSetT::AllSets && model->GetExitMeasFlag() && resumed != 0) {
        faceII = resumed % 2 == 1;
    }
    model->SetDesignatedFace(faceII ? FaceT::FaceII : FaceT::FaceI);
    RunProgram(RMZ::MeasProgramC{faceII ? Step::FaceII : Step::FaceI}, model->GetCurrentOrientAngle(),
               model->GetCurrentOrientVAngle());
}

void ReMeasSettingControllerC::OnMeasurementDone(bool error) {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || error) {
        return;
    }
    const MSR::MeasDataC reading = FetchReading();
    SetOrientation(BackSightDirection(*model, 0, FaceT::FaceI), reading);
    CloseController(Exit::Forward);
}

bool ReMeasSettingControllerC::SetOrientation(double hz, const MSR::MeasDataC& reading) {
    SetsModelC* model = GetSetsModel();
    if (model == nullptr || !IsReady()) {
        return false;
    }
    // OrientOnTarget works on the target at which the list stands, so the list is reset before the
    // call.
    model->vecPoints_Reset(false);
    // When the orientation is refused, the two angles below keep their earlier values, which still
    // fit the circle as it was.
    if (!OrientOnTarget(hz, reading)) {
        return false;
    }
    // The walk turns back to the back sight by these two, so they must name it on the circle as it now reads.
    model->SetCurrentOrientAngle(CircleReadingIn(FaceOfZenith(reading.GetV()), hz));
    model->SetCurrentOrientVAngle(reading.GetV());
    return true;
}

} // namespace MRV
