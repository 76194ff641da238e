/*
 * Helpers with which tests read back what a job holds and compare angles. ReadJob and
 * ComputedPoints copy records out of the current job into plain containers, and the angle
 * functions turn book notation into radians and differences into seconds.
 */
#include "Book.h"

#include "HFX_Jobs.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

// "123.4506" gives 123 degrees, 45 minutes, 6 seconds. All four digits after the point are needed:
// "12.30" leaves nothing for the seconds, and stoi throws. Further digits are ignored.
double FromDms(const std::string& text) {
    const std::size_t point = text.find('.');
    return Dms(std::stoi(text.substr(0, point)), std::stoi(text.substr(point + 1, 2)),
               std::stoi(text.substr(point + 3, 2)));
}

// remainder brings the difference to within half a circle either way. For a = 0°00'01" and b =
// 359°59'59" the result is 2, not -1295998.
double SecondsApart(double a, double b) { return std::remainder(a - b, GEO::FullCircle) / GEO::ArcSecond; }

std::vector<StoredSetupT> ReadJob(int type) {
    std::vector<StoredSetupT> setups;
    HFX::JobDatabaseC handle;
    ODM::DbDatabaseC* database = handle.Open();
    // The failure is recorded but does not end the test, so callers must be ready for an empty
    // list.
    if (database == nullptr) {
        ADD_FAILURE() << "no job is current";
        return setups;
    }
    ODM::DbTransactionC transaction;
    transaction.Begin();
    const ODM::DbApplicationFinderC finder(*database);
    for (auto found = finder.Find(ODM::DbApplTypeFilterC({type}), ODM::DbApplicationSortCriterionC::OldestFirst);
         found.IsValid(); found.Next()) {
        StoredSetupT setup{found.GetRef(), {}, {}};
        setup.settings.SetGenericResult(setup.application.GetGenericResult());
        for (auto each = setup.application->GetMeasurementSet()->GetIterator(); each.IsValid(); each.Next()) {
            setup.observations.push_back(MRV::ReadObservation(each.GetRef()));
        }
        setups.push_back(std::move(setup));
    }
    transaction.End();
    return setups;
}

std::map<std::string, SDI::PositionC> ComputedPoints() {
    std::map<std::string, SDI::PositionC> computed;
    MRV::InJob(MRV::OnDbError::Tell, [&](ODM::DbDatabaseC& database) {
        ODM::DbTechnicalPointFilterListC filters;
        filters.Add(ODM::DbTechPointCoordinateClassFilterC{SDI::CoordinateClassT::Computed});
        for (auto points = ODM::DbTechnicalPointC::Query(database, filters); points.IsValid(); points.Next()) {
            const ODM::DbTechnicalPointRefC point = points.GetRef();
            // If two points share an identifier, the one read later replaces the earlier.
            computed.insert_or_assign(point->GetPoint()->GetId().ToUtf8(), point->GetCoordinates().GetPosition());
        }
    });
    return computed;
}

// GoogleTest picks up this overload to show a StringC in its failure messages.
void PrintTo(const StringC& text, std::ostream* stream) { *stream << '"' << text.ToUtf8() << '"'; }
