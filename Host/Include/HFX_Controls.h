#pragma once

#include "GUI_Dialogs.h"
#include "GUI_Model.h"
#include "HFX_Jobs.h"

#include <memory>

namespace HFX {

enum class CtrlKindT {
    FileType = 30,            ///< text, display only: the kind of file; its model is a FileModelC
    Device = 32,              ///< a DeviceCtrlC
    JobChooser = 62,          ///< a JobComboBoxC
    PointId = 230,            ///< text: the survey model's point identifier
    HorizontalDistance = 410, ///< number, display only, of the latest reading
    TargetHeight = 421,       ///< number: the instrument's reflector height
    Aiming = 434,             ///< list: automatic aiming on or off
    SetupDistance = 435,      ///< as SlopeDistance, on the set-up pages
    SetupReflector = 436,     ///< as Reflector, on the set-up pages
    Reflector = 488,          ///< list: the instrument's reflector; choosing "Reflectorless" turns aiming off
    Hz = 489,                 ///< number, display only, of the latest reading
    V = 490,                  ///< the same
    SlopeDistance = 491,      ///< the same
};

/// A line with a caption of its own that stays bound to what it shows: setting its value, by the observer or the
/// plug-in, sets that thing, and a reading cannot be set or cleared. The lines about measuring refuse any model but an
/// RMZ::SurveyModelC.
class ModelLineCtrlC : public GUI::ComboLineCtrlC, public GUI::ModelHandlerC {
public:
    using ComboLineCtrlC::ComboLineCtrlC;
};

class CtrlFactoryC {
public:
    static CtrlFactoryC& Instance();

    std::unique_ptr<ModelLineCtrlC> CreateCtrl(CtrlKindT kind) const;
};

class FileModelC : public GUI::ModelC {};

/// The storage devices that are there, the current one chosen.
class DeviceCtrlC : public ModelLineCtrlC {
public:
    DeviceCtrlC();

    /// A device that isn't there changes nothing.
    void SetDevice(AppSystemInfoC::eDevicesT device);
    AppSystemInfoC::eDevicesT GetDevice() const;
};

/// The jobs of all devices, by name, with the current job selected. A job of another device than the current one has
/// the device's name behind its own, so take the name from GetCurrentEntry.
class JobComboBoxC : public ModelLineCtrlC {
public:
    JobComboBoxC();

    /// With an empty name when there is no job at all.
    JobEntryT GetCurrentEntry() const;

private:
    /// As listed when the line was made, by the keys of its items.
    std::vector<JobEntryT> m_jobs;
};

class DisplayMaskListC {
public:
    static constexpr int Count = 3;

    /// Empty for an index outside the list.
    static StringC GetMaskName(int index);
};

/// Chooses one of the display masks.
class DisplayMaskCtrlC : public GUI::ComboLineCtrlC {
public:
    DisplayMaskCtrlC();

    /// An unknown name changes nothing.
    void SelectMask(const StringC& name);
    StringC GetSelectedMask() const;
};

/// The current readings that a display mask lists. Its lines are bound to the survey model; an index outside the
/// list shows the first mask.
class DisplayMaskDialogC : public GUI::StandardDialogC {
public:
    DisplayMaskDialogC(int mask, GUI::ModelC* surveyModel);
};

/// Would report changes of the host's view settings; this host has none that change.
OBS::SubjectC* GetViewSubject();

} // namespace HFX
