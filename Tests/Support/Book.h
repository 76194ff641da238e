#pragma once

#include "GEO_Angles.h"
#include "MRV_JobRecords.h"

#include <iosfwd>
#include <vector>

/// Radians of an angle as the field book has it.
constexpr double Dms(int degrees, int minutes = 0, double seconds = 0.0) {
    return degrees * GEO::ArcDegree + minutes * GEO::ArcMinute + seconds * GEO::ArcSecond;
}

/// Seconds from b to a, the short way round.
double SecondsApart(double a, double b);

/// An application record of the current job, with all that hangs on it.
struct StoredSetupT {
    ODM::DbApplicationRefC application;
    MRV::DbMRVApplSettingAccessorC settings;
    std::vector<MRV::ObservationT> observations;
};

/// The records of this application type, oldest first. Not while a box is open.
std::vector<StoredSetupT> ReadJob(int type = MRV::ApplicationType::Station);

void PrintTo(const StringC& text, std::ostream* stream);
