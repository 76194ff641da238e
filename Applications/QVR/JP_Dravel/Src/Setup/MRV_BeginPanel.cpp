/*
 * Leads the operator through the chosen setup steps, from the step selection to a new station in
 * the job. F1 accepts a page and NextStep moves to the next step whose flag is set in the
 * configuration; a page that is left, or a sub-controller closed backwards, goes through
 * PreviousStep. Past the last step, SetUpNewStation builds the set list and writes the station's
 * records in one transaction. The pages and sub-controllers work on one sets model and the
 * configuration reached through it, so the order of the steps matters: the records are written
 * from what the configuration holds at the end.
 */
#include "MRV_BeginPanel.h"

#include "GEO_Dates.h"
#include "HFX_Jobs.h"
#include "MRV_JobRecords.h"
#include "MRV_RunRecords.h"
#include "MRV_Screens.h"
#include "MRV_SetConfigGui.h"
#include "MSR_Instrument.h"

#include <algorithm>
#include <boost/pointer_cast.hpp>
#include <cmath>

namespace MRV {
namespace {

/// Arc-seconds in a radian.
constexpr double SecondsPerRadian = 206264.80624709636;
constexpr double MillimetresPerMetre = 1000.0;
/// A whole number of seconds or millimetres, kept in radians or metres, comes back a hair below itself (27" as
/// 26.9999999999996"): this much is added before the fraction is cut off.
constexpr double RepresentationGuard = 1.0e-6;

/// A tolerance in whole units, its fraction cut off, so that the page never shows a looser tolerance than the one
/// set; "--" for one that the class doesn't have (stored as a negative) or that no archive of ours could hold.
StringC WholeUnits(double value) {
    constexpr double Largest = 1.0e9;
    // Written as a negated range so that a NaN, which fails both comparisons, also ends in dashes.
    // The upper bound keeps the cast to an integer below within range.
    if (!(value >= 0.0 && value < Largest)) {
        return L"--";
    }
    return StringC::Format(L"%d", static_cast<long long>(std::trunc(value + RepresentationGuard)));
}

/// The atmosphere step's one page.
constexpr int AtmospherePage = 1;

/// The standard air of the distance meter.
constexpr double StandardTemperature = 12.0;
constexpr double StandardPressure = 1013.25;

constexpr wchar_t DegreeSign = 176;

/// A name from a table of tokens by a value counted from 1; "--" for a value outside it.
template <std::size_t N>
StringC NameOf(const std::array<Text, N>& names, int value) {
    // The value 1 picks names[0] and the value N the last name. Zero, negative and larger values
    // never reach the table.
    return value >= 1 && value <= static_cast<int>(N) ? StringC(names[value - 1]) : StringC(L"--");
}

// The position in each of these tables is the mapping: NameOf takes entry value - 1. An entry
// inserted or moved here without the same change to its enumeration shifts the names shown.
constexpr std::array WeatherNames = {Text::WeatherFine, Text::WeatherCloudy, Text::WeatherRain, Text::WeatherSnow};
constexpr std::array WindNames = {Text::WindCalm, Text::WindLight, Text::WindModerate, Text::WindFresh,
                                  Text::WindStrong};
constexpr std::array ClassNames = {Text::Class1,  Text::Class2,    Text::Class3,     Text::Class4,      Text::OneSet,
                                   Text::TwoSets, Text::ThreeSets, Text::ClassRLSet, Text::ClassHalfSet};
constexpr std::array ModeNames = {Text::ModeHzVDistance, Text::ModeHzV, Text::ModeHzOnly, Text::Vertical};
constexpr std::array TypeNames = {Text::TypeAutomatic, Text::TypeGuided, Text::TypeManual};

} // namespace

// ---------------------------------------------------------------------------------------------------------------------

PPMControllerC::PPMControllerC(SetsModelC* model) : m_model(model) {
    // The air read from the instrument goes into the model before the page is made on that same
    // model. The controller is handed the page, and m_page is kept only to reach its fields later.
    SetModel(model);
    MSR::AtmosphereC air;
    air.Read();
    m_model->SetPressure(air.GetPressure());
    m_model->SetTemperature(air.GetTemperature());
    m_page = AddDialog(AtmospherePage, std::make_unique<PpmChangeDialogC>(model));
    using GUI::Key;
    // Only F1 and F5 get a label; the other keys listed are given none. Shift-F6 isn't in the
    // list, and OnSHF6Pressed answers it.
    SetKeys(*this, {{Key::F1, Text::KeyOk},
                    {Key::F2},
                    {Key::F3},
                    {Key::F4},
                    {Key::F5, Text::KeyStandardAir},
                    {Key::F6},
                    {Key::ShiftF2},
                    {Key::ShiftF3},
                    {Key::ShiftF4},
                    {Key::ShiftF5}});
}

void PPMControllerC::OnActivate() {
    // The panel keeps this controller after it closes and activates it again, so the flag is
    // cleared on each activation. Otherwise standard air chosen on an earlier visit would still be
    // passed to ApplyAtmosphere.
    m_standardAir = false;
    SetActiveDialog(AtmospherePage);
}

void PPMControllerC::OnF5Pressed() {
    // Only the two fields and the flag change here; ApplyAtmosphere is called when F1 accepts the
    // page.
    m_page->GetTemperatureValue().SetValue(StandardTemperature);
    m_page->GetPressureValue().SetValue(StandardPressure);
    m_standardAir = true;
}

void PPMControllerC::OnSHF6Pressed() {
    // An answer other than Yes keeps the page open with its entries.
    if (Ask(Text::LeaveUnstored) == GUI::Answer::Yes) {
        CloseController(GUI::HostExit::Left);
    }
}

void PPMControllerC::OnF1Pressed() {
    m_page->ApplyAtmosphere(m_standardAir);
    CloseController(Exit::Forward);
}

// ---------------------------------------------------------------------------------------------------------------------

ViewLastSettingDlgC::ViewLastSettingDlgC(SetsModelC* model) : m_configuration(model->GetConfigModel()) {
    SetModel(model);
    SetTitle(Text::LastSettingsTitle);
    BuildContent();
}

// Fills up to width - 1 characters: a text of 4 with width 6 gets 6 - 4 - 1 = 1 blank. A text that
// is already that long comes back whole, never cut.
StringC ViewLastSettingDlgC::PadRight(const StringC& text, int width) {
    const int blanks = width - text.GetLength() - 1;
    return blanks > 0 ? text + StringC(std::wstring(blanks, L' ')) : text;
}

void ViewLastSettingDlgC::BuildContent() {
    // Cleared first so that a further call replaces the lines instead of adding a second set below
    // them.
    RemoveAllCtrls();
    const ConfigModelC& c = *m_configuration;
    const int measClass = static_cast<int>(c.MeasClass);
    const int mode = static_cast<int>(c.MeasMode);
    const bool halfSet = c.MeasClass == MeasureClassT::HalfSet;
    // For these classes the summary shows dashes for the double-angle and difference tolerances,
    // whatever the configuration holds.
    const bool noAngleChecks = c.MeasClass == MeasureClassT::OneSet || c.MeasClass == MeasureClassT::RLSet || halfSet;

    // Angles are held in radians: 0.0001 gives 20.6 arc-seconds and is shown as 20.
    const auto seconds = [](double tolerance) { return WholeUnits(tolerance * SecondsPerRadian); };
    // Lengths are held in metres: 0.0015 gives 1.5 mm and is shown as 1.
    const auto millimetres = [](double tolerance) { return WholeUnits(tolerance * MillimetresPerMetre); };
    const auto count = [](int sets) { return StringC::Format(L"%d%s", sets, Text::SetsSuffix); };
    const StringC dashes = L" --";

    // The mode is tested before the class, so a vertical-only measurement shows dashes even in the
    // half-set class.
    const StringC hzSets = c.MeasMode == MeasureModeT::VOnly ? dashes
                           : halfSet                         ? StringC(Text::HalfSet)
                                                             : count(c.nHzSets);
    const StringC vSets = c.MeasMode == MeasureModeT::HzOnly ? dashes
                          : halfSet                          ? StringC(Text::HalfSet)
                                                             : count(c.nVSets);
    // Distances are named only in the mode that measures them. In the half-set class nSDSets
    // counts shots per target, in the others distance sets; a value other than 1 reads as two.
    StringC sdSets = dashes;
    if (c.MeasMode == MeasureModeT::HzVDistance) {
        sdSets = halfSet ? StringC(c.nSDSets == 1 ? Text::OneShotPerTarget : Text::TwoShotsPerTarget)
                         : StringC(c.nSDSets == 1 ? Text::OneDistanceSet : Text::TwoDistanceSets);
    }
    const StringC typeName = NameOf(TypeNames, static_cast<int>(c.MeasType));

    // The padding widths change with the text so that the second column lines up. A type name of 2
    // characters gets 8 - 2 - 1 = 5 blanks and one of 3 gets 7 - 3 - 1 = 3; both come to 9 columns
    // where each character of the name takes two. A change to a name's length needs its width
    // checked again.
    const std::array<StringC, 11> lines = {
        StringC::Format(L"%s   : %s", Text::SummaryJob, c.strJobName),
        StringC::Format(L"%s   : %s", Text::SummaryOperator, c.strOperator),
        StringC::Format(L"%s : %s", Text::SummaryComment, c.strStationComment),
        StringC::Format(L"%s     : %s%s : %s", Text::SummaryWeather,
                        PadRight(NameOf(WeatherNames, static_cast<int>(c.Weather)), 6), Text::Temperature,
                        StringC::Format(L"%.1f%cC", c.Temperature, DegreeSign)),
        StringC::Format(L"%s     : %s%s : %shPa", Text::SummaryWind,
                        PadRight(NameOf(WindNames, static_cast<int>(c.Wind)), 6), Text::SummaryPressure,
                        StringC::Format(L"%.1f", c.Pressure)),
        StringC::Format(L"%s : %s", Text::SummaryClass, NameOf(ClassNames, measClass)),
        StringC::Format(L"%s : %s%s: %s\"", Text::SummaryMode,
                        PadRight(NameOf(ModeNames, mode), c.MeasMode == MeasureModeT::VOnly ? 8 : 10),
                        Text::DoubleAngle, noAngleChecks ? StringC(L"--") : seconds(c.dBaikakuTol)),
        StringC::Format(L"%s : %s%s: %s\"", Text::SummaryType, PadRight(typeName, typeName.GetLength() == 2 ? 8 : 7),
                        Text::Difference, noAngleChecks ? StringC(L"--") : seconds(c.dKansokuTol)),
        StringC::Format(L"%s : %s%s: %s\"", Text::SummaryHzSets,
                        PadRight(hzSets, c.MeasMode == MeasureModeT::VOnly ? 10
                                         : halfSet                         ? 7
                                                                           : 8),
                        Text::Vertical, halfSet ? StringC(L"--") : seconds(c.dVKakusaTol)),
        StringC::Format(L"%s : %s%s:%smm", Text::SummaryVSets,
                        PadRight(vSets, c.MeasMode == MeasureModeT::HzOnly ? 9
                                        : halfSet                          ? 6
                                                                           : 7),
                        Text::SummaryFaceMeans, millimetres(c.dSDSetTol)),
        StringC::Format(L"%s  : %s%s:%smm", Text::SummaryDistanceSets,
                        PadRight(sdSets, c.MeasMode != MeasureModeT::HzVDistance ? 9
                                         : halfSet                               ? 8
                                                                                 : 6),
                        Text::SummaryTwoShots, millimetres(c.dSDHalfSetTol)),
    };
    for (const StringC& line : lines) {
        AddText(*this, line);
    }
}

// ---------------------------------------------------------------------------------------------------------------------

int AutoHeightErrorToken(const ATH::AutoHeightMsgT& message) {
    using HFX::HostText;
    namespace E = ATH::AutoHeightError;
    // Built at the first call and kept for the later ones. A code that isn't a key here is left to
    // GetCustomErrorToken.
    static const std::map<short, int> table = {
        {E::TooLow, static_cast<int>(HostText::AutoHeightTooLow)},
        {E::TooHigh, static_cast<int>(HostText::AutoHeightTooHigh)},
        {E::NotLevel, static_cast<int>(HostText::AutoHeightNotLevel)},
        {E::NoSignal, static_cast<int>(HostText::AutoHeightNoSignal)},
        {E::TooBright, static_cast<int>(HostText::AutoHeightTooBright)},
        {E::Unsteady, static_cast<int>(HostText::AutoHeightUnsteady)},
        {E::General, static_cast<int>(HostText::AutoHeightFailed)},
    };
    return message.GetCustomErrorToken(table);
}

MRVBeginPanelControllerC::MRVBeginPanelControllerC(GUI::AppBaseC* /*parent*/, SetsModelC* model)
    : m_autoHeightConnection(this, methodToParamSp(&MRVBeginPanelControllerC::OnAutoHeightMessage)), m_model(model),
      m_configuration(model->GetConfigModel()) {
    // Both bases take the model through a SetModel of their own, so each call names its base.
    GUI::ControllerC::SetModel(model);
    MeasurementC::SetModel(model);
    m_configuration->strSavedStationID = m_configuration->strStationID;
    // The step page is the fallback of PreviousStep, ShowStep and OnActivate, and OnF1Pressed
    // casts it without a check, so it has to exist from the start. The station page made here is
    // replaced when NextStep reaches the station.
    AddDialog(StepPage, std::make_unique<StepSelectionDialogC>(model));
    AddDialog(StationPage, std::make_unique<StationPageDialogC>(model));
    SetPageKeys(StationPage);
}

// Detached before the members are destroyed, so that no measurement message reaches a controller
// that is half gone.
MRVBeginPanelControllerC::~MRVBeginPanelControllerC() { m_autoHeightConnection.Detach(); }

void MRVBeginPanelControllerC::SetPageKeys(int page) {
    using GUI::Key;
    SetKeys(*this, {{Key::F1, Text::KeyOk}, {Key::F2}, {Key::F3}});
    const bool autoHeight = MSR::FacadeC::Instance().HasFeature(MSR::FeatureT::AutoHeight);
    if (page == StationPage && autoHeight) {
        SetKeys(*this, {{Key::F4, StringC(HFX::HostText::KeyAutoHeight)}});
        // Made at the first need and kept, so that showing the page again neither makes a second
        // measurement object nor attaches twice.
        if (m_autoHeight == nullptr) {
            m_autoHeight = std::make_unique<RMZ::MeasureAutoHeightC>();
            if (OBS::SubjectC* subject = m_autoHeight->GetMessageSubject()) {
                m_autoHeightConnection.Attach(subject);
            }
        }
    } else {
        // Taking the label off also changes what the key does: OnF4Pressed looks at what F4 shows.
        SetKeys(*this, {{Key::F4}});
    }
    if (page == StationPage) {
        SetKeys(*this, {{Key::F5, StringC(HFX::HostText::KeyAtmosphere)}, {Key::F6}});
    } else {
        SetKeys(*this, {{Key::F5}, {Key::F6}});
    }
    SetKeys(*this, {{Key::ShiftF1}, {Key::ShiftF2}, {Key::ShiftF3}, {Key::ShiftF4}, {Key::ShiftF5}, {Key::ShiftF6}});
}

void MRVBeginPanelControllerC::ShowPage(int page) {
    // Remembered so that OnActivate can return to this page. The keys are set with every change of
    // page because their meaning depends on it.
    m_resumePage = page;
    SetActiveDialog(page);
    SetPageKeys(page);
}

bool MRVBeginPanelControllerC::IsStepChosen(int step) const {
    // A step without a flag counts as not chosen.
    switch (step) {
    case LastSettings:
        return m_configuration->StepLastSettings;
    case Classes:
        return m_configuration->StepClass;
    case Tolerances:
        return m_configuration->StepTolerance;
    case Atmosphere:
        return m_configuration->StepAtmosphere;
    case Station:
        return m_configuration->StepStation;
    default:
        return false;
    }
}

bool MRVBeginPanelControllerC::HasScreen(int step) const {
    // The last settings and the station are pages of this panel, the other steps are controllers
    // of their own, so the lookup differs by step.
    switch (step) {
    case LastSettings:
        return GetDialog(LastSettingsPage) != nullptr;
    case Classes:
        return GetController(ClassStep) != nullptr;
    case Tolerances:
        return GetController(ToleranceStep) != nullptr;
    case Atmosphere:
        return GetController(AtmosphereStep) != nullptr;
    case Station:
        return GetDialog(StationPage) != nullptr;
    default:
        return false;
    }
}

void MRVBeginPanelControllerC::ShowStep(int step) {
    // Shows a screen that already exists, unlike NextStep, which makes the class, tolerance and
    // station screens anew. PreviousStep asks HasScreen before it calls this.
    switch (step) {
    case LastSettings:
        ShowPage(LastSettingsPage);
        break;
    case Classes:
        SetActiveController(ClassStep);
        break;
    case Tolerances:
        SetActiveController(ToleranceStep);
        break;
    case Atmosphere:
        // Reached here as a step, so a backward exit must go on to the step before and not to the
        // station page.
        m_atmosphereByKey = false;
        SetActiveController(AtmosphereStep);
        break;
    case Station:
        ShowPage(StationPage);
        break;
    default:
        ShowPage(StepPage);
        break;
    }
}

void MRVBeginPanelControllerC::OpenAtmosphere(bool byKey) {
    // Made once and then reused, so the instrument's air is read into the model by the constructor
    // at the first opening only.
    if (GetController(AtmosphereStep) == nullptr) {
        AddController(AtmosphereStep, std::make_unique<PPMControllerC>(m_model));
    }
    // Tells OnActiveControllerClosed where a backward exit leads: to the station page when opened
    // by the key, to the previous step otherwise.
    m_atmosphereByKey = byKey;
    SetActiveController(AtmosphereStep);
}

void MRVBeginPanelControllerC::NextStep(int from) {
    // The search relies on step numbers that follow each other without gaps, with NewStation after
    // the last one. Steps not chosen are skipped; when none is left, the loop stops at NewStation
    // without asking for a flag and the default case sets up the station.
    int step = from == FromStart ? LastSettings : from + 1;
    while (step < NewStation && !IsStepChosen(step)) {
        ++step;
    }
    switch (step) {
    case LastSettings:
        if (GetDialog(LastSettingsPage) == nullptr) {
            AddDialog(LastSettingsPage, std::make_unique<ViewLastSettingDlgC>(m_model));
        }
        ShowPage(LastSettingsPage);
        break;
    case Classes:
    case Tolerances: {
        const int id = step == Classes ? ClassStep : ToleranceStep;
        // The old controller is deleted first to free its id. One class serves both steps, in
        // class mode or in tolerance mode, under two ids so that both can exist side by side.
        DeleteController(id);
        AddController(id, std::make_unique<ClassControllerC>(m_model, step == Classes
                                                                          ? ClassControllerC::ModeT::Class
                                                                          : ClassControllerC::ModeT::Tolerances));
        SetActiveController(id);
        break;
    }
    case Atmosphere:
        OpenAtmosphere(false);
        break;
    case Station:
        // A fresh page replaces the one made by the constructor or by an earlier pass, so nothing
        // typed there lingers in its controls.
        DeleteDialog(StationPage);
        AddDialog(StationPage, std::make_unique<StationPageDialogC>(m_model));
        ShowPage(StationPage);
        break;
    default:
        SetUpNewStation();
        break;
    }
}

void MRVBeginPanelControllerC::PreviousStep(int from) {
    // Goes down from the step before the given one. From the first step the loop doesn't run at
    // all and the step selection is shown.
    for (int step = from - 1; step >= LastSettings; --step) {
        // A step whose screen was never made (its flag came from the archive) is passed over.
        if (IsStepChosen(step) && HasScreen(step)) {
            ShowStep(step);
            return;
        }
    }
    ShowPage(StepPage);
}

void MRVBeginPanelControllerC::OnActivate() {
    // The first match wins: the page shown last, then the station page, then the chosen steps from
    // the latest to the earliest, and the step selection if none of them has a screen.
    if (m_resumePage != NoDialog && GetDialog(m_resumePage) != nullptr) {
        ShowPage(m_resumePage);
    } else if (GetDialog(StationPage) != nullptr) {
        ShowPage(StationPage);
    } else if (m_configuration->StepAtmosphere && GetController(AtmosphereStep) != nullptr) {
        SetActiveController(AtmosphereStep);
    } else if (m_configuration->StepTolerance && GetController(ToleranceStep) != nullptr) {
        SetActiveController(ToleranceStep);
    } else if (m_configuration->StepClass && GetController(ClassStep) != nullptr) {
        SetActiveController(ClassStep);
    } else if (m_configuration->StepLastSettings && GetDialog(LastSettingsPage) != nullptr) {
        ShowPage(LastSettingsPage);
    } else {
        ShowPage(StepPage);
    }
}

void MRVBeginPanelControllerC::OnActiveControllerClosed(int id, int exitCode) {
    const bool back = exitCode == Exit::Backward;
    switch (id) {
    case AtmosphereStep:
        // Only a backward exit from the atmosphere as a step goes back. A forward exit, or one
        // from a screen opened with F5, ends at the station page.
        if (back && !m_atmosphereByKey) {
            PreviousStep(Atmosphere);
        } else {
            ShowPage(StationPage);
        }
        break;
    case ClassStep:
        // An accepted class can change the number of distance sets, so the station page is brought
        // up to date before it is shown. Without that page the cast gives null and the update is
        // skipped.
        if (exitCode == Exit::Forward) {
            if (auto* page = dynamic_cast<StationPageDialogC*>(GetDialog(StationPage))) {
                page->ShowDistanceSets();
            }
        }
        back ? PreviousStep(Classes) : ShowPage(StationPage);
        break;
    case ToleranceStep:
        back ? PreviousStep(Tolerances) : ShowPage(StationPage);
        break;
    default:
        break;
    }
}

void MRVBeginPanelControllerC::OnDialogEvent(int pageId, int event) {
    if (event != GUI::PageEvent::Left) {
        return;
    }
    if (pageId == LastSettingsPage) {
        PreviousStep(LastSettings);
    } else if (pageId == StationPage) {
        PreviousStep(Station);
        // The measurement object isn't needed away from the station page; SetPageKeys makes it
        // again when that page is next shown.
        DropAutoHeight();
    }
}

void MRVBeginPanelControllerC::OnF1Pressed() {
    switch (GetActiveDialogId()) {
    case StepPage:
        // A new pass starts from reset model data. The station's ID and height are saved before
        // the steps can change them.
        m_model->ResetModelData();
        m_model->SetCreateNewAppFlag(true);
        m_configuration->strSavedStationID = m_configuration->strStationID;
        m_configuration->dSavedHi = m_configuration->dHi;
        // A selection that isn't stored keeps the step page open. The cast relies on the
        // constructor having put a StepSelectionDialogC under this id.
        if (StoreStepSelection(*static_cast<StepSelectionDialogC*>(GetDialog(StepPage)))) {
            NextStep(FromStart);
        }
        break;
    case LastSettingsPage:
        NextStep(LastSettings);
        break;
    case StationPage:
        // Has to come before NextStep, because SetUpNewStation reads the station's ID and height
        // from the configuration.
        GetDialog(StationPage)->OnDialogAccepted();
        NextStep(Station);
        DropAutoHeight();
        break;
    default:
        break;
    }
}

void MRVBeginPanelControllerC::OnF3Pressed() { CloseController(Exit::Side); }

void MRVBeginPanelControllerC::OnF4Pressed() {
    // One key with two meanings, told apart by its current label: the height measurement where it
    // is offered, otherwise an exit by the branch code.
    if (KeyShows(*this, GUI::Key::F4, HFX::HostText::KeyAutoHeight)) {
        StartAutoHeight();
    } else {
        CloseController(Exit::Branch);
    }
}

void MRVBeginPanelControllerC::OnF5Pressed() { OpenAtmosphere(true); }

void MRVBeginPanelControllerC::StartAutoHeight() {
    if (!MSR::FacadeC::Instance().HasFeature(MSR::FeatureT::AutoHeight)) {
        return;
    }
    // OnF1Pressed drops the object even when the station couldn't be set up and the page stays
    // open, so it may have to be made again here.
    if (m_autoHeight == nullptr) {
        m_autoHeight = std::make_unique<RMZ::MeasureAutoHeightC>();
        if (OBS::SubjectC* subject = m_autoHeight->GetMessageSubject()) {
            m_autoHeightConnection.Attach(subject);
        }
    }
    if (m_autoHeight->StartAutoheightMeasurement() != 0) {
        AssertionFailed("0 == m_pAutoheight->StartAutoheightMeasurement()");
    }
}

void MRVBeginPanelControllerC::DropAutoHeight() {
    // The connection goes first, while the subject it is attached to still exists.
    m_autoHeightConnection.Detach();
    m_autoHeight.reset();
}

void MRVBeginPanelControllerC::OnAutoHeightMessage(int /*a*/, int /*b*/, const OBS::MessageT& message) {
    // Messages of another type are ignored.
    const auto result = boost::dynamic_pointer_cast<ATH::AutoHeightMsgT>(message);
    if (!result) {
        return;
    }
    double height = 0.0;
    // Zero means that a height was read. It goes to the station page if there is one; other
    // results are shown as an error text.
    if (MSR::ReadAutoHeight(message, height) == 0) {
        if (auto* page = dynamic_cast<StationPageDialogC*>(GetDialog(StationPage))) {
            page->SetMeasuredHeight(height);
        }
        return;
    }
    HFX::MessageC(AutoHeightErrorToken(*result)).Show();
}

// ---------------------------------------------------------------------------------------------------------------------

void MRVBeginPanelControllerC::BuildSetList() {
    // Emptied first, since F1 can come here again after a refused or failed setup and the sets
    // would otherwise pile up.
    m_model->vecSets_Clear();
    const int vSets = m_configuration->nVSets;
    for (int set = 0; set < m_configuration->nHzSets; ++set) {
        m_model->vecSets_Add();
        m_model->vecSets_Reset(true);
        const bool vertical = set >= vSets - 1;
        switch (m_configuration->MeasMode) {
        case MeasureModeT::HzVDistance:
            m_model->vecSets_SetHzInclude(true);
            m_model->vecSets_SetVInclude(vertical);
            // Distances belong to the first set alone. A second distance set adds no entry here;
            // it shows only in the two-shots flag set after the loop.
            m_model->vecSets_SetSDInclude(set == 0);
            break;
        case MeasureModeT::HzV:
            m_model->vecSets_SetHzInclude(true);
            m_model->vecSets_SetVInclude(vertical);
            m_model->vecSets_SetSDInclude(false);
            break;
        case MeasureModeT::HzOnly:
            m_model->vecSets_SetHzInclude(true);
            m_model->vecSets_SetVInclude(false);
            m_model->vecSets_SetSDInclude(false);
            break;
        case MeasureModeT::VOnly:
            m_model->vecSets_SetHzInclude(false);
            m_model->vecSets_SetVInclude(vertical);
            m_model->vecSets_SetSDInclude(false);
            break;
        }
    }
    // Set from nSDSets in each class, not only in the half-set one.
    m_model->SetTwoshotsflagInHalfSet(m_configuration->nSDSets == 2);
}

bool MRVBeginPanelControllerC::WriteSettingsRecord() {
    const ODM::DbApplicationRefC application = GetDbApplicationRef();
    const ConfigModelC& c = *m_configuration;
    const double startTime = m_model->GetStartTime();
    // Key by key in one fixed order, which the record's trace shows.
    return WriteSettings(application, [&](DbMRVApplSettingAccessorC& settings) {
        settings.SetStationComent(c.strStationComment);
        settings.SetOperator(c.strOperator);
        settings.SetZKTVersion(c.ZKTVersion);
        settings.SetStationHeight(c.dHi);
        settings.SetStationID(c.strStationID);
        settings.SetSdHalfSetTol(c.dSDHalfSetTol);
        settings.SetBaikakuTol(c.dBaikakuTol);
        settings.SetJobName(c.strJobName);
        settings.SetHzSets(c.nHzSets);
        settings.SetVSets(c.nVSets);
        settings.SetSDSets(c.nSDSets);
        settings.SetKakusaTol(c.dKansokuTol);
        settings.SetMeasMode(c.MeasMode);
        settings.SetMeasType(c.MeasType);
        settings.SetMeasClass(c.MeasClass);
        settings.SetStationOffset(c.StationOffset);
        settings.SetVKakusaTol(c.dVKakusaTol);
        // The same number as SetSDSets stores, kept a second time under its own key as a short.
        settings.SetShotsNumber(static_cast<short>(c.nSDSets));
        settings.SetStartTime(startTime);
        settings.SetStationNumber(static_cast<short>(c.StationNumber));
        // Kept with the station too, so that a station taken up from the job checks its sets as this one does.
        settings.SetSdSetTol(c.dSDSetTol);
        // Date and time belong to the application record itself and not to its settings, but are
        // written in the same call.
        application->SetDate(GUI::GetCurrentDateTime());
        application->SetTime2(GUI::GetCurrentDateTime());
    });
}

bool MRVBeginPanelControllerC::FindStation(const StringC& stationId) {
    ODM::DbApplicationRefC found;
    InJob(OnDbError::TellAndAssert, [&](ODM::DbDatabaseC& database) {
        // Stops at the first match, so of several stations with the same ID the oldest is taken.
        ForEachStation(database, ODM::DbApplicationSortCriterionC::OldestFirst,
                       [&](const ODM::DbApplicationRefC& application, DbMRVApplSettingAccessorC& settings) {
                           if (settings.GetStationID() == stationId) {
                               found = application;
                               return Walk::Stop;
                           }
                           return Walk::On;
                       });
    });
    if (found.IsNull()) {
        return false;
    }
    // More than a lookup: a match also becomes the model's current application.
    m_model->SetDbApplicationRef(found);
    return true;
}

void MRVBeginPanelControllerC::LoadControlPoints() {
    // Called before the search, which reads CtrlPoints.
    m_model->Get_vecCtrl();
    const StringC& station = m_configuration->strStationID;
    // A station that isn't among the control points only brings a message; the setup goes on.
    if (std::ranges::none_of(m_model->CtrlPoints, [&](const CtrlPointInfo& point) { return point.Id == station; })) {
        Tell(Text::StationNotControlPoint);
    }
}

void MRVBeginPanelControllerC::SetUpNewStation() {
    m_configuration->strJobName = GetCurrentJobName();
    BuildSetList();
    // Without an ID nothing is written to the job, and the panel stays open. The job name and the
    // set list are already renewed by then.
    if (m_configuration->strStationID.IsEmpty()) {
        Tell(Text::StationIdMissing, GUI::MessageTypeT::Question);
        return;
    }
    // An instrument without the motor is pointed by hand; the station's records say so from the first station on.
    if (!m_configuration->InstrumentFlag) {
        m_model->SetMeasType(MeasureTypeT::Manual);
    }
    const int previousNumber = m_configuration->StationNumber;
    // A station that already exists is set up again only after a Yes and keeps the current station
    // number. A new ID gets the total plus one: with 4 stations in the job it becomes number 5.
    if (FindStation(m_configuration->strStationID)) {
        if (Ask(Text::StationExists) != GUI::Answer::Yes) {
            return;
        }
    } else {
        m_configuration->StationNumber = m_model->GetTotalStationNumber() + 1;
    }
    m_configuration->strNewStationID = m_configuration->strStationID;

    // The station's records are made all together or not at all, so that a failure leaves the previous station's
    // settings and references as they were.
    struct BeforeT {
        ODM::DbApplicationRefC application, setup, old;
        bool createAppDb;
        double startTime, timeStamp;
    };
    // Taken before the records are created, because the steps below replace these references,
    // flags and times in the model.
    const BeforeT before = {m_model->GetDbApplicationRef(),    m_model->GetDbApplicationRef_Setup(),
                            m_model->GetDbOldApplicationRef(), m_model->GetCreateAppDbFlag(),
                            m_model->GetStartTime(),           m_model->GetTimeStamp()};
    ODM::DbTransactionC transaction;
    transaction.Begin();
    // The setup application is tried only if the first record was made; the settings are written
    // only when both exist.
    bool created = CreateApplication() && CreateSetupApplication();
    if (created) {
        m_model->SetDbOldApplicationRef(m_model->GetDbApplicationRef());
        m_model->SetCreateAppDbFlag(false);
        created = WriteSettingsRecord();
    }
    if (created) {
        try {
            // The commit itself can fail. The error is shown and then handled like a failed
            // record, through the same restoring branch.
            transaction.End();
        } catch (const ODM::DbErrorC& error) {
            HFX::ShowMessage(GUI::MessageTypeT::Notice, GUI::MessageNumber::DbError, HFX::DbErrorTextC(error));
            AssertionFailed("false");
            created = false;
        }
    }
    // Failed records mustn't leave the model pointing at them, so the values kept above and the
    // previous station number are put back. The panel stays open for another try.
    if (!created) {
        m_model->SetDbApplicationRef(before.application);
        m_model->SetDbApplicationRef_Setup(before.setup);
        m_model->SetDbOldApplicationRef(before.old);
        m_model->SetCreateAppDbFlag(before.createAppDb);
        m_model->SetStartTime(before.startTime);
        m_model->SetTimeStamp(before.timeStamp);
        m_configuration->StationNumber = previousNumber;
        return;
    }

    // Held to the end of the function, so it covers the reading of the air below.
    const MSR::FacadeScopeC instrument;
    // These flags change only once the records are committed; a failed setup returns before them.
    m_model->SetFirst(false);
    m_model->SetCreateNewAppFlag(false);
    m_model->SetNewDravelFlag(true);
    m_model->SetFixDistanceRowFlag(false);
    // Targets are numbered from the back sight of each station anew.
    m_model->nForsightNo = 0;
    // Read again here so that the station starts with the instrument's present values in the
    // model, whether or not the atmosphere step was chosen.
    MSR::AtmosphereC air;
    air.Read();
    m_model->SetPressure(air.GetPressure());
    m_model->SetTemperature(air.GetTemperature());
    if (m_configuration->CoordMode) {
        LoadControlPoints();
    }
    // Reached only after a complete setup; each earlier return leaves the panel open.
    CloseController(Exit::Forward);
}

} // namespace MRV
