#pragma once

#include "MRV_Model.h"
#include "RMZ_Measurement.h"

#include <optional>

// What a half-set distance run, an RL-set run and a radial-shot station take over from the station they start from:
// the stored back sight, copied into the new application's first records, and the station's settings.

namespace MRV {

/// One face of the stored back sight: radians and metres.
struct BackSightFaceT {
    double hz = 0.0;
    double v = 0.0;
    double sd = 0.0;
    /// The first of two shots, when the stored back sight has one.
    std::optional<double> firstDistance = std::nullopt;
};

/// The back sight as the station stored it, with the reflector it was measured on.
struct StoredBackSightT {
    StringC id;
    StringC comment;
    std::optional<BackSightFaceT> faceI;
    std::optional<BackSightFaceT> faceII;
    StringC reflectorName;
    float reflectorHeight = 0.0F;
    float prismConstant = 0.0F;
};

/// The back sight of the station that the model holds as the old one (`fromOldApplication`) or as the last one. None
/// after a database error, which the observer has been told of. A back sight read in face II alone gives its face I as
/// that reading reduced to face I; otherwise a face that was never stored is none.
std::optional<StoredBackSightT> FindStoredBackSight(SetsModelC& model, bool fromOldApplication);

/// How a copy of the back sight is stored in the new application.
struct BackSightCopyT {
    RMZ::FaceT face = RMZ::FaceT::FaceI;
    int setNumber = SetNumber::HalfSet;
    /// Written only when set.
    std::optional<short> halfSetNo = std::nullopt;
    std::optional<short> rlSetNo = std::nullopt;
    /// Kept beside the distance with "_bSD1"; only a first shot that was measured is kept as one.
    std::optional<double> firstDistance = std::nullopt;
    /// Whether the copy carries the face's distance.
    bool withDistance = true;
    /// Whether the copy stands as a back sight whose distance, where the station's is to be used, the export writes. A
    /// run's copy is only the direction its readings are reduced to: its distance belongs to the station it came from.
    bool asBackSight = true;
};

/// Marks the record as the first after a change of the atmosphere (group C) and as the one that carries the operator
/// and the date `now` (group B), where the model asks for it, and clears the model's requests.
void WriteBasicMatters(DbMRVMeasurementResultAccessorC& result, SetsModelC& model, double now);

/// Stores one face of the back sight under the model's current application, through the measurement's writer. False,
/// with nothing stored, when that face is missing or the writer fails.
bool StoreBackSightCopy(RMZ::MeasurementC& measurement, SetsModelC& model, const StoredBackSightT& backSight,
                        const BackSightCopyT& copy);

/// What a run or a radial-shot station is observed with, in place of the observer's configured class and counts.
struct RunSettingsT {
    MeasureClassT measureClass = MeasureClassT::HalfSet;
    int hzSets = 1;
    int vSets = 1;
    /// Distance shots per pointing: 1 or 2.
    int sdSets = 1;
    short shotsNumber = 1;
};

/// The weather, wind, temperature, pressure and the instrument's ppm at the time of storing, as an observation's group
/// text, which the export writes back out.
StringC AtmosphereGroup(const SetsModelC& model);

/// What every settings record of a station keeps of the configuration: the station, its observer and job, how it is
/// measured, and the tolerances its half sets and sets are checked against.
void WriteConfiguredStation(DbMRVApplSettingAccessorC& settings, const ConfigModelC& c);

/// The settings record of the model's current application: the station as configured, with the run's class and counts
/// and the names of the instrument's orientation. False after a database error, which the observer has been told of and
/// which is reported as an assertion at `where`.
bool WriteRunSettings(const SetsModelC& model, const RunSettingsT& run, UTL::SourceT where = UTL::SourceT::Here());

} // namespace MRV
