#include "Clock.h"

#include "Core/Services.h"
#include "Gui/Active.h"
#include "Instrument/Simulator.h"
#include "RMZ_Measurement.h"
#include "ScreenText.h"

namespace HOST::Console {

namespace {

/// How long the instrument stays idle before a script goes on, in milliseconds.
constexpr long long Rest = 1000;
/// Longer than any program of the field: an hour of simulated time, in milliseconds.
constexpr long long Longest = 3'600'000;

bool FireUntil(long long until) {
    if (!ClockC::Instance().FireNext(until)) {
        return false;
    }
    Screen::AfterEvent();
    return true;
}

bool IsMeasuring() {
    const auto* measurement = dynamic_cast<const RMZ::MeasurementC*>(GetActiveController());
    return measurement != nullptr && !measurement->IsReady();
}

} // namespace

std::optional<std::string> Settle() {
    ClockC& clock = ClockC::Instance();
    const long long giveUp = clock.GetNow() + Longest;
    while (true) {
        if (Simulator::IsBusy()) {
            if (!FireUntil(giveUp)) {
                return std::string("the instrument does not come to rest");
            }
            continue;
        }
        const long long until = clock.GetNow() + Rest;
        while (!Simulator::IsBusy() && FireUntil(until)) {
        }
        if (!Simulator::IsBusy()) {
            clock.Pass(until - clock.GetNow());
            return std::nullopt;
        }
    }
}

void RunUntilMeasuring() {
    const long long until = ClockC::Instance().GetNow() + Rest;
    while (!IsMeasuring() && FireUntil(until)) {
    }
}

} // namespace HOST::Console
