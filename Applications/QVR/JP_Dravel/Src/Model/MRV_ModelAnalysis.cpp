/*
 * Walks the stations stored in the job database and turns their records into what the views show.
 * The counting methods find the highest station number, and one of them also carries that
 * station's settings into the configuration. SearchMeasAllStation lists the stations and hands the
 * selected one to SearchStationMeasData, which writes a flat list of readings into Rows.
 * AnalyzeJob fills separate state: AnalyzeStation files rounded readings into FsRows, in the slots
 * that OpenBlock reserves. Observations are used in the order of the walk, so a re-measurement
 * changes what earlier records left behind.
 */
#include "GEO_Angles.h"
#include "GEO_Dates.h"
#include "MRV_Model.h"

#include <climits>
#include <cmath>

// The stations of the job as the views list them, and as the coordinates are computed from them.

namespace MRV {
namespace {

// Returned when the job was read but gave no station number of zero or more; a failed read gives 0
// instead.
constexpr short NoStation = -1;

// The times become short text here, so an entry can be shown but no longer compared or computed by
// time.
StaInfo DescribeStation(const DbMRVApplSettingAccessorC& settings) {
    StaInfo station;
    station.StationID = settings.GetStationID();
    station.nHzSets = static_cast<short>(settings.GetHzSets());
    station.nVSets = static_cast<short>(settings.GetVSets());
    station.nSDSets = static_cast<short>(settings.GetSDSets());
    station.ForsightPtNum = settings.GetForsightPtNum();
    station.StationHeight = settings.GetStationHeight();
    station.MeasClass = settings.GetMeasClass();
    station.MeasMode = settings.GetMeasMode();
    station.StartTime = GUI::DateTimeToText(settings.GetStartTime(), GUI::DateFormatT::ShortTime);
    station.EndTime = GUI::DateTimeToText(settings.GetEndTime(), GUI::DateFormatT::ShortTime);
    return station;
}

// HalfSet and RLSet are markers that stand in the place of a set number, not counts. Code that
// compares a set number with a station's number of sets must ask this first, or a marker would be
// judged as a set.
bool IsRun(int setNumber) { return setNumber == SetNumber::HalfSet || setNumber == SetNumber::RLSet; }

/// The distances that an observation gives, in metres: the measured or typed one, and the first of two shots.
struct DistancesT {
    std::optional<double> slope;
    std::optional<double> first;
};

/// Whole millimetres, half up.
double Millimetres(double distance) { return std::trunc(distance * 1000.0 + 0.5) * 0.001; }

/// Whole seconds, half up; a full turn reads 0 for a direction.
double WholeSeconds(double angle, bool direction) {
    // Split into parts so that the rounding can carry by hand: 12°34'59.6" rounds to 60 seconds
    // and becomes 12°35'00".
    GEO::DegMinSecT split = GEO::SplitDegrees(GEO::ConvertRadiansToUnit(angle, GEO::UnitT::Degrees));
    split.sign = 1;
    split.seconds = std::trunc(split.seconds + 0.5);
    if (split.seconds >= 60.0) {
        split.seconds = 0.0;
        if (++split.minutes == 60) {
            split.minutes = 0;
            ++split.degrees;
        }
    }
    // This test must follow the carry, since only the carry turns 359°59'59.6" into 360°00'00". As
    // a direction that is the same as 0; a zenith angle keeps its 360.
    if (direction && split.degrees == 360 && split.minutes == 0 && split.seconds == 0.0) {
        split.degrees = 0;
    }
    return GEO::JoinDegrees(split);
}

} // namespace

// Looks at the number of each station, because the walk is ordered by age and the last one need
// not have the highest number.
short SetsModelC::GetTotalStationNumber() {
    int highest = INT_MIN;
    const bool read = InJob(OnDbError::TellAndAssert, [&](ODM::DbDatabaseC& database) {
        ForEachStation(database, ODM::DbApplicationSortCriterionC::OldestFirst,
                       [&](const ODM::DbApplicationRefC&, DbMRVApplSettingAccessorC& settings) {
                           highest = std::max<int>(highest, settings.GetStationNumber());
                           return Walk::On;
                       });
    });
    if (!read) {
        return 0;
    }
    return highest < 0 ? NoStation : static_cast<short>(highest);
}

// Finds the highest station number as GetTotalStationNumber does, and as a side effect fills the
// configuration from that station. Where the configuration must stay as it is, call the other
// method.
short SetsModelC::GetTotalStationNumberContent() {
    int highest = INT_MIN;
    const bool read = InJob(OnDbError::TellAndAssert, [&](ODM::DbDatabaseC& database) {
        ODM::DbApplicationRefC last;
        ForEachStation(database, ODM::DbApplicationSortCriterionC::OldestFirst,
                       [&](const ODM::DbApplicationRefC& application, DbMRVApplSettingAccessorC& settings) {
                           // The comparison is strict, so of two stations with the same number the
                           // older one is kept.
                           if (settings.GetStationNumber() > highest) {
                               highest = settings.GetStationNumber();
                               last = application;
                           }
                           return Walk::On;
                       });
        // No station was found: the configuration keeps its values, and highest is still INT_MIN,
        // which ends as NoStation below.
        if (last.IsNull()) {
            return;
        }
        // During the walk just the reference was remembered; the settings are read once, when the
        // highest number is known.
        DbMRVApplSettingAccessorC settings;
        settings.SetGenericResult(last.GetGenericResult());
        ConfigModelC& config = Config();
        // The last station's fore sight is where the next station stands.
        config.strSavedStationID = settings.GetStationID();
        config.dSavedHi = settings.GetStationHeight();
        // If the last set-up stood on A and sighted B, the current and the proposed station become
        // B, while the saved and the last ID stay A.
        config.strStationID = settings.GetForSightName();
        config.dHi = settings.GetForSightHeight();
        config.strProposedStationID = settings.GetForSightName();
        config.dProposedHi = settings.GetForSightHeight();
        config.strLastStationID = settings.GetStationID();
        config.strJobName = settings.GetJobName();
        config.strOperator = settings.GetOperator();
        config.ZKTVersion = settings.GetZKTVersion();
        config.strStationComment = settings.GetStationComent();
        config.MeasClass = settings.GetMeasClass();
        config.MeasMode = settings.GetMeasMode();
        config.MeasType = settings.GetMeasType();
        // The three counts are taken over together or not at all, so one that fails the test
        // cannot leave a mixture of old and new counts.
        if (IsSetCount(settings.GetHzSets()) && IsSetCount(settings.GetVSets()) && IsSetCount(settings.GetSDSets())) {
            config.nHzSets = settings.GetHzSets();
            config.nVSets = settings.GetVSets();
            config.nSDSets = settings.GetSDSets();
        }
        config.dBaikakuTol = settings.GetBaikakuTol();
        config.dKansokuTol = settings.GetKakusaTol();
        config.dVKakusaTol = settings.GetVKakusaTol();
        config.dSDSetTol = settings.GetSdSetTol();
        config.dSDHalfSetTol = settings.GetSdHalfSetTol();
        config.StationOffset = settings.GetStationOffset();
    });
    if (!read) {
        return 0;
    }
    return highest < 0 ? NoStation : static_cast<short>(highest);
}

// When the job can't be read or has no valid corrections, factor stays as the caller set it, so
// the caller must put a default in beforehand.
void SetsModelC::GetScaleFactor(double& factor) {
    InJob(OnDbError::TellAndAssert, [&factor](ODM::DbDatabaseC& database) {
        const auto corrections = ODM::DbQVRCorrectionC::Query(database);
        if (corrections.IsValid()) {
            factor = corrections.GetRef()->GetCorrectionData().GetScaleFactor();
        }
    });
}

// Refills Stations and, for the entry that SelectedStation points at, Rows as well, in a single
// walk.
void SetsModelC::SearchMeasAllStation() {
    Stations.clear();
    const HFX::JobEntryT job{Config().DatabaseInfo, Config().Device};
    InJob(job, OnDbError::TellAndAssert, [this](ODM::DbDatabaseC& database) {
        ForEachStation(database, ODM::DbApplicationSortCriterionC::OldestFirst,
                       [&](const ODM::DbApplicationRefC& application, DbMRVApplSettingAccessorC& settings) {
                           if (settings.GetForsightPtNum() <= 0) {
                               return Walk::On; // given up before a target was stored, or a computed point's record
                           }
                           Stations.push_back(DescribeStation(settings));
                           // The index counts listed stations, not records. With records A, one
                           // that is skipped, and B, a SelectedStation of 1 means B, the second
                           // entry pushed.
                           if (static_cast<int>(Stations.size()) - 1 == SelectedStation) {
                               SearchStationMeasData(application, &database, Stations.back());
                           }
                           return Walk::On;
                       });
    });
}

// Turns one station's observations into rows: an ordinary record adds a row, a re-measurement
// overwrites values in rows that are already there. A re-measurement without a matching row is
// dropped, so it must come after the record it corrects.
void SetsModelC::SearchStationMeasData(const ODM::DbApplicationRefC& application, ODM::DbDatabaseC* database,
                                       StaInfo station) {
    // Cleared before the check, so a null database leaves an empty list and not the rows of the
    // station shown before.
    Rows.clear();
    if (!Verify(database != nullptr, "0 != poDatabase")) {
        return;
    }
    using V = SDI::QVRMeasDataC;
    // An RL station keeps the distance only where both shots were taken.
    const bool rlStation = station.MeasClass == MeasureClassT::RLSet;
    ForEachObservation(*database, application, [&](const ObservationT& observation) {
        const DbMRVMeasurementResultAccessorC& result = observation.result;
        const SDI::QVRMeasDataC& reading = observation.reading;
        const int setNumber = result.GetSetsNumber();
        const auto face = static_cast<short>(reading.GetFace());
        const bool keepsDistance = !(rlStation && !result.GetbSD1());
        const auto takeDistances = [&](MeasDataInfo& row) {
            row.SD = reading.GetSlopeDistance();
            if (result.GetbSD1()) {
                row.SD1 = result.GetdSD1();
            }
        };

        if (result.GetMeasStatus() == MeasureStatusT::Remeasured) {
            for (MeasDataInfo& row : Rows) {
                // Target, set and face together name a row. A target seen in two faces and two
                // sets has four of them, and a re-measurement may touch just its own.
                if (row.ForsightNo != result.GetForsightNo() || row.SetNumber != setNumber || row.Face != face) {
                    continue;
                }
                // A value needs both its include flag and a valid reading, so a re-measurement of
                // the direction alone leaves V and the distance as they were.
                if (result.GetbIncludeHz() && reading.Has(V::HzValid)) {
                    row.Hz = reading.GetHz();
                }
                if (result.GetbIncludeV() && reading.Has(V::VValid)) {
                    row.V = reading.GetV();
                }
                if (result.GetbIncludeSD() && reading.Has(V::DistanceValid) && keepsDistance) {
                    takeDistances(row);
                }
            }
            return Walk::On;
        }

        MeasDataInfo row;
        row.PointId = observation.pointId;
        row.SetNumber = setNumber;
        row.Face = face;
        row.Hr = reading.GetReflectorHeight();
        row.ReflectorName = reading.GetReflectorName();
        row.ForsightNo = result.GetForsightNo();
        // Both angles start as NotObserved, so that a value left out by the mode or by the set
        // counts can be told from a real reading of 0.
        row.Hz = MeasDataInfo::NotObserved;
        row.V = MeasDataInfo::NotObserved;
        switch (station.MeasMode) {
        case MeasureModeT::HzVDistance:
        case MeasureModeT::HzV:
            // With 2 horizontal and 3 vertical sets, set 3 fills V and leaves Hz at NotObserved.
            // Runs pass without the comparison because their markers are not counts.
            if (IsRun(setNumber) || setNumber <= station.nHzSets) {
                row.Hz = reading.GetHz();
            }
            if (IsRun(setNumber) || setNumber <= station.nVSets) {
                row.V = reading.GetV();
            }
            // An ordinary record gives its distance in the first set or in a run; rows of later
            // sets carry angles alone, even if the reading holds a distance.
            if (station.MeasMode == MeasureModeT::HzVDistance && (setNumber == SetNumber::First || IsRun(setNumber)) &&
                reading.Has(V::DistanceValid) && keepsDistance) {
                takeDistances(row);
            }
            break;
        case MeasureModeT::HzOnly:
            row.Hz = reading.GetHz();
            break;
        case MeasureModeT::VOnly:
            row.V = reading.GetV();
            break;
        }
        Rows.push_back(std::move(row));
        return Walk::On;
    });
}

// Appends one empty row per target to FsRows and makes the new block the current one; readings are
// placed in the rows later, by target number. On failure neither Blocks nor FsRows has changed.
bool SetsModelC::OpenBlock(const StaBlockInfo& station) {
    const std::size_t first = FsRows.size();
    // A negative count reserves nothing; converted directly, it would become a huge unsigned size.
    const auto rows = static_cast<std::size_t>(std::max<short>(station.RowCount, 0));
    // Rows are numbered in 16 bits.
    if (!Verify(first + rows < static_cast<std::size_t>(SHRT_MAX), "FsRows.size() < SHRT_MAX")) {
        return false;
    }
    StaBlockInfo block = station;
    // FirstRow counts from 0 and FirstFsRow from 1: with 5 rows already filed, the block gets 5
    // and 6. The strict limit above leaves room for the larger of the two in 16 bits.
    block.FirstRow = static_cast<short>(first);
    block.FirstFsRow = static_cast<short>(first + 1);
    CurBlock = static_cast<short>(Blocks.size());
    Blocks.push_back(std::move(block));
    FsRows.resize(first + rows);
    return true;
}

// Goes through a set-up once, opening blocks on the way and filing usable readings under target,
// set and face. The armed flags and block carry state from one observation to the next, so the
// order of the walk decides which block a reading lands in.
void SetsModelC::AnalyzeStation(ODM::DbDatabaseC& database, const ODM::DbApplicationRefC& application,
                                DbMRVApplSettingAccessorC& settings) {
    using V = SDI::QVRMeasDataC;
    StaBlockInfo station;
    station.StationID = settings.GetStationID();
    station.StationHeight = settings.GetStationHeight();
    station.RowCount = settings.GetForsightPtNum();
    const MeasureModeT mode = settings.GetMeasMode();
    const bool halfSets = settings.GetMeasClass() == MeasureClassT::HalfSet;
    const short oneReading = StaBlockInfo::OneReading;
    // Gives 0 when the station's mode leaves this kind of angle out, whatever count the settings
    // hold, and OneReading for half sets, where the stored count is not used.
    const auto setsOf = [&](MeasureModeT without, int sets) -> short {
        if (mode == without) {
            return 0;
        }
        return halfSets ? oneReading : static_cast<short>(sets);
    };
    station.nHzSets = setsOf(MeasureModeT::VOnly, settings.GetHzSets());
    station.nVSets = setsOf(MeasureModeT::HzOnly, settings.GetVSets());

    // A block opens on the first ordinary observation, again on the first that carries the operator and date (a new
    // day's work in the same set-up), and on the first of a run; each at most once in a set-up.
    bool firstArmed = true;
    bool groupBArmed = true;
    bool runArmed = true;
    std::optional<std::size_t> block;
    // block moves on only if a new block was really opened. Otherwise later readings go on into
    // the previous block, or nowhere if there is none.
    const auto open = [&](bool observed) {
        if (observed && OpenBlock(station)) {
            block = Blocks.size() - 1;
        }
    };

    ForEachObservation(database, application, [&](const ObservationT& observation) {
        const DbMRVMeasurementResultAccessorC& result = observation.result;
        const SDI::QVRMeasDataC& reading = observation.reading;
        const int setNumber = result.GetSetsNumber();
        const bool observed = result.GetMeasStatus() == MeasureStatusT::Observed;
        const bool remeasured = result.GetMeasStatus() == MeasureStatusT::Remeasured;
        if (firstArmed && result.GetHalfSetNo() == 0) {
            // The flag is spent even when this observation opens nothing, so a later one can't
            // open the ordinary block in its place.
            firstArmed = false;
            open(setNumber != SetNumber::HalfSet && observed);
        }
        if (groupBArmed && result.GetbBasicMatterB()) {
            groupBArmed = false;
            // Disarms the run too: a run that comes after this record is filed in the block opened
            // here and gets none of its own.
            runArmed = false;
            open(observed);
        }
        if (runArmed && setNumber == SetNumber::HalfSet) {
            runArmed = false;
            open(observed);
        }

        // Both run markers share the first slot with set 1; set 3 goes to index 2. Any other
        // number below 1 turns negative and is refused by the test below.
        const int set = setNumber == SetNumber::RLSet ? 0 : setNumber == SetNumber::HalfSet ? 0 : setNumber - 1;
        const int face = reading.GetFace() == FaceKindT::FaceI    ? FsRowInfo::FaceI
                         : reading.GetFace() == FaceKindT::FaceII ? FsRowInfo::FaceII
                                                                  : -1;
        // Targets count from 1 to RowCount. The test below asks for block first, because its last
        // condition reads through it.
        const int target = result.GetForsightNo();
        // Only the rows of a block that this set-up opened take its readings.
        if (!block || set < 0 || set >= MaxSets || face < 0 || target < 1 || target > Blocks[*block].RowCount) {
            return Walk::On;
        }
        std::vector<double> distances;
        if (reading.Has(V::DistanceValid)) {
            // The flag tells whether the distance is a typed one, held in dSD1, or the reading's
            // own. Rounding comes before the adding, so SDSum is a sum of whole millimetres.
            distances.push_back(
                Millimetres(result.GetManualDistInputFlag() ? result.GetdSD1() : reading.GetSlopeDistance()));
        }
        if (reading.Has(V::DistanceValid) && result.GetbSD1()) {
            distances.push_back(Millimetres(result.GetdSD1()));
        }
        // An ordinary record needs valid data alone; a re-measurement must also include the value,
        // or it would overwrite angles that were meant to stay.
        const bool hz = reading.Has(V::HzValid) && (!remeasured || result.GetbIncludeHz());
        const bool v = reading.Has(V::VValid) && (!remeasured || result.GetbIncludeV());
        const bool sd = !distances.empty() && (!remeasured || result.GetbIncludeSD());
        // Leaving here keeps a record with nothing to file from changing the row's point ID and
        // reflector height.
        if (!hz && !v && !sd) {
            return Walk::On;
        }
        // In a block whose FirstRow is 5, target 3 has row 7. CurRow is left on the row that was
        // filed last.
        CurRow = static_cast<short>(Blocks[*block].FirstRow + target - 1);
        FsRowInfo& row = FsRows[static_cast<std::size_t>(CurRow)];
        row.PointId = observation.pointId;
        row.Hr = reading.GetReflectorHeight();
        if (hz) {
            row.HzRead[set][face] = WholeSeconds(reading.GetHz(), true);
        }
        if (v) {
            row.VRead[set][face] = WholeSeconds(reading.GetV(), false);
        }
        if (sd) {
            // A re-measurement takes the place of what its target, set and face had; a repeat adds to it.
            std::vector<double>& cell = row.SDRead[set][face];
            if (remeasured) {
                cell.clear();
            }
            cell.insert(cell.end(), distances.begin(), distances.end());
            // Summed afresh over all sets and faces, because a cleared cell takes distances out
            // that a running total would still hold. If 10.000 and 10.004 lie in two cells and the
            // second is re-measured as 10.002, the sum becomes 20.002 with a count of 2.
            row.SDSum = 0.0;
            row.SDCount = 0;
            for (const auto& bySet : row.SDRead) {
                for (const auto& byFace : bySet) {
                    for (const double distance : byFace) {
                        row.SDSum += distance;
                        ++row.SDCount;
                    }
                }
            }
        }
        return Walk::On;
    });
}

// Blocks and FsRows are cleared together, since a block finds its rows by their index in FsRows
// and would otherwise point at rows of an earlier analysis.
void SetsModelC::AnalyzeJob() {
    Blocks.clear();
    FsRows.clear();
    InJob(OnDbError::Tell, [this](ODM::DbDatabaseC& database) {
        // Newest first: the first block is the station being observed.
        ForEachStation(database, ODM::DbApplicationSortCriterionC::NewestFirst,
                       [&](const ODM::DbApplicationRefC& application, DbMRVApplSettingAccessorC& settings) {
                           AnalyzeStation(database, application, settings);
                           return Blocks.size() == 2 ? Walk::Stop : Walk::On;
                       });
    });
}

} // namespace MRV
