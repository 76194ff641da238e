#pragma once

#include "OBS_Observer.h"

#include <map>

namespace ATH {

/// The error codes of the automatic height. A code outside First to General counts as General.
namespace AutoHeightError {
enum : short {
    None = 0,
    First = 250,
    TooLow = 252,
    TooHigh = 253,
    NotLevel = 255,
    NoSignal = 256,
    TooBright = 257,
    Unsteady = 258,
    General = 274,
};
}

/// The outcome of an automatic height measurement.
struct AutoHeightMsgT : BSS::TSK::MsgObjectI {
    short errorCode = AutoHeightError::None;
    double height = 0.0;

    /// The token that the table gives for this message's error; 0 and an assertion report when it has none.
    int GetCustomErrorToken(const std::map<short, int>& customErrorMap) const;
};

} // namespace ATH
