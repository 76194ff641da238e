#include "Judge.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <set>
#include <sstream>
#include <tuple>

namespace Judge {
namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Second = Pi / 180.0 / 3600.0;
constexpr double Millimetre = 0.001;
/// How many standard deviations of the noise a reading may stray before the judge calls it wrong: far enough out
/// that ten thousand episodes give no false alarm.
constexpr double NoiseBound = 6.0;
/// The file's angles are whole seconds and its distances whole millimetres; each rounding adds half of one.
constexpr double AngleRounding = 1.5;
constexpr double DistanceRounding = 1.5;
/// A computed point closes within 3 mm where the readings are free of noise.
constexpr double PointRounding = 0.003;
constexpr double EarthRadius = 6'371'000.0;

/// The fields of an F line by position.
namespace Field {
constexpr std::size_t Id = 0;
constexpr std::size_t FaceSetTarget = 3;
constexpr std::size_t Hz = 4;
constexpr std::size_t V = 5;
constexpr std::size_t Slope = 6;
constexpr std::size_t FirstShot = 7;
constexpr std::size_t Flags = 10;
constexpr std::size_t Count = 11;
} // namespace Field

/// The number of digits of a D line's target count, at the end of its number field.
constexpr std::size_t TargetCountDigits = 3;
constexpr std::size_t NumberField = 4;
/// Where the D line's number field holds the distance sets, and how a run's begins.
constexpr std::size_t DistanceSetsDigit = 2;
constexpr const char* RunSetDigits = "99";
/// The set number of every line of a run or of radial shots.
constexpr int RunSet = 9;

std::string Text(double value, int decimals) {
    std::ostringstream text;
    text.setf(std::ios::fixed);
    text.precision(decimals);
    text << value;
    return text.str();
}

/// Seconds from b to a, the short way round.
double SecondsApart(double a, double b) {
    double difference = std::fmod(a - b, 2.0 * Pi);
    if (difference > Pi) {
        difference -= 2.0 * Pi;
    } else if (difference < -Pi) {
        difference += 2.0 * Pi;
    }
    return difference / Second;
}

/// Radians of an angle text "D.MMSS"; nothing for an empty or malformed text.
std::optional<double> FromDms(const std::string& text) {
    const std::size_t point = text.find('.');
    if (text.empty() || point == std::string::npos || text.size() != point + 5) {
        return std::nullopt;
    }
    const int degrees = std::stoi(text.substr(0, point));
    const int minutes = std::stoi(text.substr(point + 1, 2));
    const int seconds = std::stoi(text.substr(point + 3, 2));
    return (degrees + minutes / 60.0 + seconds / 3600.0) * Pi / 180.0;
}

std::optional<double> FromText(const std::string& text) {
    if (text.empty()) {
        return std::nullopt;
    }
    try {
        return std::stod(text);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

/// One F line, read.
struct ReadingT {
    std::string text;
    std::string id;
    int face = 1;
    int set = 0;
    int target = 0;
    int section = 0; ///< which E line of its group it stands under
    std::optional<double> hz, v, slope, firstShot;
    bool typed = false;
    bool backSight = false; ///< read on the back sight, whatever its number
    bool IsBackSight() const { return backSight; }
};

/// The lines from one D line to the next: one station set-up or run as the file gives it.
struct GroupT {
    std::string d;
    std::string number; ///< the D line's number field
    int targetCount = -1;
    std::vector<ReadingT> readings;
};

std::vector<GroupT> Groups(const std::vector<ZktLineT>& file, const std::string& backSight,
                           std::vector<std::string>& faults) {
    std::vector<GroupT> groups;
    int section = 0;
    for (const ZktLineT& line : file) {
        if (line.kind == "D") {
            GroupT group;
            group.d = line.text;
            if (line.fields.size() > NumberField && line.fields[NumberField].size() > TargetCountDigits) {
                const std::string& number = line.fields[NumberField];
                group.number = number;
                group.targetCount = std::stoi(number.substr(number.size() - TargetCountDigits));
            }
            groups.push_back(std::move(group));
            section = 0;
        } else if (line.kind == "E") {
            ++section;
        } else if (line.kind == "F") {
            if (groups.empty() || line.fields.size() < Field::Count) {
                faults.push_back("an F line without its D line or short of fields: " + line.text);
                continue;
            }
            ReadingT reading;
            reading.text = line.text;
            reading.id = line.fields[Field::Id];
            reading.backSight = reading.id == backSight;
            const std::string& fst = line.fields[Field::FaceSetTarget];
            if (fst.size() < 5 || (fst[0] != 'r' && fst[0] != 'l')) {
                faults.push_back("a face, set and target field that reads nothing: " + line.text);
                continue;
            }
            reading.face = fst[0] == 'r' ? 1 : 2;
            reading.set = std::stoi(fst.substr(1, fst.size() - 1 - TargetCountDigits));
            reading.target = std::stoi(fst.substr(fst.size() - TargetCountDigits));
            reading.section = section;
            reading.hz = FromDms(line.fields[Field::Hz]);
            reading.v = FromDms(line.fields[Field::V]);
            reading.slope = FromText(line.fields[Field::Slope]);
            reading.firstShot = FromText(line.fields[Field::FirstShot]);
            reading.typed = line.fields[Field::Flags] == "001";
            groups.back().readings.push_back(std::move(reading));
        }
    }
    return groups;
}

using KeyT = std::tuple<std::string, int, int>; ///< identifier, face, set

std::string Describe(const KeyT& key) {
    return std::get<0>(key) + " face " + (std::get<1>(key) == 1 ? "I" : "II") + " set " +
           std::to_string(std::get<2>(key));
}

/// What one block of the book must leave in the file: each reading once per face and set.
std::multiset<KeyT> Expected(const BlockT& block) {
    std::multiset<KeyT> expected;
    switch (block.procedure) {
    case ProcedureT::Station:
        if (block.walks.empty()) {
            // A station of its first round alone goes out as one of radial shots.
            for (const ShotT& shot : block.readings) {
                expected.insert({shot.id, shot.face, RunSet});
            }
        } else {
            // Each walk of a set reads every target of the round in both faces.
            for (const auto& [set, walks] : block.walks) {
                for (int walk = 0; walk < walks; ++walk) {
                    for (const ShotT& shot : block.readings) {
                        expected.insert({shot.id, 1, set});
                        expected.insert({shot.id, 2, set});
                    }
                }
            }
        }
        break;
    case ProcedureT::RLSet:
        for (const ShotT& shot : block.readings) {
            if (shot.partial) {
                continue;
            }
            expected.insert({shot.id, 1, RunSet});
            expected.insert({shot.id, 2, RunSet});
        }
        break;
    case ProcedureT::HalfSet:
    case ProcedureT::Radial:
        for (const ShotT& shot : block.readings) {
            expected.insert({shot.id, shot.face, RunSet});
        }
        break;
    }
    return expected;
}

class CheckerC {
public:
    CheckerC(const SceneT& scene, const BookT& book) : m_scene(scene), m_book(book) {
        for (std::size_t b = 0; b < book.blocks.size(); ++b) {
            for (const ShotT& shot : book.blocks[b].readings) {
                if (shot.prism != scene.backSight || book.blocks[b].procedure == ProcedureT::Station) {
                    m_blockOf[shot.id] = static_cast<int>(b);
                }
            }
        }
    }

    std::vector<std::string> Run(const std::vector<ZktLineT>& file) {
        std::vector<GroupT> groups = Groups(file, m_scene.backSight, m_faults);
        // Which block of the book each group holds, by the identifiers of its fore sights. A block may come as
        // several groups where the file repeats its header.
        std::map<int, std::vector<const GroupT*>> byBlock;
        for (const GroupT& group : groups) {
            std::set<int> blocks;
            bool foreSight = false;
            for (const ReadingT& reading : group.readings) {
                if (reading.IsBackSight()) {
                    continue;
                }
                foreSight = true;
                const auto found = m_blockOf.find(reading.id);
                if (found == m_blockOf.end()) {
                    Fault(group, "a reading that the observer did not store, or took back: " + reading.text);
                } else {
                    blocks.insert(found->second);
                }
            }
            if (!foreSight) {
                Fault(group, "a block that holds only its back sight");
                continue;
            }
            if (blocks.size() > 1) {
                Fault(group, "one block holds the readings of " + std::to_string(blocks.size()) + " procedures");
            }
            if (!blocks.empty()) {
                byBlock[*blocks.begin()].push_back(&group);
            }
        }
        for (std::size_t b = 0; b < m_book.blocks.size(); ++b) {
            const BlockT& block = m_book.blocks[b];
            const auto found = byBlock.find(static_cast<int>(b));
            if (found == byBlock.end()) {
                if (!Expected(block).empty() && !block.wholeOrNone) {
                    m_faults.push_back(std::string(Name(block.procedure)) + " " + std::to_string(b + 1) +
                                       ": the observer stored readings that the file lacks");
                }
                continue;
            }
            CheckBlock(block, found->second);
        }
        return std::move(m_faults);
    }

private:
    void Fault(const GroupT& group, const std::string& what) { m_faults.push_back(what + "\n    under " + group.d); }

    void CheckBlock(const BlockT& block, const std::vector<const GroupT*>& groups) {
        const GroupT& first = *groups.front();
        std::vector<const ReadingT*> readings;
        for (const GroupT* group : groups) {
            for (const ReadingT& reading : group->readings) {
                readings.push_back(&reading);
            }
        }
        // Each reading stored once per face and set, and nothing else.
        std::multiset<KeyT> expected = Expected(block);
        std::multiset<KeyT> backSights;
        std::multiset<KeyT> found;
        for (const ReadingT* reading : readings) {
            const KeyT key{reading->id, reading->face, reading->set};
            if (reading->IsBackSight() && block.procedure != ProcedureT::Station) {
                backSights.insert(key);
            } else {
                found.insert(key);
            }
        }
        for (const KeyT& key : expected) {
            const auto count = found.count(key);
            if (count == 0) {
                Fault(first, "stored but missing: " + Describe(key));
            } else if (count != expected.count(key)) {
                Fault(first, "stands " + std::to_string(count) + " times where the observer read it " +
                                 std::to_string(expected.count(key)) + " times: " + Describe(key));
            }
        }
        for (const ShotT& shot : block.readings) {
            // A target that lost one face may stand in both or in none, never in one.
            if (shot.partial) {
                const auto faceI = found.count({shot.id, 1, RunSet});
                const auto faceII = found.count({shot.id, 2, RunSet});
                if (faceI != faceII || faceI > 1) {
                    Fault(first, "an RL-set target whose face was taken back stands in " + std::to_string(faceI) +
                                     " face I and " + std::to_string(faceII) + " face II readings: " + shot.id);
                }
                expected.insert({shot.id, 1, RunSet});
                expected.insert({shot.id, 2, RunSet});
            }
        }
        for (const KeyT& key : found) {
            if (expected.count(key) == 0 && m_blockOf.contains(std::get<0>(key))) {
                Fault(first, "never read so: " + Describe(key));
            }
        }
        // A walk's readings stand under an E line of their own: one reading of a target, face and set in each.
        std::set<std::tuple<const GroupT*, int, KeyT>> inSection;
        for (const GroupT* group : groups) {
            for (const ReadingT& reading : group->readings) {
                if (!inSection.insert({group, reading.section, KeyT{reading.id, reading.face, reading.set}}).second) {
                    Fault(*group, "two readings of one target, face and set under one E line: " + reading.text);
                }
            }
        }
        for (const KeyT& key : backSights) {
            if (backSights.count(key) > 1) {
                Fault(first, "the back sight stands twice: " + Describe(key));
                break;
            }
        }
        if (block.procedure == ProcedureT::RLSet) {
            std::set<int> faces;
            for (const KeyT& key : backSights) {
                faces.insert(std::get<1>(key));
            }
            if (faces.size() != 2) {
                Fault(first, "an RL-set run without its back sight in both faces");
            }
        }

        // Targets numbered from the back sight without a gap, and counted so by the D line.
        std::set<int> targets;
        for (const ReadingT* reading : readings) {
            targets.insert(reading->target);
        }
        if (!targets.empty() && (*targets.begin() != 1 || *targets.rbegin() != static_cast<int>(targets.size()))) {
            Fault(first, "the target numbers leave a gap");
        }
        if (first.targetCount != static_cast<int>(targets.size())) {
            Fault(first, "the D line counts " + std::to_string(first.targetCount) + " targets where the block holds " +
                             std::to_string(targets.size()));
        }
        // A station of sets says in its D line the distance sets it was set up with.
        if (block.procedure == ProcedureT::Station && block.distanceSets > 0 && !block.walks.empty() &&
            first.number.size() > DistanceSetsDigit && !first.number.starts_with(RunSetDigits) &&
            first.number[DistanceSetsDigit] - '0' != block.distanceSets) {
            Fault(first, "the D line says " + std::string(1, first.number[DistanceSetsDigit]) +
                             " distance sets where the observer chose " + std::to_string(block.distanceSets));
        }
        // One target, one number; the back sight's is 1.
        std::map<int, std::string> idOfTarget;
        for (const ReadingT* reading : readings) {
            if (reading->IsBackSight() != (reading->target == 1)) {
                Fault(first, "target number 1 is the back sight's alone: " + reading->text);
            }
            const auto [at, fresh] = idOfTarget.emplace(reading->target, reading->id);
            if (!fresh && at->second != reading->id) {
                Fault(first,
                      "target " + std::to_string(reading->target) + " is both " + at->second + " and " + reading->id);
            }
        }

        for (const ReadingT* reading : readings) {
            CheckGeometry(block, first, *reading, readings);
        }
    }

    const ShotT* Shot(const BlockT& block, const std::string& id) const {
        for (const ShotT& shot : block.readings) {
            if (shot.id == id) {
                return &shot;
            }
        }
        return nullptr;
    }

    /// Direction to the back sight of its own block and set, zenith and distance against the scene.
    void CheckGeometry(const BlockT& block, const GroupT& group, const ReadingT& reading,
                       const std::vector<const ReadingT*>& readings) {
        const auto prism = m_book.prismOf.find(reading.id);
        const std::string target = reading.IsBackSight()           ? m_scene.backSight
                                   : prism == m_book.prismOf.end() ? ""
                                                                   : prism->second;
        if (target.empty()) {
            return;
        }
        const double noise = NoiseBound * m_scene.angleNoise;
        if (reading.hz && !reading.IsBackSight()) {
            const ReadingT* sameFace = nullptr;
            const ReadingT* otherFace = nullptr;
            for (const ReadingT* other : readings) {
                if (other->IsBackSight() && other->hz && other->set == reading.set &&
                    other->section == reading.section) {
                    (other->face == reading.face ? sameFace : otherFace) = other;
                }
            }
            const ReadingT* backSight = sameFace != nullptr ? sameFace : otherFace;
            if (backSight == nullptr) {
                Fault(group, "a direction without a back sight in its set to reduce it to: " + reading.text);
            } else {
                const double faceTurn = reading.face == backSight->face ? 0.0 : Pi;
                const double reduced = *reading.hz - *backSight->hz - faceTurn;
                const double truth = Azimuth(m_scene, target) - Azimuth(m_scene, m_scene.backSight);
                // The collimation cancels within a face and counts twice across faces; a run's copy of a back
                // sight read in face II carries it as a face-I reading, so it may count twice in one face too.
                const double tolerance =
                    noise * std::numbers::sqrt2 + AngleRounding + 2.0 * std::abs(m_scene.collimation);
                const double off = SecondsApart(reduced, truth);
                if (std::abs(off) > tolerance) {
                    Fault(group, "the direction stands " + Text(off, 0) + "\" from the scene's (" + target +
                                     " reduced to " + backSight->text.substr(0, backSight->text.size() - 1) +
                                     "): " + reading.text);
                }
            }
        }
        // A typed distance goes with a level sight.
        if (reading.v && !reading.typed) {
            const double zenith = Zenith(m_scene, target);
            const double truth = reading.face == 1 ? zenith : 2.0 * Pi - zenith;
            const double off = SecondsApart(*reading.v, truth);
            if (std::abs(off) > noise + AngleRounding + std::abs(m_scene.index)) {
                Fault(group, "the zenith angle stands " + Text(off, 0) + "\" from the scene's (" + target +
                                 "): " + reading.text);
            }
        }
        const ShotT* shot = Shot(block, reading.id);
        const double distanceTolerance = (NoiseBound * m_scene.distanceNoise + DistanceRounding) * Millimetre;
        std::optional<double> truth;
        if (reading.typed) {
            if (shot != nullptr && shot->typed) {
                truth = shot->typed;
            } else if (shot != nullptr) {
                Fault(group, "a typed distance where the observer measured one: " + reading.text);
            }
        } else if (shot != nullptr && !shot->distancePrism.empty()) {
            truth = Slope(m_scene, shot->distancePrism);
        } else {
            truth = Slope(m_scene, target);
        }
        if (reading.slope && truth && std::abs(*reading.slope - *truth) > distanceTolerance) {
            Fault(group, "the slope distance is " + Text(*reading.slope, 3) + " where the scene gives " +
                             Text(*truth, 3) + ": " + reading.text);
        }
        if (!reading.slope && !reading.IsBackSight() && block.procedure != ProcedureT::Station && shot != nullptr &&
            (shot->typed || !shot->distancePrism.empty())) {
            Fault(group,
                  "a reading stored with the distance the observer measured for it, written without: " + reading.text);
        }
        if (reading.firstShot) {
            if (block.procedure != ProcedureT::Station && block.procedure != ProcedureT::RLSet && block.shots == 1) {
                Fault(group, "a first of two shots in a run of one shot: " + reading.text);
            } else if (!reading.typed && truth && std::abs(*reading.firstShot - *truth) > distanceTolerance) {
                Fault(group, "the first of two shots is " + Text(*reading.firstShot, 3) + " where the scene gives " +
                                 Text(*truth, 3) + ": " + reading.text);
            }
        }
    }

    const SceneT& m_scene;
    const BookT& m_book;
    std::map<std::string, int> m_blockOf;
    std::vector<std::string> m_faults;
};

/// How far a computed point may stand from the scene's, in plan and in height: the noise of the angles and the
/// distance over the sight, and the few millimetres of the marks' and prisms' rounding. A point computed from one
/// face keeps the collimation in its direction and the index error in its zenith angle, and the orientation and a
/// run's copy of the back sight may carry them again from other faces; the zenith angle's error moves the point in
/// plan too on a steep sight. Its height is reduced for the earth's curvature and refraction, which the site's
/// straight sights do not know: up to d²/2R.
struct ClosureT {
    double level = 0.0;
    double height = 0.0;
};

ClosureT Closure(const SceneT& scene, const std::string& prism) {
    const double sight = Slope(scene, prism);
    const double zenith = Zenith(scene, prism);
    const double noise = 2.0 * NoiseBound * scene.angleNoise;
    const double direction = (noise + 4.0 * std::abs(scene.collimation)) * Second;
    const double vertical = (noise + 4.0 * std::abs(scene.index)) * Second;
    const double distance = NoiseBound * scene.distanceNoise * Millimetre + PointRounding;
    const double level = std::sin(zenith) * sight;
    return {direction * level + vertical * sight * std::abs(std::cos(zenith)) + distance,
            vertical * level + level * level / (2.0 * EarthRadius) + distance};
}

} // namespace

std::vector<std::string> SceneLines(const SceneT& scene) {
    std::vector<std::string> lines;
    const auto point = [](const PointT& at) { return Text(at.x, 3) + " " + Text(at.y, 3) + " " + Text(at.h, 3); };
    lines.push_back("station " + point(scene.station));
    for (const auto& [name, at] : scene.prisms) {
        lines.push_back("target " + name + " " + point(at));
    }
    lines.push_back("instrument collimation " + Text(scene.collimation, 1));
    lines.push_back("instrument index " + Text(scene.index, 1));
    lines.push_back("instrument angle-noise " + Text(scene.angleNoise, 1));
    lines.push_back("instrument distance-noise " + Text(scene.distanceNoise, 1));
    lines.push_back("instrument seed " + std::to_string(scene.seed));
    lines.push_back(std::string("instrument motor ") + (scene.motor ? "yes" : "no"));
    if (scene.controls) {
        PointT mark = scene.station;
        mark.h -= scene.instrumentHeight;
        lines.push_back("control " + scene.stationMark + " " + point(mark));
        lines.push_back("control " + scene.backSight + " " + point(scene.prisms.at(scene.backSight)));
    }
    return lines;
}

double Azimuth(const SceneT& scene, const std::string& prism) {
    const PointT& to = scene.prisms.at(prism);
    return std::atan2(to.y - scene.station.y, to.x - scene.station.x);
}

double Zenith(const SceneT& scene, const std::string& prism) {
    const PointT& to = scene.prisms.at(prism);
    return std::atan2(std::hypot(to.x - scene.station.x, to.y - scene.station.y), to.h - scene.station.h);
}

double Slope(const SceneT& scene, const std::string& prism) {
    const PointT& to = scene.prisms.at(prism);
    return std::hypot(to.x - scene.station.x, to.y - scene.station.y, to.h - scene.station.h);
}

const char* Name(ProcedureT procedure) {
    switch (procedure) {
    case ProcedureT::Station:
        return "station";
    case ProcedureT::HalfSet:
        return "half-set run";
    case ProcedureT::RLSet:
        return "RL-set run";
    case ProcedureT::Radial:
        return "radial shots";
    }
    return "";
}

std::vector<std::string> Check(const SceneT& scene, const BookT& book, const std::vector<ZktLineT>& file,
                               const std::map<std::string, PointT>& computed) {
    std::vector<std::string> faults = CheckerC(scene, book).Run(file);
    std::set<std::string> typed;
    for (const BlockT& block : book.blocks) {
        for (const ShotT& shot : block.readings) {
            if (shot.typed) {
                typed.insert(shot.id);
            }
        }
    }
    for (const auto& [id, at] : computed) {
        const auto prism = book.prismOf.find(id);
        if (prism == book.prismOf.end() || !scene.prisms.contains(prism->second)) {
            continue;
        }
        const PointT& truth = scene.prisms.at(prism->second);
        const ClosureT closure = Closure(scene, prism->second);
        // A typed distance may be taken on the slope or on the level: its point is judged across its line alone.
        const double toX = truth.x - scene.station.x;
        const double toY = truth.y - scene.station.y;
        const double across =
            std::abs((at.x - scene.station.x) * toY - (at.y - scene.station.y) * toX) / std::hypot(toX, toY);
        const double level = typed.contains(id) ? across : std::hypot(at.x - truth.x, at.y - truth.y);
        const double height = std::abs(at.h - truth.h);
        if (level > closure.level || (!typed.contains(id) && height > closure.height)) {
            faults.push_back("the job computes " + id + " at " + Text(at.x, 3) + " " + Text(at.y, 3) + " " +
                             Text(at.h, 3) + ", " + Text(level, 3) + " m in plan and " + Text(height, 3) +
                             " m in height from the scene's " + Text(truth.x, 3) + " " + Text(truth.y, 3) + " " +
                             Text(truth.h, 3));
        }
    }
    return faults;
}

} // namespace Judge
