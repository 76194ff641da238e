#include "Field.h"

#include <regex>
#include <sstream>

// The set checks and the result views in the whole application, after the instrument has walked both sets of the
// example station: ST1 in class 1, back sight BS due north, P1 40 m north and 30 m east of the axis, with a
// collimation error of 20" and an index error of 15".

namespace {

using testing::HasSubstr;

/// The first face's line of each set on the Hz tab: its double angle and difference.
std::vector<std::pair<int, int>> SetLines(const std::string& screen) {
    static const std::regex line(R"(^[RL]:\s+\S+\s+(-?\d+)\s+(-?\d+)$)");
    std::vector<std::pair<int, int>> sets;
    std::istringstream lines(screen);
    for (std::string text; std::getline(lines, text);) {
        std::smatch found;
        if (std::regex_match(text, found, line)) {
            sets.emplace_back(std::stoi(found[1]), std::stoi(found[2]));
        }
    }
    return sets;
}

class ResultField : public FieldTest {};

TEST_F(ResultField, TheChecksOfAWalkedStationLeadToItsResultsAndFinishIt) {
    Do(ReadExample("sets.script"));
    // Both faces cancel the instrument's errors, and nothing moved between the sets: no spread at all.
    std::string screen = Screen();
    EXPECT_THAT(screen, HasSubstr("Dbl angle  :     15      0      OK"));
    EXPECT_THAT(screen, HasSubstr("Obs. diff  :      8      0      OK"));
    EXPECT_THAT(screen, HasSubstr("V totals   :     10      0      OK"));
    EXPECT_THAT(screen, HasSubstr("One set    :     --     --      --"));
    EXPECT_THAT(screen, HasSubstr("Two shots  :     20      0      OK"));
    EXPECT_THAT(screen, HasSubstr("Face means :     20      0      OK"));
    EXPECT_TRUE(Offers("F3"));

    Do("key F2\nexpect \"Point: BS\"\nchoose Point 2");
    screen = Screen();
    EXPECT_THAT(screen, HasSubstr("Dbl angle: 15\" OK  Obs. diff: 8\" OK"));
    // P1 lies at 36°52'11.6" from BS: twice that in the seconds of each set, within the rounding of the readings.
    const auto sets = SetLines(screen);
    ASSERT_EQ(sets.size(), 2U) << screen;
    EXPECT_EQ(sets[0], sets[1]);
    EXPECT_NEAR(sets[0].first, 23, 1);
    EXPECT_NEAR(sets[0].second, 0, 1);
    EXPECT_THAT(screen, HasSubstr("R:    36°52'"));
    // Set 2 starts in face II, on the circle turned by 90°: 270° and P1's 36°52' on it, give or take the collimation.
    EXPECT_THAT(screen, HasSubstr("L:   306°5"));

    // The zenith angles of both faces sum to 360° and twice the index error.
    Do("key TAB\nchoose Point 2");
    screen = Screen();
    EXPECT_THAT(screen, HasSubstr("V totals: 10\" OK"));
    EXPECT_THAT(screen, HasSubstr("R+L:         360°00'30\""));

    // P1 is 50.003 m from the axis, 0.55 m below it, on both shots of both faces.
    Do("key TAB\nchoose Point 2");
    screen = Screen();
    EXPECT_THAT(screen, HasSubstr("R:    50.003m  50.003m      0mm"));
    EXPECT_THAT(screen, HasSubstr("L:    50.003m  50.003m      0mm"));

    Do("key F1\nexpect \"Set checks\"\nkey F1\nexpect \"The station is finished.\"\nanswer ok\nexpect Station");
    EXPECT_FALSE(Offers("F2"));
}

TEST_F(ResultField, LeavingTheChecksAsksFirst) {
    Do(ReadExample("sets.script"));
    Do("key ESC\nexpect \"Unfinished observations are discarded. Leave?\"\nanswer no\nexpect \"Set checks\"");
    Do("key ESC\nanswer yes\nexpect Station");
}

} // namespace
