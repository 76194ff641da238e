#include "GEO_Angles.h"
#include "GEO_Dates.h"
#include "GUI_Messages.h"
#include "MAT_Atmosphere.h"
#include "MRV_Model.h"
#include "MRV_Texts.h"
#include "MSR_Instrument.h"

#include <algorithm>
#include <cmath>
#include <optional>

// Coordinates of the fore sights from a station set up on a control point: each target reduced to one direction,
// zenith angle and distance, carried from the station, and stored as a computed point.

namespace MRV {
namespace {

constexpr double EarthRadius = 6372000.0;
/// 1 / (2R), of the curvature and refraction of a height difference.
constexpr double CurvatureFactor = 7.846829880728186e-08;
/// A stored point this close in all three coordinates is the same point.
constexpr double SameCoordinates = 1e-05;
constexpr const char* ComputedPointApplication = "JP_Mirvane";

/// The circle readings that the back sight was set to in each set: the sets share out half a turn.
void SetNominalBackSight(FsRowInfo& backSight, short sets) {
    constexpr double Pi = GEO::Pi;
    backSight.HzRead[0][FsRowInfo::FaceI] = 0.0;
    backSight.HzRead[0][FsRowInfo::FaceII] = Pi;
    if (sets == 2) {
        backSight.HzRead[1][FsRowInfo::FaceI] = Pi / 2.0;
        backSight.HzRead[1][FsRowInfo::FaceII] = 3.0 * Pi / 2.0;
    } else if (sets == 3) {
        backSight.HzRead[1][FsRowInfo::FaceI] = Pi / 3.0;
        backSight.HzRead[1][FsRowInfo::FaceII] = 4.0 * Pi / 3.0;
        backSight.HzRead[2][FsRowInfo::FaceI] = 2.0 * Pi / 3.0;
        backSight.HzRead[2][FsRowInfo::FaceII] = 5.0 * Pi / 3.0;
    }
}

/// The sets and faces that a count takes part in: a class-9 station reads set 1 in face I only.
struct RangeT {
    int sets;
    int faces;
};

std::optional<RangeT> RangeOf(short count) {
    if (count == StaBlockInfo::OneReading) {
        return RangeT{1, 1};
    }
    if (count >= 1 && count <= MaxSets) {
        return RangeT{count, 2};
    }
    return std::nullopt;
}

} // namespace

bool SetsModelC::Get_vecCtrl() {
    CtrlPoints.clear();
    InJob(OnDbError::Tell, [this](ODM::DbDatabaseC& database) {
        ODM::DbTechnicalPointFilterListC filters;
        filters.Add(ODM::DbTechPointCoordinateClassFilterC{SDI::CoordinateClassT::Control});
        for (auto points = ODM::DbTechnicalPointC::Query(database, filters); points.IsValid(); points.Next()) {
            const ODM::DbTechnicalPointRefC point = points.GetRef();
            const SDI::PositionC position = point->GetCoordinates().GetPosition();
            CtrlPoints.push_back({point->GetPoint()->GetId(), position.GetX(), position.GetY(), position.GetH()});
        }
    });
    return CtrlPoints.size() > 1;
}

void SetsModelC::CoordProcess() {
    if (!Config().CoordMode) {
        return;
    }
    AnalyzeJob();
    const auto backSightOf = [this](const StaBlockInfo& block) {
        const auto row = static_cast<std::size_t>(block.FirstRow);
        return row < FsRows.size() ? FsRows[row].PointId : StringC();
    };
    // The newest observation in the job must be this station's.
    if (Blocks.empty() || Blocks[0].StationID != GetstrStationID()) {
        return;
    }
    // A second set-up counts only as the same station continued on the same back sight.
    if (Blocks.size() >= 2 &&
        !(Blocks[1].StationID == Blocks[0].StationID && backSightOf(Blocks[1]) == backSightOf(Blocks[0]))) {
        Blocks.erase(Blocks.begin() + 1);
    }
    // Without a distance to its first fore sight a block has nothing to place.
    std::erase_if(Blocks, [this](const StaBlockInfo& block) {
        const auto firstFs = static_cast<std::size_t>(block.FirstFsRow);
        return block.RowCount < 2 || firstFs >= FsRows.size() || FsRows[firstFs].SDCount == 0;
    });
    if (!Blocks.empty()) {
        Prepare_HzVSD();
        CalcCoord();
    }
}

void SetsModelC::Prepare_HzVSD() {
    for (const StaBlockInfo& block : Blocks) {
        const auto first = static_cast<std::size_t>(block.FirstRow);
        const auto count = static_cast<std::size_t>(std::max<short>(block.RowCount, 0));
        const std::optional<RangeT> hzRange = RangeOf(block.nHzSets);
        const std::optional<RangeT> vRange = RangeOf(block.nVSets);
        if (!Verify(first + count <= FsRows.size(), "FirstRow + RowCount <= FsRows.size()") || count == 0 || !hzRange ||
            !vRange) {
            continue;
        }
        FsRowInfo& backSight = FsRows[first];
        SetNominalBackSight(backSight, block.nHzSets);
        for (std::size_t index = first + 1; index < first + count; ++index) {
            FsRowInfo& row = FsRows[index];
            // Only readings that were taken enter a mean.
            std::vector<double> directions;
            std::vector<double> zeniths;
            for (int set = 0; set < hzRange->sets; ++set) {
                for (int face = 0; face < hzRange->faces; ++face) {
                    if (row.HzRead[set][face] && backSight.HzRead[set][face]) {
                        directions.push_back(std::fmod(
                            *row.HzRead[set][face] - *backSight.HzRead[set][face] + GEO::FullCircle, GEO::FullCircle));
                    }
                }
            }
            for (int set = 0; set < vRange->sets; ++set) {
                if (row.VRead[set][FsRowInfo::FaceI]) {
                    zeniths.push_back(*row.VRead[set][FsRowInfo::FaceI]);
                }
                if (vRange->faces > 1 && row.VRead[set][FsRowInfo::FaceII]) {
                    zeniths.push_back(GEO::FullCircle - *row.VRead[set][FsRowInfo::FaceII]);
                }
            }
            row.HzReduced = directions.empty() ? std::nullopt : std::optional(MeanDirection(directions));
            row.VReduced = std::nullopt;
            if (!zeniths.empty()) {
                double sum = 0.0;
                for (const double zenith : zeniths) {
                    sum += zenith;
                }
                row.VReduced = GetRad_Unit_Sec(sum / static_cast<double>(zeniths.size()));
            }
            row.SDReduced = std::nullopt;
            if (row.SDCount > 0) {
                row.SDReduced = GetDist_Unit_mm(row.SDSum / row.SDCount);
            }
        }
    }
}

void SetsModelC::CalcCoord() {
    std::optional<SDI::PositionC> known;
    for (const CtrlPointInfo& point : CtrlPoints) {
        if (point.Role == CtrlPointInfo::Station) {
            known = SDI::PositionC{point.X, point.Y, point.H};
        }
    }
    // From a station that is no known point, coordinates would be relative to nowhere: none are computed.
    if (!known) {
        return;
    }
    const SDI::PositionC station = *known;
    MSR::AtmosphereC atmosphere;
    atmosphere.Read();
    const double refraction = atmosphere.GetRefractionCoefficient();
    const double scale = atmosphere.GetScaleFactor();
    const double height = NUM::HeightFromPressure(atmosphere.GetPressure());

    // The blocks come newest first. A point observed again is placed by its newest observation alone: the older one
    // would ask to put back what the observer has just replaced.
    std::vector<StringC> placed;
    for (const StaBlockInfo& block : Blocks) {
        const auto first = static_cast<std::size_t>(block.FirstRow);
        const auto count = static_cast<std::size_t>(std::max<short>(block.RowCount, 0));
        if (!Verify(first + count <= FsRows.size(), "FirstRow + RowCount <= FsRows.size()")) {
            continue;
        }
        for (std::size_t index = first + 1; index < first + count; ++index) {
            FsRowInfo& row = FsRows[index];
            if (row.SDCount == 0 || !row.HzReduced || !row.VReduced || !row.SDReduced ||
                std::ranges::find(placed, row.PointId) != placed.end()) {
                continue;
            }
            placed.push_back(row.PointId);
            const double slope = *row.SDReduced;
            const double zenith = *row.VReduced;
            const double direction = *row.HzReduced;
            const double horizontal = slope * std::sin(zenith);
            // On the sphere at the height of the station, in the scale of the grid.
            const double reduced = GetDist_Unit_mm(horizontal * scale * EarthRadius / (EarthRadius + height));
            const double rise = slope * std::cos(zenith) + block.StationHeight - row.Hr +
                                (1.0 - refraction) * horizontal * horizontal * CurvatureFactor;
            row.X = GetDist_Unit_mm(station.GetX() + reduced * std::cos(direction));
            row.Y = GetDist_Unit_mm(station.GetY() + reduced * std::sin(direction));
            row.H = GetDist_Unit_mm(station.GetH() + rise);
            SaveOneCoord(row.PointId, row.X, row.Y, row.H);
        }
    }
}

void SetsModelC::SaveOneCoord(StringC id, double x, double y, double h) {
    ODM::DbTechnicalPointRefC stored;
    SDI::CoordinatesC coordinates;
    const bool read = InJob(OnDbError::Tell, [&](ODM::DbDatabaseC& database) {
        ODM::DbTechnicalPointFilterListC filters;
        filters.Add(ODM::DbTechPointIdFilterC{id});
        filters.Add(ODM::DbTechPointCoordinateClassFilterC{SDI::CoordinateClassT::Control});
        const auto found = ODM::DbTechnicalPointC::Query(database, filters);
        if (found.IsValid()) {
            stored = found.GetRef();
            coordinates = stored->GetCoordinates();
        }
    });
    if (!read) {
        return;
    }
    if (!stored.IsNull()) {
        const SDI::PositionC& position = coordinates.GetPosition();
        const bool same = coordinates.GetClass() == SDI::CoordinateClassT::Computed &&
                          std::fabs(x - position.GetX()) <= SameCoordinates &&
                          std::fabs(y - position.GetY()) <= SameCoordinates &&
                          std::fabs(h - position.GetH()) <= SameCoordinates;
        if (same || Ask(id + StringC(Text::ReplacePoint)) != GUI::Answer::Yes) {
            return;
        }
    }
    // The old point goes only together with the new one coming: a failure keeps it.
    InJob(OnDbError::Tell, [&](ODM::DbDatabaseC& database) {
        if (!stored.IsNull()) {
            stored.Delete();
        }
        const ODM::DbApplicationRefC application =
            database.AddApplication(ComputedPointApplication, ODM::ApplicationKindT::Survey, ApplicationType::Station);
        const double now = GUI::GetCurrentDateTime();
        application->SetDate(now);
        application->SetTime2(now);
        application->SetStatus(ODM::ApplicationStatusT::Open);

        SDI::CoordDescriptionC description;
        description.SetParamA(3);
        description.SetParamB(2);
        description.SetParamC(1);
        SDI::CoordinatesC computed;
        computed.SetClass(SDI::CoordinateClassT::Computed);
        computed.SetDescription(description);
        computed.SetCode(15);
        computed.SetPosition({x, y, h});
        computed.SetParamA(150);
        computed.SetParamB(150);
        computed.SetFlag(true);

        ODM::DbPointRefC point = HFX::FindPointById(database, id);
        if (point.IsNull()) {
            point = database.AddPoint();
            point->SetId(id);
        }
        const ODM::DbTechnicalPointRefC technical = database.AddTechnicalPoint();
        technical->SetCoordinates(computed);
        technical->SetPoint(point);
        technical->SetTime(GUI::GetCurrentDateTime());
        technical->SetApplication(application);
    });
}

} // namespace MRV
