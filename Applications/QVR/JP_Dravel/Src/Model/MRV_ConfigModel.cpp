/*
 * Sets the application's identity and the instrument's motorised flag when the configuration is
 * made, and tells listeners of a changed display mask.
 */
#include "MRV_ConfigModel.h"

#include "GEO_Dates.h"
#include "MRV_Texts.h"
#include "MSR_Instrument.h"

namespace MRV {

ConfigModelC::ConfigModelC() {
    SetFlag(true);
    SetTitle(Text::ApplicationName);
    SDI::VersionInfoC version;
    version.Set(1, 2, 3, 4, 5, "0");
    SetVersion(version);
    SetDate(GEO::MakeDate({.year = 2002, .month = 4, .day = 19}));
    SetNumber(123456);
    SetAppId(ApplicationId);

    MSR::OrientationDataC instrument;
    MSR::FacadeC::Instance().GetOrientation(instrument);
    InstrumentFlag = instrument.HasFlag(MSR::InstrumentFlagT::Motorised);
    SetOption(2);
}

ConfigModelC::~ConfigModelC() = default;

void ConfigModelC::SetDisplayMask(const StringC& mask) {
    // A mask equal to the kept one notifies nobody, yet is still handed to the base class.
    if (mask != GetDisplayMask()) {
        Subject.Notify(DisplayMaskChanged, 0);
    }
    HFX::AppConfigModelC::SetDisplayMask(mask);
}

} // namespace MRV
