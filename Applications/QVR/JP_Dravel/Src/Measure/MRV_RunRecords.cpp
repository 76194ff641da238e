#include "MRV_RunRecords.h"

#include "GEO_Dates.h"
#include "MSR_Instrument.h"

namespace MRV {
namespace {

/// Tells a face that the search found from one it left alone.
constexpr double NotFound = NoValue;

std::optional<BackSightFaceT> FaceOf(double hz, double v, double sd, double first) {
    if (hz == NotFound) {
        return std::nullopt;
    }
    // A stored first shot is never of zero length; zero is what the search gives for none.
    return BackSightFaceT{hz, v, sd, first > 0.0 ? std::optional<double>(first) : std::nullopt};
}

} // namespace

StringC AtmosphereGroup(const SetsModelC& model) {
    MSR::AtmosphereC air;
    air.Read();
    return StringC::Format(L"%s,%s,%s,%s,%s", StringC::Format(L"%d", model.GetWeather()),
                           StringC::Format(L"%d", model.GetWind()), StringC::Format(L"%.1f", model.GetTemperature()),
                           StringC::Format(L"%.1f", model.GetPressure()),
                           StringC::Format(L"%.1f", static_cast<double>(air.GetPpm())));
}

std::optional<StoredBackSightT> FindStoredBackSight(SetsModelC& model, bool fromOldApplication) {
    StoredBackSightT found;
    double hzI = NotFound;
    double vI = 0.0;
    double sdI = 0.0;
    double firstI = 0.0;
    double hzII = NotFound;
    double vII = 0.0;
    double sdII = 0.0;
    double firstII = 0.0;
    if (!model.SearchBSPointMeasData(found.id, found.comment, hzI, vI, sdI, firstI, hzII, vII, sdII, firstII,
                                     found.reflectorName, found.reflectorHeight, found.prismConstant,
                                     fromOldApplication)) {
        return std::nullopt;
    }
    found.faceI = FaceOf(hzI, vI, sdI, firstI);
    found.faceII = FaceOf(hzII, vII, sdII, firstII);
    if (!found.faceI && found.faceII) {
        // Read in face II alone: face I would have read the same line of sight half a circle round.
        BackSightFaceT reduced = *found.faceII;
        reduced.hz = FaceIDirection(reduced.hz, reduced.v);
        reduced.v = FaceIZenith(reduced.v);
        found.faceI = reduced;
    }
    return found;
}

void WriteBasicMatters(DbMRVMeasurementResultAccessorC& result, SetsModelC& model, double now) {
    result.SetbBasicMatterC(model.GetBasicMatterC());
    model.SetBasicMatterC(false);
    result.SetbBasicMatterB(model.GetBasicMatterB());
    if (model.GetBasicMatterB()) {
        result.SetstrGroupB(
            StringC::Format(L"%s,%s", model.GetstrOperator(), GUI::DateTimeToText(now, GUI::DateFormatT::DateAndTime)));
        model.SetBasicMatterB(false);
    }
}

bool StoreBackSightCopy(RMZ::MeasurementC& measurement, SetsModelC& model, const StoredBackSightT& backSight,
                        const BackSightCopyT& copy) {
    const std::optional<BackSightFaceT>& face = copy.face == RMZ::FaceT::FaceI ? backSight.faceI : backSight.faceII;
    if (!face) {
        return false;
    }
    model.SetPointId(backSight.id);
    MSR::MeasDataC reading = model.GetMeasData();
    reading.SetStates(true, true, true);
    reading.SetHz(face->hz);
    reading.SetV(face->v);
    reading.SetSlopeDistance(copy.withDistance ? face->sd : 0.0);
    model.SetMeasData(reading);
    if (!measurement.HasResult()) {
        return false;
    }

    RMZ::RecordWriterC& writer = measurement.GetRecordWriter();
    writer.SetMode(RMZ::RecordWriterC::ModeT::Observation);
    HFX::SystemInfoC::SetState(writer, true);
    writer.SetApplication(model.GetDbApplicationRef());
    const double now = GUI::GetCurrentDateTime();
    writer.SetDate(now);

    ODM::DbGenericResultC record;
    if (model.GetResultLink() != 0) {
        record.SetLink(model.GetResultLink());
    }
    DbMRVMeasurementResultAccessorC result;
    result.Attach(record);
    result.SetForsightNo(BackSightNo);
    result.SetMeasStatus(MeasureStatusT::Observed);
    result.SetSetsNumber(copy.setNumber);
    result.SetbSD1(copy.firstDistance.has_value());
    result.SetdSD1(copy.firstDistance.value_or(0.0));
    // Whether the back sight's distance is to be used, as with the station's own back sight.
    result.SetbBackSight(copy.asBackSight && model.GetBackSightSDFlag());
    result.SetstrOperatorName(model.GetstrOperator());
    result.SetManualDistInputFlag(false);
    if (copy.halfSetNo) {
        result.SetHalfSetNo(*copy.halfSetNo);
    }
    if (copy.rlSetNo) {
        result.SetRLSetNo(*copy.rlSetNo);
    }
    result.SetstrCommentC(backSight.comment);
    result.SetdtDate(now);
    result.SetstrGroupC(AtmosphereGroup(model));
    WriteBasicMatters(result, model, now);
    model.SetResult(record);
    // The copy stands where the station's back sight was observed from.
    SDI::PositionC position = model.GetPosition();
    position.SetKind(SDI::CoordinateClassT::Station);
    model.SetPosition(position);
    MSR::FacadeC settings;
    settings.Read();

    const bool reflectorless = backSight.reflectorName == MSR::ReflectorlessName;
    reading.SetReflectorName(backSight.reflectorName);
    reading.SetPrismConstant(backSight.prismConstant);
    reading.SetZltUsed(!reflectorless);
    reading.SetFace(copy.face);
    using V = SDI::QVRMeasDataC;
    switch (model.GetMeasMode()) {
    case MeasureModeT::HzOnly:
        reading.SetValidity(V::HzValid, V::VValid | V::DistanceValid);
        break;
    case MeasureModeT::VOnly:
        // A run's fore sights carry their directions whatever the station measures, and they are read against this
        // copy: it keeps the back sight's direction.
        reading.SetValidity(V::HzValid | V::VValid, V::DistanceValid);
        break;
    default:
        reading.SetValidity(V::HzValid | V::VValid, 0);
        if (copy.withDistance && model.GetBackSightSDFlag()) {
            reading.SetValidity(V::DistanceValid, 0);
        } else {
            reading.SetValidity(0, V::DistanceValid);
        }
        break;
    }
    reading.SetReflectorHeight(backSight.reflectorHeight);
    reading.SetReflectorCode(settings.GetReflectorCode());
    MSR::StationDataC station;
    station.Read();
    reading.SetStationValue1(station.GetValue1());
    reading.SetStationValue2(station.GetValue2());
    reading.SetStationValue3(station.GetValue3());
    model.SetMeasData(reading);
    if (!writer.Write()) {
        return false;
    }
    measurement.OnRecordStored();
    return true;
}

void WriteConfiguredStation(DbMRVApplSettingAccessorC& settings, const ConfigModelC& c) {
    settings.SetStationComent(c.strStationComment);
    settings.SetOperator(c.strOperator);
    settings.SetZKTVersion(c.ZKTVersion);
    settings.SetStationHeight(c.dHi);
    settings.SetStationID(c.strStationID);
    settings.SetSdHalfSetTol(c.dSDHalfSetTol);
    settings.SetBaikakuTol(c.dBaikakuTol);
    settings.SetJobName(c.strJobName);
    settings.SetKakusaTol(c.dKansokuTol);
    settings.SetMeasMode(c.MeasMode);
    settings.SetMeasType(c.MeasType);
    settings.SetStationOffset(c.StationOffset);
    settings.SetVKakusaTol(c.dVKakusaTol);
}

bool WriteRunSettings(const SetsModelC& model, const RunSettingsT& run, UTL::SourceT where) {
    const ConfigModelC& c = *model.GetConfigModel();
    MSR::OrientationDataC orientation;
    MSR::FacadeC::Instance().GetOrientation(orientation);
    const double startTime = model.GetStartTime();
    const ODM::DbApplicationRefC application = model.GetDbApplicationRef();
    return WriteSettings(
        application,
        [&](DbMRVApplSettingAccessorC& settings) {
            settings.SetBackSightName(orientation.GetBackSightName());
            settings.SetForSightName(orientation.GetForeSightName());
            WriteConfiguredStation(settings, c);
            settings.SetHzSets(run.hzSets);
            settings.SetVSets(run.vSets);
            settings.SetSDSets(run.sdSets);
            settings.SetMeasClass(run.measureClass);
            settings.SetShotsNumber(run.shotsNumber);
            settings.SetStartTime(startTime);
            application->SetDate(GUI::GetCurrentDateTime());
            application->SetTime2(GUI::GetCurrentDateTime());
        },
        where);
}

} // namespace MRV
