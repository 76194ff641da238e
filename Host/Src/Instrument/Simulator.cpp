/*
 * Models the instrument and its surroundings: a station, named targets, and a telescope held as a
 * true line of sight from which circle readings and distances are computed. Azimuth and zenith do
 * not depend on the face; GetCircles adds circle orientation, face and instrument errors, and
 * PointAt takes them off again. A distance is kept with a pointing counter and expires as soon as
 * the telescope moves. The functions in HOST::Simulator change this single shared instrument from
 * outside, and they forget the distance when the station or a target changes.
 */
#include "GEO_Angles.h"
#include "Instrument/Instrument.h"

#include <algorithm>
#include <cmath>

namespace HOST::Instrument {
namespace {

/// Automatic aiming finds a prism only this close to the line of sight.
constexpr double AimingReach = GEO::ArcDegree;
/// The beam of the distance meter: a prism further off the line of sight gives no distance.
constexpr double Beam = 5.0 * GEO::ArcMinute;
/// The telescope turns this fast on each axis, in radians per second.
constexpr double TurnSpeed = GEO::Pi / 2.0;
constexpr double MillisecondsPerSecond = 1000.0;
constexpr double Millimetre = 0.001;
/// A zenith angle stays this far from the vertical, where the horizontal direction is lost.
constexpr double SteepestSight = GEO::ArcSecond;

// Rounds to the nearest multiple of step, which must not be zero.
double Round(double value, double step) { return std::round(value / step) * step; }

struct WayT {
    double azimuth;
    double zenith;
    double distance;
};

// Azimuth counts from the X axis towards Y, and zenith is 0 straight up and half of Pi on the
// level. For differences of 3, 4 and 0 the level distance is 5, the azimuth about 0.927 and the
// zenith half of Pi.
WayT WayTo(const SDI::PositionC& from, const SDI::PositionC& to) {
    const double dx = to.GetX() - from.GetX();
    const double dy = to.GetY() - from.GetY();
    const double dh = to.GetH() - from.GetH();
    const double level = std::hypot(dx, dy);
    return {Normalize(std::atan2(dy, dx)), std::atan2(level, dh), std::hypot(level, dh)};
}

} // namespace

double Normalize(double angle) {
    // fmod keeps the sign, so a negative angle needs a full circle added: -0.5 becomes about
    // 5.783.
    const double reduced = std::fmod(angle, GEO::FullCircle);
    return reduced < 0.0 ? reduced + GEO::FullCircle : reduced;
}

int TurnDuration(double radians) {
    // A turn by a quarter of Pi adds 500 ms to the settling time.
    return Duration::TurnSettle + static_cast<int>(std::abs(radians) / TurnSpeed * MillisecondsPerSecond);
}

std::optional<int> FindReflector(const StringC& nameOrText) {
    for (std::size_t i = 0; i < Reflectors.size(); ++i) {
        if (nameOrText == StringC(Reflectors[i].name) || nameOrText == StringC(Reflectors[i].text)) {
            return static_cast<int>(i);
        }
    }
    return std::nullopt;
}

InstrumentC& InstrumentC::Get() {
    static InstrumentC* const instrument = new InstrumentC; // outlives every controller, also at exit
    return *instrument;
}

InstrumentC::InstrumentC() { Reset(); }

void InstrumentC::Reset() {
    station = {};
    targets.clear();
    stored.clear();
    options = {};
    // A fixed seed makes the noise repeat from one reset to the next.
    m_random.seed(0);
    reflector = 0;
    lastPrism = 0;
    reflectorHeight = 0.0F;
    aiming = true;
    atmosphere = {};
    orientation = {};
    tracking = false;
    m_azimuth = 0.0;
    m_zenith = GEO::Pi / 2.0;
    m_circle = 0.0;
    m_face = FaceT::FaceI;
    // Counted on and not set to zero, so that no earlier pointing value comes back.
    ++m_pointing;
    m_distance.reset();
    m_latest = {};
    m_latestId = 0;
}

CirclesT InstrumentC::GetCircles() const {
    const double collimation = options.collimation;
    if (m_face == FaceT::FaceI) {
        return {Normalize(m_azimuth + m_circle + collimation), m_zenith + options.index};
    }
    return {Normalize(m_azimuth + m_circle + GEO::Pi - collimation), GEO::FullCircle - m_zenith + options.index};
}

void InstrumentC::SetLineOfSight(double azimuth, double zenith) {
    azimuth = Normalize(azimuth);
    zenith = std::clamp(zenith, SteepestSight, GEO::Pi - SteepestSight);
    // Only a real movement makes the distance expire. Locking again on a prism that is already
    // sighted gives the same angles and keeps it.
    if (azimuth != m_azimuth || zenith != m_zenith) {
        m_azimuth = azimuth;
        m_zenith = zenith;
        ++m_pointing;
    }
}

// The inverse of GetCircles: the direction must be given as circle readings of the face passed
// along.
void InstrumentC::PointAt(CirclesT direction, FaceT face) {
    if (face != m_face) {
        m_face = face;
        ++m_pointing;
    }
    const double collimation = options.collimation;
    const double zenith = direction.v - options.index;
    if (face == FaceT::FaceI) {
        SetLineOfSight(direction.hz - m_circle - collimation, zenith);
    } else {
        SetLineOfSight(direction.hz - m_circle - GEO::Pi + collimation, GEO::FullCircle - zenith);
    }
}

// The line of sight stays the same and only the readings change, yet a distance measured before no
// longer counts.
void InstrumentC::ChangeFace() {
    m_face = m_face == FaceT::FaceI ? FaceT::FaceII : FaceT::FaceI;
    ++m_pointing;
}

bool InstrumentC::AimAt(const StringC& name) {
    const auto found = std::find_if(targets.begin(), targets.end(), [&](const TargetT& t) { return t.name == name; });
    if (found == targets.end()) {
        return false;
    }
    const WayT way = WayTo(station, found->position);
    SetLineOfSight(way.azimuth, way.zenith);
    return true;
}

// Shifts the circle by the difference to the present reading: if it shows 1.0 and 0.25 is wanted,
// it goes back by 0.75. The telescope does not move, so a distance stays valid.
void InstrumentC::OrientCircle(double hz) { m_circle = Normalize(m_circle + hz - GetCircles().hz); }

double InstrumentC::OffSight(const TargetT& target) const {
    const WayT way = WayTo(station, target.position);
    const double sight[] = {std::sin(m_zenith) * std::cos(m_azimuth), std::sin(m_zenith) * std::sin(m_azimuth),
                            std::cos(m_zenith)};
    const double to[] = {std::sin(way.zenith) * std::cos(way.azimuth), std::sin(way.zenith) * std::sin(way.azimuth),
                         std::cos(way.zenith)};
    const double dot = sight[0] * to[0] + sight[1] * to[1] + sight[2] * to[2];
    const double cross = std::hypot(sight[1] * to[2] - sight[2] * to[1], sight[2] * to[0] - sight[0] * to[2],
                                    sight[0] * to[1] - sight[1] * to[0]);
    // The angle between the two unit vectors, from 0 to Pi. atan2 stays accurate for the very
    // small angles that matter here, where an arc cosine would lose digits.
    return std::atan2(cross, dot);
}

const TargetT* InstrumentC::Nearest(double within) const {
    const TargetT* nearest = nullptr;
    double best = within;
    for (const TargetT& target : targets) {
        // A target at the station itself has no direction and cannot be sighted.
        if (WayTo(station, target.position).distance <= 0.0) {
            continue;
        }
        const double off = OffSight(target);
        // The limit itself still counts, and of two targets equally far off the later one in the
        // list wins.
        if (off <= best) {
            best = off;
            nearest = &target;
        }
    }
    return nearest;
}

// Turns onto the prism nearest to the line of sight within AimingReach; if there is none, the
// telescope stays where it is.
bool InstrumentC::LockOn() {
    const TargetT* target = Nearest(AimingReach);
    if (target == nullptr) {
        return false;
    }
    const WayT way = WayTo(station, target->position);
    SetLineOfSight(way.azimuth, way.zenith);
    return true;
}

const TargetT* InstrumentC::GetTargetInSight() const { return Nearest(Beam); }

// Needs a target within the beam, which is much narrower than the reach of aiming. On failure an
// earlier distance is left as it was.
bool InstrumentC::MeasureDistance() {
    const TargetT* target = GetTargetInSight();
    if (target == nullptr) {
        return false;
    }
    double distance = WayTo(station, target->position).distance;
    if (options.distanceNoise > 0.0) {
        distance += std::normal_distribution<double>(0.0, options.distanceNoise)(m_random);
    }
    // The counter ties the value to this line of sight; GetDistance compares it.
    m_distance = DistanceT{distance, m_pointing};
    return true;
}

std::optional<double> InstrumentC::GetDistance() const {
    if (m_distance && m_distance->pointing == m_pointing) {
        return m_distance->value;
    }
    return std::nullopt;
}

double InstrumentC::AngleNoise() {
    return options.angleNoise > 0.0 ? std::normal_distribution<double>(0.0, options.angleNoise)(m_random) : 0.0;
}

SDI::QVRMeasDataC InstrumentC::MakeReading(double hzNoise, double vNoise) const {
    const CirclesT circles = GetCircles();
    SDI::QVRMeasDataC reading;
    // Rounding can reach the full circle, as with 359 degrees 59 minutes 59.7 seconds, so the
    // result is normalized once more.
    reading.SetHz(Normalize(Round(Normalize(circles.hz + hzNoise), GEO::ArcSecond)));
    reading.SetV(Round(circles.v + vNoise, GEO::ArcSecond));
    reading.SetFace(m_face);
    unsigned valid = SDI::QVRMeasDataC::HzValid | SDI::QVRMeasDataC::VValid;
    if (const auto distance = GetDistance()) {
        reading.SetSlopeDistance(Round(*distance, Millimetre));
        valid |= SDI::QVRMeasDataC::DistanceValid;
    }
    reading.SetValidity(valid, ~valid);
    reading.SetReflectorName(Reflectors[reflector].name);
    reading.SetReflectorHeight(reflectorHeight);
    reading.SetPrismConstant(Reflectors[reflector].constant);
    reading.SetZltUsed(aiming);
    return reading;
}

const SDI::QVRMeasDataC& InstrumentC::Read() {
    // Drawn in a statement of its own, because C++ does not fix the order in which arguments are
    // evaluated. This way the same seed gives hz and v the same noise.
    const double hzNoise = AngleNoise();
    m_latest = MakeReading(hzNoise, AngleNoise());
    ++m_latestId;
    return m_latest;
}

// Free of noise; it neither replaces the latest reading nor draws from the random generator.
SDI::QVRMeasDataC InstrumentC::GetDisplay() const { return MakeReading(0.0, 0.0); }

SDI::PositionC InstrumentC::PositionOf(const SDI::QVRMeasDataC& reading) const {
    // Without a distance there is nothing to compute from, and the station's own position is
    // returned.
    if (!reading.Has(SDI::QVRMeasDataC::DistanceValid)) {
        return station;
    }
    double hz = reading.GetHz();
    double v = reading.GetV();
    // Brings a face II reading back to face I, with v between 0 and Pi.
    if (v > GEO::Pi) {
        hz -= GEO::Pi;
        v = GEO::FullCircle - v;
    }
    // The circle stands oriented, so the direction is taken as the azimuth.
    const double level = reading.GetSlopeDistance() * std::sin(v);
    // Heights start from the station and end below the prism: a level sight with reflector height
    // 1.5 gives a point 1.5 lower than the station.
    return {station.GetX() + level * std::cos(hz), station.GetY() + level * std::sin(hz),
            station.GetH() + reading.GetSlopeDistance() * std::cos(v) - reading.GetReflectorHeight()};
}

} // namespace HOST::Instrument

namespace HOST::Simulator {

using Instrument::InstrumentC;

// The programs are stopped first, so that none goes on with an instrument that has just been
// reset.
void Reset() {
    Instrument::Programs::Stop();
    InstrumentC::Get().Reset();
    Instrument::Programs::Start();
}

void Shutdown() { Instrument::Programs::Stop(); }

OptionsT& GetOptions() { return InstrumentC::Get().options; }

void SetSeed(unsigned seed) { InstrumentC::Get().Seed(seed); }

// The targets stay in place, but stored points and the distance belong to the old station and go.
void SetStation(const SDI::PositionC& axis) {
    InstrumentC& instrument = InstrumentC::Get();
    instrument.station = axis;
    instrument.stored.clear();
    instrument.ForgetDistance();
}

void PlaceTarget(const StringC& name, const SDI::PositionC& position) {
    InstrumentC& instrument = InstrumentC::Get();
    // The telescope does not move here, so the pointing counter alone would let a distance to the
    // old position live on.
    instrument.ForgetDistance();
    for (Instrument::TargetT& target : instrument.targets) {
        if (target.name == name) {
            target.position = position;
            return;
        }
    }
    instrument.targets.push_back({name, position});
}

bool RemoveTarget(const StringC& name) {
    auto& targets = InstrumentC::Get().targets;
    const auto erased = std::erase_if(targets, [&](const Instrument::TargetT& t) { return t.name == name; });
    InstrumentC::Get().ForgetDistance();
    return erased > 0;
}

bool AimAt(const StringC& name) { return InstrumentC::Get().AimAt(name); }

void SetFace(SDI::QVRMeasDataC::FaceKindT face) {
    // ChangeFace toggles, so it may be called only when the other face is wanted.
    if (InstrumentC::Get().GetFace() != face) {
        InstrumentC::Get().ChangeFace();
    }
}

void SetTracking(bool tracking) {
    InstrumentC& instrument = InstrumentC::Get();
    // Observers are notified only of a change, not when the same value is set again.
    if (instrument.tracking != tracking) {
        instrument.tracking = tracking;
        instrument.trackingSubject.Notify(0);
    }
}

std::vector<StringC> GetTargetNames() {
    std::vector<StringC> names;
    for (const Instrument::TargetT& target : InstrumentC::Get().targets) {
        names.push_back(target.name);
    }
    return names;
}

StringC GetTargetInSight() {
    const Instrument::TargetT* target = InstrumentC::Get().GetTargetInSight();
    // An empty name means that no target lies within the beam.
    return target == nullptr ? StringC() : target->name;
}

SDI::QVRMeasDataC GetDisplay() { return InstrumentC::Get().GetDisplay(); }

bool IsBusy() { return Instrument::Programs::IsBusy(); }

ActivityT GetActivity() { return Instrument::Programs::GetActivity(); }

} // namespace HOST::Simulator
