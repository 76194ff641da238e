// The language that scenes and scripts share, and the host that the tests work with it.

#include "Commands.h"
#include "Field.h"
#include "Gui/Active.h"
#include "HFX_Commands.h"
#include "RMZ_Measurement.h"
#include "ScreenText.h"

namespace {

using HOST::Console::SplitWords;
using WordsT = std::vector<std::string>;

// A quote can open inside a word and joins what it holds to the text on either side: `target P"1
// a"b 1 2 3` gives the second word `P1 ab`. An empty pair of quotes still counts as a word, which
// lets a script set a field to nothing.
TEST(Words, BlanksPartThemQuotesHoldBlanksAndHashStartsAComment) {
    const struct {
        const char* line;
        WordsT words;
    } cases[] = {
        {"station 1000 2000 51.55", {"station", "1000", "2000", "51.55"}},
        {"  set   \"Station ID\"\tST1  ", {"set", "Station ID", "ST1"}},
        {"set Comment \"\"", {"set", "Comment", ""}},
        {"expect \"# 3 of 4\" # the count", {"expect", "# 3 of 4"}},
        {"# a whole line of comment", {}},
        {"target P\"1 a\"b 1 2 3", {"target", "P1 ab", "1", "2", "3"}},
        {"", {}},
    };
    for (const auto& [line, words] : cases) {
        EXPECT_EQ(SplitWords(line), words) << line;
    }
    // An unclosed quote gives no list at all. That differs from the empty list of a blank or
    // comment line, so the result must be tested before its words are used.
    EXPECT_EQ(SplitWords("set Comment \"no end"), std::nullopt);
}

// The view is filled by hand and needs no running host. Comparing the whole text fixes the order
// of the parts as well as their wording; the application's name is set but has no line in it.
TEST(PrintedScreen, HasALineForEachPartAndTheBoxOnlyWhileOneIsOpen) {
    HOST::Screen::ViewT view;
    view.application = L"Sets of angles";
    view.title = L"Station";
    view.tabs = {L"Station", L"Class"};
    view.activeTab = 1;
    const auto line = [](HOST::Screen::LineKindT kind, const wchar_t* caption, const wchar_t* value) {
        HOST::Screen::LineT shown;
        shown.kind = kind;
        shown.caption = caption;
        shown.value = value;
        return shown;
    };
    // An empty caption drops the colon too, so the Text line prints as its bare value.
    view.lines = {line(HOST::Screen::LineKindT::Value, L"Job", L"default"),
                  line(HOST::Screen::LineKindT::Text, L"", L"Point P1 stored"),
                  line(HOST::Screen::LineKindT::CheckBox, L"Eccentric", L"no")};
    // The first row holds the column titles and `currentRow` counts from the row after it: 0 would
    // mark BS, 1 marks P1.
    view.table = {{L"Pt", L"Hz"}, {L"BS", L"0.0000"}, {L"P1", L"36.5212"}};
    view.currentRow = 1;
    view.status = L"Point P1 stored";
    view.keys = {{GUI::Key::F1, L"OK"}, {GUI::Key::ShiftF6, L"Quit"}};
    EXPECT_EQ(HOST::Console::PrintScreen(view), "== Station\n"
                                                "-- tabs: Station | [Class]\n"
                                                "Job: default\n"
                                                "Point P1 stored\n"
                                                "Eccentric: no\n"
                                                "Pt | Hz\n"
                                                "BS | 0.0000\n"
                                                "> P1 | 36.5212\n"
                                                "-- status: Point P1 stored\n"
                                                "-- keys: F1=OK | SHIFT+F6=Quit\n"
                                                "==\n");

    // The box's line comes after the keys, just before the closing `==`. The flag chooses between
    // the words "question" and "notice".
    view.box = HOST::Screen::BoxT{true, L"This station is already in the job. Go on?"};
    EXPECT_THAT(HOST::Console::PrintScreen(view),
                testing::EndsWith("-- question: This station is already in the job. Go on?\n==\n"));
    view.box->question = false;
    EXPECT_THAT(HOST::Console::PrintScreen(view), testing::HasSubstr("\n-- notice: This station"));
}

class PrismField : public FieldTest {};

// The F1 command returns here with its notice still open, so the program behind it has not
// finished. The point and the F1 key are checked after the answer, once it could run on.
TEST_F(PrismField, AnsweringABoxOpenInACallbackLetsTheProgramEnd) {
    Do(R"(station 0 0 1.5
target P1 30 40 3
aim P1
start 999
key F1)");
    ASSERT_TRUE(IsBoxOpen());
    EXPECT_THAT(Screen(), testing::HasSubstr("-- notice: P1 stored in both faces"));
    // `Try` hands back the refusal as text. A key is refused while the box is open, whereas `face
    // 1` below is accepted before the answer.
    EXPECT_EQ(Try("key F1"), "a message box is open: answer it before key");
    Do("face 1\nanswer ok");
    EXPECT_FALSE(IsBoxOpen());
    EXPECT_EQ(Value("Point"), "P1");
    EXPECT_TRUE(Offers("F1"));
}

TEST_F(PrismField, WithoutWaitingTheNextCommandComesInMidProgram) {
    Do("target P1 30 40 3\naim P1\nstart 999");
    DoWithoutWaiting("key F1");
    std::optional<RMZ::StateT> state;
    // The controller is looked at inside `Call`, and the state is copied out to be compared after
    // it returns.
    Call([&] {
        const auto* measurement = dynamic_cast<const RMZ::MeasurementC*>(HOST::GetActiveController());
        state = measurement != nullptr ? std::optional(measurement->GetState()) : std::nullopt;
    });
    EXPECT_NE(state, RMZ::StateT::Idle);
    // That call let the clock go on, so the program has ended with its notice.
    EXPECT_TRUE(IsBoxOpen());
    Do("answer ok");
}

TEST_F(PrismField, ARestartedHostReloadsThePluginsAndReadsTheJobBack) {
    // One F1 stores P1 in both faces, which makes the two readings looked for after the restart.
    Do("target P1 30 40 3\naim P1\nstart 999\nkey F1\nanswer ok");
    // Unloading the plug-ins unregistered their commands, and loading them again registers them anew.
    Restart([] { EXPECT_TRUE(HFX::CommandRegistryC::Instance().GetFactories().empty()); });
    Do("command 999");
    EXPECT_THAT(Screen(), testing::HasSubstr("2 readings"));
}

TEST_F(PrismField, AReportedAssertionIsTakenByTheTest) {
    Do("start 999\nkey SHIFT+F1");
    EXPECT_THAT(TakeAssertions(),
                testing::ElementsAre(testing::StartsWith("assertion: 0 != poObserverRequest (PrismTest:")));
    // Taking the assertions also clears them, so a second call finds none.
    EXPECT_TRUE(TakeAssertions().empty());
}

} // namespace
