// The observer with a purpose, judged by what the exported file then holds against the geometry of each site.

#include "Faults.h"
#include "Surveyor.h"

namespace {

/// Seeds whose episodes reach every procedure: the walk, both runs, the radial shots, the take-backs and the slips.
constexpr int ShortEpisodes = 12;
/// The long form's ten thousand episodes, in shards that run side by side.
constexpr int LongEpisodes = 10'000;
constexpr int Shards = 40;

class JudgedObserver : public SurveyorC, public testing::WithParamInterface<int> {};

TEST_P(JudgedObserver, LeavesInTheFileWhatItStoredWhereTheSceneHasIt) {
    if (Faults::IsLong()) {
        constexpr int PerShard = LongEpisodes / Shards;
        Survey(1 + GetParam() * PerShard, PerShard);
    } else if (GetParam() == 0) {
        Survey(1, ShortEpisodes);
    }
}

INSTANTIATE_TEST_SUITE_P(Shards, JudgedObserver, testing::Range(0, Shards));

} // namespace
