// The observer with a purpose, judged by what the exported file then holds against the geometry of each site.

#include "Faults.h"
#include "Surveyor.h"

#include <array>
#include <cstdlib>
#include <numeric>
#include <sstream>
#include <string>

namespace {

/// Episodes that between them reach every procedure: walks of all sets and of one, by the instrument and guided,
/// stopped and left by Esc; half-set and RL-set runs; radial shots; coordinate mode; a second station; take-backs;
/// lost prisms with retry, aiming off and the end; typed distances; the tabs and the map; orienting anew; the face
/// turned by hand; runs left, quit and given up; each class type and measure mode. And the paths where stored
/// readings once went wrong: runs and coordinates after a face-II orientation, a one-shot run measured twice, the
/// count after a take-back, an RL-set target whose face was taken back, a radial shot whose distance was taken at
/// another prism, a distance typed before a round of the tabs, the distance sets of the class, a V-only station.
constexpr std::array ShortSeeds = {2, 5, 6, 7, 9, 19, 25, 32, 38, 49, 59, 70, 91, 129, 168, 208, 225, 237, 266, 388};
/// The long form's ten thousand episodes, in shards that run side by side.
constexpr int LongEpisodes = 10'000;
constexpr int Shards = 40;

class JudgedObserver : public SurveyorC, public testing::WithParamInterface<int> {};

TEST_P(JudgedObserver, LeavesInTheFileWhatItStoredWhereTheSceneHasIt) {
    std::vector<int> seeds;
    if (const char* chosen = std::getenv("JUDGE_SEEDS")) {
        // The episodes of these seeds alone, in the first shard: "JUDGE_SEEDS=850,41" walks a failure again.
        std::istringstream list(chosen);
        for (std::string seed; GetParam() == 0 && std::getline(list, seed, ',');) {
            seeds.push_back(std::stoi(seed));
        }
    } else if (Faults::IsLong()) {
        constexpr int PerShard = LongEpisodes / Shards;
        seeds.resize(PerShard);
        std::iota(seeds.begin(), seeds.end(), 1 + GetParam() * PerShard);
    } else {
        for (std::size_t k = GetParam(); k < ShortSeeds.size(); k += Shards) {
            seeds.push_back(ShortSeeds[k]);
        }
    }
    Survey(seeds);
}

INSTANTIATE_TEST_SUITE_P(Shards, JudgedObserver, testing::Range(0, Shards));

} // namespace
