/*
 * Maps the error code of an automatic height to the caller's token through the caller's map: a
 * code outside First to General counts as General, and one without an entry gives 0.
 */
#include "ATH_AutoHeightMsg.h"
#include "UTL_Diagnostics.h"

namespace ATH {

int AutoHeightMsgT::GetCustomErrorToken(const std::map<short, int>& customErrorMap) const {
    if (customErrorMap.empty()) {
        AssertionFailed("customErrorMap.size() > 0");
    }
    short code = errorCode;
    if (code < AutoHeightError::First || code > AutoHeightError::General) {
        code = AutoHeightError::General;
    }
    const auto found = customErrorMap.find(code);
    if (found != customErrorMap.end()) {
        return found->second;
    }
    AssertionFailed("Auto height error not available");
    return 0;
}

} // namespace ATH
