#pragma once

#include "GUI_Controller.h"
#include "MRV_Model.h"
#include "OBS_Observer.h"

#include <array>
#include <memory>

// The pages of a new station's set-up: the steps to run, the station itself, and the class wizard with its user
// classes. Values go into the configuration only when a page is stored.

namespace MRV {

/// The job that is current; empty when there is none, or after a database error, which the observer is told of.
StringC GetCurrentJobName();

/// Page 1 of the begin panel: which set-up steps run, and whether the station is set up from control points. Its F4
/// leads to the stored data.
class StepSelectionDialogC : public GUI::StandardDialogC, public GUI::ModelHandlerC {
public:
    explicit StepSelectionDialogC(SetsModelC* model);

    void OnDialogActivated() override;

    /// In the order of the configuration's flags: last settings, class, tolerances, atmosphere, station, coordinates.
    bool GetCheckState(int line) const;

    static constexpr int LineCount = 6;

private:
    std::array<GUI::CheckBoxCtrlC*, LineCount> m_lines{};
};

/// Stores the six check boxes into the configuration's step flags. False, after telling the observer, when
/// coordinate mode is chosen and the job has fewer than two control points.
bool StoreStepSelection(const StepSelectionDialogC& page);

/// Page 3 of the begin panel: job, operator, station, instrument height, comment, centring and distance sets.
class StationPageDialogC : public OBS::CommandC, public GUI::StandardDialogC, public GUI::ModelHandlerC {
public:
    explicit StationPageDialogC(SetsModelC* model);

    void OnDialogCreated() override;
    void OnDialogActivated() override;
    void OnDialogClosed(int reason) override;
    /// Stores the page into the configuration; the begin panel checks the station afterwards.
    void OnDialogAccepted() override;

    /// The instrument's own height measurement, in metres: the instrument height becomes it plus the offset.
    void SetMeasuredHeight(double height);
    /// Shows the configuration's count of distance sets (of shots, in class 9): the class step stores the observer's
    /// choice after this page was filled, and that choice is the one the station is observed with.
    void ShowDistanceSets();

    virtual void OnOffsetChanged(int event, int source);

private:
    /// Keys of the centring choice, as stored: anything but Centred is an eccentric station.
    enum : int { Centred = 1, Eccentric = 2 };

    ConfigModelC* GetConfigModel() const;

    GUI::CtrlConnectionC m_offsetConnection;
    GUI::ComboLineCtrlC* m_job = nullptr;
    GUI::ComboLineCtrlC* m_operator = nullptr;
    GUI::ComboLineCtrlC* m_station = nullptr;
    GUI::ComboLineCtrlC* m_measuredHeight = nullptr;
    GUI::ComboLineCtrlC* m_heightOffset = nullptr;
    GUI::ComboLineCtrlC* m_height = nullptr;
    GUI::ComboLineCtrlC* m_comment = nullptr;
    GUI::ComboLineCtrlC* m_offset = nullptr;
    GUI::ComboLineCtrlC* m_distanceSets = nullptr;
};

/// The five tolerances of a class, in their order on the page.
enum class ToleranceT { DoubleAngle, Difference, Vertical, HalfSetDistance, SetDistance };
inline constexpr int ToleranceCount = 5;
inline constexpr int ClassCount = 9;

/// Marks a class that has no such tolerance.
inline constexpr double NoTolerance = -99999.0;

/// The class, what is measured, the type and the set counts (class view), or the tolerances of the class
/// (tolerance view). Each class fixes some of them; the page offers the others.
class ClassPageDialogC : public GUI::StandardDialogC, public OBS::CommandC, public GUI::ModelHandlerC {
public:
    enum class ViewT { Class = 1, Tolerances = 2 };

    explicit ClassPageDialogC(SetsModelC* model);

    /// Takes the built-in tolerances and the configuration's current settings.
    virtual void LoadValues();
    void BuildPage();
    ViewT GetPageView() const { return m_view; }
    void SetPageView(ViewT view) { m_view = view; }
    /// Stores the page into the configuration, with the class's rule for the set counts.
    void OnDialogAccepted() override;

    virtual void OnClassChanged(int event, int source);
    virtual void OnModeChanged(int event, int source);
    virtual void OnTypeChanged(int event, int source);
    virtual void OnSDSetsChanged(int event, int source);
    virtual void OnVSetsChanged(int event, int source);
    // The tolerance lines, 1 to 5, each by its own handler.
    virtual void OnKansokuTolChanged(int event, int source);
    virtual void OnVKakusaTolChanged(int event, int source);
    virtual void OnBaikakuTolChanged(int event, int source);
    virtual void OnSDHalfSetTolChanged(int event, int source);
    virtual void OnSDSetTolChanged(int event, int source);

protected:
    ConfigModelC* GetConfigModel() const;
    /// The tolerance of a class, radians or metres; NoTolerance where the class has none.
    double& ToleranceOf(MeasureClassT measureClass, ToleranceT tolerance);

    MeasureClassT m_class = MeasureClassT::Class1;
    MeasureModeT m_mode = MeasureModeT::HzVDistance;
    MeasureTypeT m_type = MeasureTypeT::Automatic;
    int m_hzSets = 2;
    int m_vSets = 1;
    int m_sdSets = 2;

private:
    /// The table takes the line's value, radians or metres, once it has been entered.
    void OnToleranceChanged(ToleranceT tolerance, int event);
    void BuildClassView();
    void BuildToleranceView();
    void BuildCountLines();
    void HideByMode();

    ViewT m_view = ViewT::Class;
    std::array<std::array<double, ClassCount>, ToleranceCount> m_tolerances{};
    GUI::ComboLineCtrlC* m_classLine = nullptr;
    GUI::ComboLineCtrlC* m_modeLine = nullptr;
    GUI::ComboLineCtrlC* m_typeLine = nullptr;
    GUI::ComboLineCtrlC* m_hzSetsLine = nullptr;
    GUI::ComboLineCtrlC* m_vSetsLine = nullptr;
    GUI::ComboLineCtrlC* m_sdSetsLine = nullptr;
    std::array<GUI::ComboLineCtrlC*, ToleranceCount> m_toleranceLines{};
    std::unique_ptr<GUI::CtrlConnectionC> m_classConnection;
    std::unique_ptr<GUI::CtrlConnectionC> m_modeConnection;
    std::unique_ptr<GUI::CtrlConnectionC> m_typeConnection;
    std::unique_ptr<GUI::CtrlConnectionC> m_sdSetsConnection;
    std::unique_ptr<GUI::CtrlConnectionC> m_vSetsConnection;
    std::array<std::unique_ptr<GUI::CtrlConnectionC>, ToleranceCount> m_toleranceConnections;
};

/// The user classes that are present, by name.
class ListDialogC : public GUI::StandardDialogC, public GUI::ModelHandlerC {
public:
    explicit ListDialogC(SetsModelC* model);

    void OnDialogActivated() override;

    /// Makes the user class whose line has the focus the current one.
    bool FindFocusedEntry();
    /// Copies the focused user class into the configuration's current settings.
    bool ApplyFocusedEntry();
    /// Takes the first free entry as the current one, with the defaults of a new class. False when all are used.
    bool AddEntry();
    void DeleteFocusedEntry();
    /// Closes one gap in the table and shows the entries that are present.
    void RebuildList();

private:
    ConfigModelC* m_configuration;
    std::array<GUI::ComboLineCtrlC*, ConfigModelC::UserClassCount> m_lines{};
};

/// Name and comment of the current user class.
class SetNameDialogC : public GUI::StandardDialogC, public GUI::ModelHandlerC {
public:
    explicit SetNameDialogC(SetsModelC* model);

    void OnDialogActivated() override;
    /// False, storing nothing, while the name is empty.
    bool StoreName();

private:
    ConfigModelC* m_configuration;
    GUI::ComboLineCtrlC* m_name = nullptr;
    GUI::ComboLineCtrlC* m_comment = nullptr;
};

/// The definition of the current user class, on the class page's lines.
class NewClassDialogC : public ClassPageDialogC {
public:
    explicit NewClassDialogC(SetsModelC* model);

    void OnDialogCreated() override;
    void LoadValues() override;
    void OnDialogAccepted() override;

private:
    ConfigModelC* m_configuration;
    unsigned short m_entry;
};

/// The class wizard, as the begin panel's class step (class view first) or tolerance step (tolerances first), with
/// the user classes behind F3 of the class view.
class ClassControllerC : public GUI::ControllerC {
public:
    enum class ModeT { Class = 1, Tolerances = 2 };

    ClassControllerC(SetsModelC* model, ModeT mode);

    void OnDialogEvent(int pageId, int event) override;
    void OnF1Pressed() override;
    void OnF3Pressed() override;
    void OnF4Pressed() override;
    void OnF5Pressed() override;
    /// Quit: after asking, leaves the shown page as Esc does, storing nothing.
    void OnSHF6Pressed() override;

    void ShowPage(int page);

private:
    enum : int { ClassPage = 1, ListPage = 2, NamePage = 3, DefinitionPage = 4 };

    SetsModelC* m_model;
};

} // namespace MRV
