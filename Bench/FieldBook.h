#pragma once

#include "ODM_Database.h"

#include <filesystem>

// Jobs as the measuring plug-in leaves them, for timing the work on them.

namespace Bench {

/// A station of 25 targets, each read in both faces in two sets.
inline constexpr int ObservationsPerStation = 100;

/// Adds a station of this plug-in's own type with its settings record, as the begin panel stores it.
ODM::DbApplicationRefC AddStation(ODM::DbDatabaseC& job, int station);

/// Stores observation `index` of a station as the survey's record step does: through the current job, in a
/// transaction of its own, durable when it returns.
void StoreObservation(const ODM::DbApplicationRefC& station, int index);

/// Makes `name` the current job and fills it with `stations` stations of ObservationsPerStation observations each, in
/// one transaction. The job must be new.
void MakeJob(const StringC& name, int stations);

} // namespace Bench
