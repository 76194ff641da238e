// The restless observer on a fresh field: whatever is pressed, the host neither crashes nor hangs nor loses the screen.

#include "Faults.h"
#include "Walker.h"

namespace {

/// Walks of their own, each from a fresh host.
constexpr int RestlessSeeds = 4;

class RestlessObserver : public RestlessC, public testing::WithParamInterface<int> {};

TEST_P(RestlessObserver, NeitherCrashesNorHangsNorLosesTheScreen) {
    // The long form spreads a million steps over the seeds.
    Walk(GetParam(), Faults::IsLong() ? 1'000'000 / RestlessSeeds : 1500);
}

INSTANTIATE_TEST_SUITE_P(Seeds, RestlessObserver, testing::Range(1, 1 + RestlessSeeds));

} // namespace
