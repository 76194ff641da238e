#pragma once

#include "ZktReader.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

/// The site of one episode and what the observer's own book says he stored there: all that the judge knows besides
/// the exported file.
namespace Judge {

/// A point of the site in metres: X north, Y east, H of the prism (of the axis for the station).
struct PointT {
    double x = 0.0;
    double y = 0.0;
    double h = 0.0;
};

/// The site and the instrument of one episode.
struct SceneT {
    PointT station;
    std::string backSight; ///< the name of the back sight among the prisms
    std::map<std::string, PointT> prisms;
    double collimation = 0.0;   ///< seconds
    double index = 0.0;         ///< seconds
    double angleNoise = 0.0;    ///< seconds, one standard deviation
    double distanceNoise = 0.0; ///< millimetres, one standard deviation
    int seed = 0;
    bool motor = true;
    /// Coordinate mode: the station's mark and the back sight are control points of the job.
    bool controls = false;
    std::string stationMark;
    double instrumentHeight = 0.0; ///< the axis above the mark, metres
};

/// The script lines that set the scene up on a fresh host.
std::vector<std::string> SceneLines(const SceneT& scene);

/// Horizontal azimuth, zenith angle and slope distance from the station's axis to a prism, radians and metres.
double Azimuth(const SceneT& scene, const std::string& prism);
double Zenith(const SceneT& scene, const std::string& prism);
double Slope(const SceneT& scene, const std::string& prism);

/// What the observer did to get a reading.
enum class ProcedureT { Station, HalfSet, RLSet, Radial };
const char* Name(ProcedureT procedure);

/// One reading that the screen reported stored and that nothing took back since.
struct ShotT {
    std::string id;
    std::string prism; ///< where the telescope pointed when the angles were read
    int face = 1;      ///< of a one-face reading; both faces in an RL-set run and a walk
    /// Where the telescope pointed when the distance was measured; empty where the reading carries none.
    std::string distancePrism;
    std::optional<double> typed; ///< a distance typed by the observer, metres
    /// Of an RL-set run: one face taken back, so the target may stand in both faces or in none.
    bool partial = false;
};

/// One station set-up or run as the observer's book has it.
struct BlockT {
    ProcedureT procedure = ProcedureT::Station;
    int shots = 2; ///< distance shots a pointing in a run or radial shots
    /// The distance sets that the observer chose for a station measured with distances; 0 where he did not say.
    int distanceSets = 0;
    /// How often each set of a station was walked; none for the first round alone.
    std::map<int, int> walks;
    /// Ended as the application ended: the file may hold the block whole or not at all.
    bool wholeOrNone = false;
    std::vector<ShotT> readings; ///< the station's first round with its back sight, or a run's targets
};

struct BookT {
    std::vector<BlockT> blocks;
    /// Where each identifier the observer typed was aimed; one identifier is never typed for two prisms.
    std::map<std::string, std::string> prismOf;
};

/// Checks the file's lines against the scene's geometry and the book, and the points that the job computed against
/// the scene; returns each fault in words, none when the file holds what the observer stored and nothing else, every
/// reading and every point where the scene puts it.
std::vector<std::string> Check(const SceneT& scene, const BookT& book, const std::vector<ZktLineT>& file,
                               const std::map<std::string, PointT>& computed);

} // namespace Judge
