#pragma once

#include "GUI_Controller.h"
#include "MRV_Model.h"

namespace MRV {

/// The direction (radians) that a half-set run orients its circle to anew, aimed at the back sight: the one its back
/// sight was stored with, which a reader of the exported file reduces every later reading of the run to. The
/// half-set survey reads the line back itself; the page stores nothing, and the direction can't be changed on it.
class RLSetHzDialogC : public GUI::StandardDialogC, public GUI::ModelHandlerC {
public:
    explicit RLSetHzDialogC(SetsModelC* model);

    /// The face I direction of the run's stored back sight; OrientAngle while the run holds none.
    static double GetBackSightDirection(const SetsModelC& model);

    /// Shows the direction afresh.
    void OnDialogActivated() override;
    void OnDialogUpdate() override;
    void OnDialogAccepted() override;

    /// The direction shown: the back sight's in face I.
    double GetOrientation() const;

private:
    SetsModelC* GetSetsModel() const;

    GUI::ComboLineCtrlC* m_orientation = nullptr;
};

/// The two yes-or-no options of the survey screens' plots.
class MapSettingDialogC : public GUI::StandardDialogC, public GUI::ModelHandlerC {
public:
    /// The keys of the choices.
    enum : int { Yes = 1, No = 2 };

    explicit MapSettingDialogC(SetsModelC* model);

    /// Shows the configuration's options.
    void OnDialogActivated() override;
    void OnDialogUpdate() override;
    void OnDialogAccepted() override;

    bool GetFirstOption() const;
    bool GetSecondOption() const;

private:
    SetsModelC* GetSetsModel() const;

    GUI::ComboLineCtrlC* m_first = nullptr;
    GUI::ComboLineCtrlC* m_second = nullptr;
};

/// Sub-controller 1 of a survey. F1 stores the options and closes with Exit::Forward; F6 closes with Exit::End and
/// keeps them as they were.
class MapSettingControllerC : public GUI::ControllerC {
public:
    /// The id under which a survey adds it.
    static constexpr int Id = 1;

    MapSettingControllerC(GUI::ControllerC* parent, SetsModelC* model);

    void OnActivate() override;
    void OnF1Pressed() override;
    void OnF6Pressed() override;

private:
    SetsModelC* GetSetsModel() const;

    MapSettingDialogC* m_page = nullptr;
};

} // namespace MRV
