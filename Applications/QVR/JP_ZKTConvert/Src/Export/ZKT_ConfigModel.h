#pragma once

#include "HFX_Config.h"
#include "HFX_Jobs.h"
#include "MRV_Types.h"
#include "OBS_Observer.h"
#include "ODM_Database.h"
#include "RMZ_SurveyModel.h"
#include "UTL_String.h"

#include <memory>
#include <string>

namespace ZKT {

/// What the F lines carry besides the observation. Version 1 offers PointCode and PrismConstant, version 2
/// PrismConstant and CodeOnly.
enum class SelectionT {
    PointCode = 1,     ///< the point code in field 3
    PrismConstant = 2, ///< version 1: the prism constant in place of the code; version 2: the code, and the constant
                       ///< behind each measured distance
    CodeOnly = 3,      ///< version 2: the code, and no constant
};

/// The option that stands for `option` among those of `version`: an option of the other version gives its
/// counterpart, so a change of version always leaves a valid choice.
SelectionT OptionOfVersion(MRV::ZKTVersionT version, SelectionT option);

/// Event of the subject when the display mask changes.
inline constexpr int DisplayMaskChanged = 5000;

/// The choices of the export, kept apart from the model that the host counts references to.
class ConfigModelDataC : public RMZ::ModelDataC {
public:
    ConfigModelDataC() : m_Subject(SubjectKind, SubjectFlags) {}

    MRV::ZKTVersionT m_ZKTVersion = MRV::ZKTVersionT::Version2;
    SelectionT m_Option = SelectionT::CodeOnly;
    StringC m_FullFileName;
    StringC m_SelectedJobName = L"default";
    StringC m_FileName;
    ODM::DbDatabaseInfoC m_DatabaseInfo;
    HFX::AppSystemInfoC::eDevicesT m_Device = HFX::AppSystemInfoC::eDevicesT::Internal;
    /// Tells of a change of the display mask.
    OBS::SubjectC m_Subject;

private:
    static constexpr int SubjectKind = 1;
    static constexpr int SubjectFlags = 0;
};

/// The choices of the export and the texts of the file's values. The application creates it; the host's counted
/// references keep it, so nobody deletes it directly. Setters notify nobody.
class ConfigModelC : public HFX::AppConfigModelC {
public:
    ConfigModelC();
    ConfigModelC(const ConfigModelC&) = delete;
    /// Copies nothing: a configuration keeps its own choices, and the host's references stay with it.
    ConfigModelC& operator=(const ConfigModelC& /*other*/) { return *this; }
    ~ConfigModelC() override;

    /// 2 at first.
    void SetZKTVersion(MRV::ZKTVersionT version) { m_data->m_ZKTVersion = version; }
    MRV::ZKTVersionT GetZKTVersion() const { return m_data->m_ZKTVersion; }
    /// CodeOnly at first.
    void SetOption(SelectionT option) { m_data->m_Option = option; }
    SelectionT GetOption() const { return m_data->m_Option; }
    /// "default" at first.
    void SetSelectedJobName(const StringC& name) { m_data->m_SelectedJobName = name; }
    const StringC& GetSelectedJobName() const { return m_data->m_SelectedJobName; }
    /// As the observer typed it, without folder and extension.
    void SetFileName(const StringC& name) { m_data->m_FileName = name; }
    const StringC& GetFileName() const { return m_data->m_FileName; }
    /// Where the file goes: the device's data folder, the name and ".ZKT".
    void SetFullFileName(const StringC& name) { m_data->m_FullFileName = name; }
    const StringC& GetFullFileName() const { return m_data->m_FullFileName; }
    /// The job to export, with the device it lies on.
    void SetDatabaseInfo(const ODM::DbDatabaseInfoC& info) { m_data->m_DatabaseInfo = info; }
    const ODM::DbDatabaseInfoC& GetDatabaseInfo() const { return m_data->m_DatabaseInfo; }
    void SetDevice(HFX::AppSystemInfoC::eDevicesT device) { m_data->m_Device = device; }
    HFX::AppSystemInfoC::eDevicesT GetDevice() const { return m_data->m_Device; }
    HFX::JobEntryT GetJob() const { return {m_data->m_DatabaseInfo, m_data->m_Device}; }
    OBS::SubjectC* GetSubject() { return &m_data->m_Subject; }

    /// Tells the subject with DisplayMaskChanged first when the mask is another.
    void SetDisplayMask(const StringC& mask) override;

    /// The file's angle text under the host's angle resolution; see FormatAngle.
    std::string GetStrDegMinSec(double radians) const;
    /// The file's distance text under the host's distance decimals; see FormatDistance.
    std::string GetStrDistance(double metres) const;
    /// "yy/mm/dd" of a host date.
    StringC ConvertDataTime(double date) const;
    /// Whole degrees, minutes and seconds of an angle in radians, whatever the host's angle resolution: the seconds
    /// rounded half up and carried, 360° given as 0°. Returns the seconds. Nothing in the export needs it; it is there
    /// for a caller that wants the parts of an angle rather than the file's text.
    static int GetDegMinSec(double radians, int& degrees, int& minutes, int& seconds);

protected:
    const ConfigModelDataC* GetData() const { return m_data.get(); }

private:
    std::unique_ptr<ConfigModelDataC> m_data;
};

/// An angle in radians as the file writes it: whole degrees, a point, then minutes and seconds with two digits each,
/// "10.1559" for 10°15'59". `resolution` is the host's code (UTL::AngleResolution): 0 and 6 whole seconds (6 rounds a
/// half up), 1 to 4 seconds first rounded to that many decimals, 5 tenths of seconds as three digits ("10.15123" for
/// 10°15'12.3"). Seconds that round to 60 carry into the minutes, and 360° becomes 0°, under every code. Another code
/// gives an empty text.
std::string FormatAngle(double radians, int resolution);

/// Metres with 0 to 4 decimals, rounded as the C runtime does; other decimals give an empty text.
std::string FormatDistance(double metres, int decimals);

/// The first five characters of a text, "08:05" of "08:05:09".
StringC CutTime(const StringC& time);

} // namespace ZKT
