/*
 * Connects the interfaces of the measuring application to the one simulated instrument that
 * InstrumentC::Get() returns. Settings and atmosphere travel by copy: Read takes them from the
 * instrument, the caller changes the copy, and the instrument sees nothing of it before Commit.
 * Other calls go straight through, such as the state value, which also advances the simulated
 * clock. The survey model commits through the same objects and records a new atmosphere in the job
 * as well.
 */
#include "ATH_AutoHeightMsg.h"
#include "Core/Services.h"
#include "GUI_Messages.h"
#include "HFX_Jobs.h"
#include "Instrument/Instrument.h"
#include "MSR_Instrument.h"
#include "RMZ_SurveyModel.h"

#include <boost/make_shared.hpp>

using HOST::Instrument::InstrumentC;

namespace MSR {

// Each flag goes into just one of the two arguments: SetStates(true, true, false) passes HzValid
// and VValid as the first and DistanceValid as the second, with 0 in the other place.
void MeasDataC::SetStates(bool hz, bool v, bool distance) {
    const unsigned states[] = {HzValid, VValid, DistanceValid};
    const bool measured[] = {hz, v, distance};
    for (int i = 0; i < 3; ++i) {
        SetValidity(measured[i] ? states[i] : 0U, measured[i] ? 0U : states[i]);
    }
}

bool OrientationDataC::HasFlag(InstrumentFlagT flag) const {
    return flag == InstrumentFlagT::Motorised && InstrumentC::Get().options.motor;
}

FacadeC& FacadeC::Instance() {
    static FacadeC instrument;
    return instrument;
}

bool FacadeC::HasFeature(FeatureT feature) const {
    return feature == FeatureT::AutoHeight && InstrumentC::Get().options.autoHeight;
}

void FacadeC::GetOrientation(OrientationDataC& orientation) const {
    static_cast<SDI::OrientationC&>(orientation) = InstrumentC::Get().orientation;
}

short FacadeC::GetStateValue() const {
    // A real instrument answers after a moment; a wait that polls it so comes to an end on the simulated clock.
    HOST::ClockC::Instance().Pass(HOST::Instrument::Duration::Poll);
    return InstrumentC::Get().GetLatestId();
}

void FacadeC::ResetAfterStore() { InstrumentC::Get().ForgetDistance(); }

void FacadeC::Read() {
    const InstrumentC& instrument = InstrumentC::Get();
    m_reflectorName = HOST::Instrument::Reflectors[instrument.reflector].name;
    m_reflectorHeight = instrument.reflectorHeight;
    m_zlt = instrument.aiming ? ZLTModeEnumT::On : ZLTModeEnumT::Off;
}

// A name that FindReflector does not know leaves the reflector and the last prism as they are;
// height and aiming are written all the same.
void FacadeC::Commit() const {
    InstrumentC& instrument = InstrumentC::Get();
    if (const auto reflector = HOST::Instrument::FindReflector(m_reflectorName)) {
        instrument.reflector = *reflector;
        // Going from prism 2 to reflectorless sets the reflector to 6 but keeps lastPrism at 2,
        // which SetTargetType needs to find the way back.
        if (*reflector != HOST::Instrument::ReflectorlessIndex) {
            instrument.lastPrism = *reflector;
        }
    }
    instrument.reflectorHeight = m_reflectorHeight;
    instrument.aiming = m_zlt == ZLTModeEnumT::On;
}

// Changes the copy alone, until Commit. A type other than Reflectorless means a prism, and a prism
// already chosen stays.
void FacadeC::SetTargetType(TargetTypeT type) {
    const bool reflectorless = m_reflectorName == StringC(ReflectorlessName);
    if (type == TargetTypeT::Reflectorless) {
        m_reflectorName = ReflectorlessName;
    } else if (reflectorless) {
        m_reflectorName = HOST::Instrument::Reflectors[InstrumentC::Get().lastPrism].name;
    }
}

FacadeScopeC::FacadeScopeC() = default;

void AtmosphereC::Read() { static_cast<SDI::AtmosphereC&>(*this) = InstrumentC::Get().atmosphere; }

void AtmosphereC::Commit() const { InstrumentC::Get().atmosphere = *this; }

void StationDataC::Read() {
    m_coordinates.SetPosition(InstrumentC::Get().station);
    m_coordinates.SetClass(SDI::CoordinateClassT::Station);
}

// Returns 0 and sets the height on success; otherwise returns the error code and leaves the height
// untouched. A message of another kind, or an empty one, counts as General.
int ReadAutoHeight(const OBS::MessageT& message, double& height) {
    const auto* outcome = dynamic_cast<const ATH::AutoHeightMsgT*>(message.get());
    if (outcome == nullptr) {
        return ATH::AutoHeightError::General;
    }
    if (outcome->errorCode != ATH::AutoHeightError::None) {
        return outcome->errorCode;
    }
    height = outcome->height;
    return 0;
}

} // namespace MSR

namespace HFX {
namespace {

/// The red carrier of the distance meter, in metres.
constexpr double CarrierWavelength = 658e-9;

class SensorHelperC : public QvrSensorHelperI {
public:
    void GetSensorValue(double& value) const override { value = CarrierWavelength; }
};

} // namespace

BusinessI::~BusinessI() = default;

SurveyModelPositionI::~SurveyModelPositionI() = default;

BusinessRegistryC& BusinessRegistryC::Instance() {
    static BusinessRegistryC registry;
    return registry;
}

boost::shared_ptr<BusinessI> BusinessRegistryC::GetBusiness(IdT id) const {
    if (id == IdT::SensorHelper) {
        return boost::make_shared<SensorHelperC>();
    }
    return {};
}

} // namespace HFX

namespace RMZ {

void SurveyModelC::ApplySettings(const MSR::FacadeC& settings) { settings.Commit(); }

void SurveyModelC::SetAtmosphere(const MSR::AtmosphereC& atmosphere) {
    // Committed first, so the instrument has the new values even when no job opens or the database
    // throws.
    atmosphere.Commit();
    try {
        HFX::JobDatabaseC job;
        if (ODM::DbDatabaseC* database = job.Open()) {
            database->AddCorrection(atmosphere);
        }
    } catch (const ODM::DbErrorC& error) {
        HFX::ShowMessage(GUI::MessageTypeT::Notice, GUI::MessageNumber::DbError, HFX::DbErrorTextC(error));
    }
}

SDI::PositionC SurveyModelC::GetPosition() const { return InstrumentC::Get().PositionOf(m_reading); }

} // namespace RMZ
