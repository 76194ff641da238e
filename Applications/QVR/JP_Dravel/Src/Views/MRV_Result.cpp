/*
 * Drives the last step of a station's observation. The controller registers one page, stamps the
 * end time on activation and turns function keys into exit codes, setting model flags before it
 * closes so that the next step finds them. The page clears itself on activation, adds its text
 * lines anew and fills them with what CheckSets and SetCheckLines make of the model's rows. Both
 * classes work on the same model and accept that it may be null, testing for it before use.
 */
#include "MRV_Result.h"

#include "GEO_Dates.h"
#include "HFX_Texts.h"
#include "MRV_JobRecords.h"
#include "MRV_ResultText.h"
#include "MRV_ViewText.h"

namespace MRV {
namespace {

constexpr int MainPage = 1;

} // namespace

// m_model is set before the body runs because SetLabels reads its flags. The page is registered
// even when the model is null, so the other methods test the pointer again.
ResultControllerC::ResultControllerC(SetsApplicationC* /*application*/, SetsModelC* model) : m_model(model) {
    Verify(model != nullptr, "0 != poSetsModel");
    m_page = AddDialog(MainPage, std::make_unique<ResultDialogC>(model, this));
    SetActiveDialog(MainPage);
    if (model != nullptr) {
        SetModel(model->GetConfigModel());
    }
    SetLabels();
}

// Drops the pointer without deleting, since the page registry owns the page.
ResultControllerC::~ResultControllerC() { m_page = nullptr; }

void ResultControllerC::SetLabels() {
    const bool remeasure = m_model.Get() != nullptr && m_model->GetRemeasInvalidFlag();
    const bool runs = m_model.Get() != nullptr && m_model->GetMeasClass() != MeasureClassT::HalfSet;
    // An empty optional leaves the key without a label; the key's handler does not repeat this
    // condition.
    const auto shownIf = [](bool shown, Text label) { return shown ? std::optional(StringC(label)) : std::nullopt; };
    SetKeys(*this, {{GUI::Key::F1, StringC(HFX::HostText::KeyStore)},
                    {GUI::Key::F2, StringC(Text::KeyResults)},
                    {GUI::Key::F3, shownIf(remeasure, Text::KeyMeasureSets)},
                    {GUI::Key::F4, std::nullopt},
                    {GUI::Key::F5, shownIf(runs, Text::KeyHalfSetRun)},
                    {GUI::Key::F6, shownIf(runs, Text::KeyRLSetRun)},
                    {GUI::Key::ShiftF2, std::nullopt}});
}

// Labels are set again here, not just in the constructor, because StartRun clears the re-measure
// flag that decides F3.
void ResultControllerC::OnActivate() {
    if (m_model.Get() != nullptr) {
        m_model->SetExitMeasFlag(false);
        WriteEndTime();
        SetLabels();
        // Ends a deletion request made by OnF3Pressed, which therefore lasts from that key until
        // this step is shown again.
        m_model->SetRemeasDataDelFlag(false);
    }
    GUI::ControllerC::OnActivate();
}

void ResultControllerC::WriteEndTime() {
    if (m_model.Get() == nullptr) {
        return;
    }
    m_model->SetEndTime(GUI::GetCurrentDateTime());
    // The record takes the time back from the model instead of reading the clock again, so both
    // hold the same moment.
    WriteSettings(m_model->GetDbApplicationRef(),
                  [this](DbMRVApplSettingAccessorC& settings) { settings.SetEndTime(m_model->GetEndTime()); });
}

void ResultControllerC::OnF1Pressed() {
    if (m_model.Get() != nullptr) {
        m_model->CoordProcess();
    }
    Tell(Text::StationDone);
    CloseController(Exit::Finished);
}

void ResultControllerC::OnF2Pressed() { CloseController(Exit::Side); }

void ResultControllerC::OnF3Pressed() {
    if (m_model.Get() != nullptr) {
        m_model->SetRemeasDataDelFlag(true);
    }
    CloseController(Exit::Forward);
}

void ResultControllerC::OnF5Pressed() { StartRun(DistMeasureT::HalfSetRun); }

void ResultControllerC::OnF6Pressed() { StartRun(DistMeasureT::RLSetRun); }

void ResultControllerC::StartRun(DistMeasureT run) {
    if (m_model.Get() == nullptr) {
        return;
    }
    // The coordinates of the sets as they stand, before the run is measured over them.
    m_model->CoordProcess();
    // Any answer but Yes leaves the controller open and the run kind unchanged, though the
    // coordinates have been processed by then.
    if (Ask(Text::StartRun) != GUI::Answer::Yes) {
        return;
    }
    // The current kind must be saved before the next line overwrites it; swapped, both fields
    // would hold the new run.
    m_model->SetDistMeas_(m_model->GetDistMeas());
    m_model->SetDistMeas(run);
    m_model->SetRemeasInvalidFlag(false);
    CloseController(Exit::Branch);
}

ResultDialogC::ResultDialogC(SetsModelC* model, GUI::ControllerC* controller) : m_Controller(controller) {
    AttachModel(*this, model);
    SetTitle(Text::SetChecksTitle);
}

void ResultDialogC::OnDialogActivated() {
    BuildDialog();
    GUI::StandardDialogC::OnDialogActivated();
}

void ResultDialogC::OnDialogUpdate() { Verify(dynamic_cast<SetsModelC*>(GetModel()) != nullptr, "false"); }

void ResultDialogC::OnDialogAccepted() { Verify(dynamic_cast<SetsModelC*>(GetModel()) != nullptr, "false"); }

// Returns true to let a key pass. The quit key gives false whichever answer is chosen, and on Yes
// the base class handles it before the controller closes.
bool ResultDialogC::OnDialogKey(int key) {
    if (key != GUI::QuitKey) {
        return true;
    }
    if (Ask(Text::DiscardUnfinished) == GUI::Answer::Yes) {
        GUI::StandardDialogC::OnDialogKey(key);
        if (m_Controller != nullptr) {
            m_Controller->CloseController(Exit::Backward);
        }
    }
    return false;
}

SetsModelC* ResultDialogC::GetSetsModel() const { return ModelOf<SetsModelC>(*this, "ModelHandlerC::GetModel() != 0"); }

void ResultDialogC::BuildDialog() {
    RemoveAllCtrls();
    // Addresses of the members, so that the loop below can assign each one; every pointer is
    // replaced, by a new control or by null, after the old controls are removed.
    GUI::TextCtrlC** lines[] = {&m_HeaderLine, &m_BaikakuLine,   &m_KansokuLine, &m_VConstLine,
                                &m_OneSetLine, &m_SDHalfSetLine, &m_SDSetLine};
    const bool shown = GetSetsModel() != nullptr;
    // The column titles stand from the start; the check lines get their texts from the evaluation.
    const StringC titles = SetCheckLines({}).front();
    for (GUI::TextCtrlC** line : lines) {
        *line = shown ? AddText(*this, line == lines[0] ? titles : StringC()) : nullptr;
        if (*line != nullptr) {
            (*line)->SetFont(GUI::FontT::Fixed);
        }
    }
    EvaluateTolerances();
}

void ResultDialogC::EvaluateTolerances() {
    // m_SDSetLine is the last pointer BuildDialog assigns; while it is null there is nothing to
    // fill.
    SetsModelC* model = m_SDSetLine != nullptr ? GetSetsModel() : nullptr;
    if (model == nullptr) {
        return;
    }
    model->vecSets_Reset(false);
    const std::vector<StringC> texts = SetCheckLines(CheckSets(SetCheckRunT::Of(*model), model->Rows));
    GUI::TextCtrlC* lines[] = {m_BaikakuLine, m_KansokuLine, m_VConstLine, m_OneSetLine, m_SDHalfSetLine, m_SDSetLine};
    // texts[0] holds the column titles, hence i + 1: texts[1], the double angle, goes to
    // m_BaikakuLine. The array must keep the order of SetCheckLines.
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        lines[i]->SetText(texts[i + 1]);
    }
}

} // namespace MRV
