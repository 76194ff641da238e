#pragma once

#include "SDI_Records.h"

#include <string>
#include <vector>

/// The site and the instrument on it, as the drivers see them. Angles are radians, lengths metres.
namespace HOST::Simulator {

struct OptionsT {
    double collimation = 0.0; ///< added to Hz in face I, taken off in face II
    double index = 0.0;       ///< added to V in both faces
    double angleNoise = 0.0;  ///< standard deviations
    double distanceNoise = 0.0;
    bool motor = true;
    bool autoHeight = false;
    double axisHeight = 1.55;  ///< above the mark, as the automatic height measures it
    short autoHeightError = 0; ///< an ATH::AutoHeightError that the automatic height answers with instead
};

/// An empty site and a fresh instrument: face I, pointing north along the horizon, where its circle reads 0. Also
/// starts the measurement ticks.
void Reset();
/// Stops the ticks and drops every program.
void Shutdown();

OptionsT& GetOptions();
void SetSeed(unsigned seed);
void SetStation(const SDI::PositionC& axis);
/// Places a prism, or moves it.
void PlaceTarget(const StringC& name, const SDI::PositionC& position);
/// These two are false when there is no such prism.
bool RemoveTarget(const StringC& name);
bool AimAt(const StringC& name);
void SetFace(SDI::QVRMeasDataC::FaceKindT face);
/// The distance meter measures on and on, as when it is started on the instrument's own keys.
void SetTracking(bool tracking);

/// In the order they were placed.
std::vector<StringC> GetTargetNames();
/// Empty when no prism is in sight.
StringC GetTargetInSight();
/// The circles as they stand, without noise, and the distance if one was measured on this pointing.
SDI::QVRMeasDataC GetDisplay();
/// Whether a program is running or queued, or an automatic height is being measured.
bool IsBusy();

/// What the instrument is doing, as its own display says while it works.
enum class ActivityT { Idle, Turning, Aiming, MeasuringDistance, Recording, MeasuringHeight };
ActivityT GetActivity();

} // namespace HOST::Simulator
