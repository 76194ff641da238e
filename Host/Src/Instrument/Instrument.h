#pragma once

#include "HFX_Texts.h"
#include "Instrument/Simulator.h"
#include "OBS_Observer.h"

#include <array>
#include <optional>
#include <random>
#include <vector>

/// The simulated instrument behind the facade, the measuring programs and the drivers. Angles are radians, lengths
/// metres, X north, Y east, H up.
namespace HOST::Instrument {

using FaceT = SDI::QVRMeasDataC::FaceKindT;

struct ReflectorT {
    const wchar_t* name; ///< the instrument's own name, kept in each reading
    HFX::HostText text;  ///< what the observer sees
    float constant;      ///< metres, already applied to the distance
};

/// Round prism first: it is the one chosen at first.
inline constexpr std::array<ReflectorT, 7> Reflectors = {{
    {L"Ostrel Round Prism", HFX::HostText::RoundPrism, 0.0F},
    {L"Ostrel Allround Prism", HFX::HostText::AllroundPrism, 0.023F},
    {L"Ostrel Small Prism", HFX::HostText::SmallPrism, 0.0175F},
    {L"Ostrel Small Null", HFX::HostText::SmallNullPrism, 0.0F},
    {L"Ostrel Small Allround Prism", HFX::HostText::SmallAllroundPrism, 0.030F},
    {L"Ostrel Foil Target", HFX::HostText::FoilTarget, 0.034F},
    {L"Reflectorless", HFX::HostText::Reflectorless, 0.034F},
}};
inline constexpr int ReflectorlessIndex = 6;

/// The index of the reflector of that name or shown text; none for an unknown one.
std::optional<int> FindReflector(const StringC& nameOrText);

/// The two circles as they read, in the face of the reading.
struct CirclesT {
    double hz;
    double v;
};

struct TargetT {
    StringC name;
    SDI::PositionC position;
};

/// An observation stored from the present station, for the map.
struct StoredPointT {
    StringC id;
    SDI::PositionC position;
    /// Whether the observation had a distance; without one the position is the station's.
    bool ranged = false;
    /// Where it is stored: the job and the measurement's row, by which the map asks whether the job still holds it.
    StringC job;
    std::int64_t measurement = 0;
};

class InstrumentC {
public:
    static InstrumentC& Get();

    /// An empty site and a fresh instrument.
    void Reset();

    // The site.
    SDI::PositionC station;
    std::vector<TargetT> targets;
    std::vector<StoredPointT> stored;
    Simulator::OptionsT options;
    void Seed(unsigned seed) { m_random.seed(seed); }

    // Settings that the facade reads and commits.
    int reflector = 0;
    int lastPrism = 0; ///< the prism that a change back from reflectorless returns to
    float reflectorHeight = 0.0F;
    bool aiming = true;
    SDI::AtmosphereC atmosphere;
    SDI::OrientationC orientation;
    bool tracking = false;
    OBS::SubjectC trackingSubject;

    FaceT GetFace() const { return m_face; }
    /// The circles of the present line of sight, without noise.
    CirclesT GetCircles() const;
    /// Turns so that the circles read this direction in this face.
    void PointAt(CirclesT direction, FaceT face);
    /// The other face, on the same line of sight.
    void ChangeFace();
    bool AimAt(const StringC& name);
    /// Turns the circle so that the present line of sight reads `hz` in the present face.
    void OrientCircle(double hz);

    /// Locks on the prism nearest the line of sight within one degree; false when there is none.
    bool LockOn();
    /// The prism in the beam of the distance meter.
    const TargetT* GetTargetInSight() const;
    /// Measures a distance to the prism in sight; false when there is none.
    bool MeasureDistance();
    void ForgetDistance() { m_distance.reset(); }
    /// The distance, if one was measured on the present pointing and not yet stored.
    std::optional<double> GetDistance() const;

    /// A fresh reading of both circles, with the distance of this pointing; it becomes the latest.
    const SDI::QVRMeasDataC& Read();
    /// The reading as it stands, without noise.
    SDI::QVRMeasDataC GetDisplay() const;
    const SDI::QVRMeasDataC& GetLatest() const { return m_latest; }
    short GetLatestId() const { return m_latestId; }

    /// Where the reading puts the reflector; the station for a reading without distance.
    SDI::PositionC PositionOf(const SDI::QVRMeasDataC& reading) const;

private:
    InstrumentC();

    double AngleNoise();
    SDI::QVRMeasDataC MakeReading(double hzNoise, double vNoise) const;
    void SetLineOfSight(double azimuth, double zenith);
    /// The angle between the line of sight and the way to the prism.
    double OffSight(const TargetT& target) const;
    const TargetT* Nearest(double within) const;

    std::mt19937 m_random;
    double m_azimuth = 0.0; ///< of the line of sight, from north to east
    double m_zenith = 0.0;
    double m_circle = 0.0; ///< what the horizontal circle reads minus the azimuth, in face I and without collimation
    FaceT m_face = FaceT::FaceI;
    unsigned m_pointing = 0; ///< counts every movement of the line of sight
    struct DistanceT {
        double value;
        unsigned pointing;
    };
    std::optional<DistanceT> m_distance;
    SDI::QVRMeasDataC m_latest;
    short m_latestId = 0;
};

/// A direction brought into [0, 2π).
double Normalize(double angle);

/// The time each kind of work takes, in milliseconds of the host's clock.
namespace Duration {
inline constexpr int Shot = 1500;
/// The first part of a shot with automatic aiming on: the search for the prism, before the distance.
inline constexpr int Aim = 500;
inline constexpr int FaceChange = 3000;
inline constexpr int Record = 200;
inline constexpr int TurnSettle = 400;
inline constexpr int AutoHeight = 2000;
/// What asking the instrument for its state takes.
inline constexpr int Poll = 20;
} // namespace Duration

/// The measuring programs: their ticks start and stop with the site.
namespace Programs {
void Start();
/// Stops the ticks and drops every program and automatic height.
void Stop();
bool IsBusy();
Simulator::ActivityT GetActivity();
} // namespace Programs

/// Milliseconds for a turn of the telescope through that many radians on its faster axis.
int TurnDuration(double radians);

} // namespace HOST::Instrument
