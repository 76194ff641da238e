#pragma once

#include "GEO_Angles.h"
#include "MRV_JobRecords.h"

#include <iosfwd>
#include <map>
#include <string>
#include <vector>

/// Radians of an angle as the field book has it.
constexpr double Dms(int degrees, int minutes = 0, double seconds = 0.0) {
    return degrees * GEO::ArcDegree + minutes * GEO::ArcMinute + seconds * GEO::ArcSecond;
}

/// Radians of an angle as the file writes it, "D.MMSS".
double FromDms(const std::string& text);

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

/// The points of the current job that hold computed coordinates, by identifier. Not while a box is open.
std::map<std::string, SDI::PositionC> ComputedPoints();

void PrintTo(const StringC& text, std::ostream* stream);
