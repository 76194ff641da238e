/*
 * Turns one line of a script into an action on the simulated instrument, the job store, the
 * plug-ins or the screen. Run splits the line into words, looks the first one up in a table,
 * checks the number of arguments and whether a message box blocks the command, and then calls the
 * handler. Handlers parse their own words and return nothing on success or a text saying what is
 * wrong, which Run passes on unchanged. They index their words without checking, because the
 * table's count has been enforced by then.
 */
#include "Commands.h"

#include "GEO_Angles.h"
#include "GUI_Controller.h"
#include "HFX_Commands.h"
#include "Instrument/Simulator.h"
#include "ODM_Database.h"
#include "Plugins.h"
#include "ScreenText.h"
#include "Store/JobStore.h"

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <string_view>

namespace HOST::Console {

namespace {

constexpr double MetresPerMillimetre = 0.001;

using WordsT = std::vector<std::string>;
using ResultT = std::optional<std::string>;

// Holds references alone: Run makes one for the length of a single call, so a handler must not
// keep it.
struct ContextT {
    const WordsT& words; ///< the command's own name first
    const PluginsC& plugins;
    std::ostream& out;
};

std::string Quoted(const std::string& word) { return "'" + word + "'"; }

std::optional<double> ToNumber(const std::string& word) {
    double number = 0.0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, number);
    // The whole word must be used up, so "12m" is refused. The finite check is needed because
    // from_chars also reads "inf" and "nan".
    return error == std::errc() && stop == end && std::isfinite(number) ? std::optional(number) : std::nullopt;
}

std::optional<long long> ToInteger(const std::string& word) {
    long long number = 0;
    const char* end = word.data() + word.size();
    const auto [stop, error] = std::from_chars(word.data(), end, number);
    // A number too large for long long comes back as an error, and "3.0" is refused because
    // reading stops at the point.
    return error == std::errc() && stop == end ? std::optional(number) : std::nullopt;
}

std::optional<bool> ToYesNo(const std::string& word) {
    if (word == "yes") {
        return true;
    }
    if (word == "no") {
        return false;
    }
    return std::nullopt;
}

/// The numbers from `first` on, or what is wrong with one of them.
ResultT ToNumbers(const WordsT& words, std::size_t first, std::vector<double>& numbers) {
    // Numbers before a bad word are already in the vector when this returns, so callers must drop
    // it on an error.
    for (std::size_t i = first; i < words.size(); ++i) {
        const auto number = ToNumber(words[i]);
        if (!number) {
            return "not a number: " + Quoted(words[i]);
        }
        numbers.push_back(*number);
    }
    return std::nullopt;
}

/// Runs a job store operation; its refusal is what is wrong.
ResultT InStore(const std::function<void()>& work) {
    // Just the store's own error becomes an answer; any other exception passes through to the
    // caller of Run.
    try {
        work();
    } catch (const ODM::DbErrorC& error) {
        return std::string(error.what());
    }
    return std::nullopt;
}

ResultT Station(const ContextT& c) {
    std::vector<double> xyh;
    // Three arguments from index 1 give the three numbers read below. All are parsed before the
    // instrument is touched, so a bad word leaves the station as it was.
    if (auto wrong = ToNumbers(c.words, 1, xyh)) {
        return wrong;
    }
    Simulator::SetStation({xyh[0], xyh[1], xyh[2]});
    return std::nullopt;
}

ResultT Target(const ContextT& c) {
    std::vector<double> xyh;
    // The name sits at index 1, so the coordinates start at 2; the table's count of four makes
    // them three.
    if (auto wrong = ToNumbers(c.words, 2, xyh)) {
        return wrong;
    }
    Simulator::PlaceTarget(StringC::FromUtf8(c.words[1]), {xyh[0], xyh[1], xyh[2]});
    return std::nullopt;
}

ResultT Remove(const ContextT& c) {
    if (!Simulator::RemoveTarget(StringC::FromUtf8(c.words[1]))) {
        return "no prism " + Quoted(c.words[1]);
    }
    return std::nullopt;
}

/// The settings of the instrument that a scene may change, by their names in the language.
struct InstrumentSettingT {
    std::string_view name;
    double Simulator::OptionsT::*number; ///< null for a switch
    double unit;                         ///< of the number, in radians or metres
    bool signedNumber;                   ///< errors have a sign; noise has none
    bool Simulator::OptionsT::*flag;
};

// Each row sets either the number or the flag and leaves the other null; Instrument relies on
// that. Values are typed in seconds or millimetres and stored times the unit: "distance-noise 2"
// stores 0.002.
constexpr InstrumentSettingT InstrumentSettings[] = {
    {"collimation", &Simulator::OptionsT::collimation, GEO::ArcSecond, true, nullptr},
    {"index", &Simulator::OptionsT::index, GEO::ArcSecond, true, nullptr},
    {"angle-noise", &Simulator::OptionsT::angleNoise, GEO::ArcSecond, false, nullptr},
    {"distance-noise", &Simulator::OptionsT::distanceNoise, MetresPerMillimetre, false, nullptr},
    {"motor", nullptr, 0.0, false, &Simulator::OptionsT::motor},
    {"auto-height", nullptr, 0.0, false, &Simulator::OptionsT::autoHeight},
};

ResultT Instrument(const ContextT& c) {
    const std::string& key = c.words[1];
    const std::string& value = c.words[2];
    // The seed is no field of the options but goes through a call of its own, so it is handled
    // before the table.
    if (key == "seed") {
        const auto seed = ToInteger(value);
        // The range is checked on the wide integer before the cast, as -1 would otherwise turn
        // into the largest unsigned value.
        if (!seed || *seed < 0 || *seed > std::numeric_limits<unsigned>::max()) {
            return "not a seed: " + Quoted(value);
        }
        Simulator::SetSeed(static_cast<unsigned>(*seed));
        return std::nullopt;
    }
    for (const InstrumentSettingT& setting : InstrumentSettings) {
        if (setting.name != key) {
            continue;
        }
        if (setting.flag != nullptr) {
            const auto flag = ToYesNo(value);
            if (!flag) {
                return "expected yes or no, not " + Quoted(value);
            }
            Simulator::GetOptions().*setting.flag = *flag;
            return std::nullopt;
        }
        const auto number = ToNumber(value);
        // "collimation -5" is taken, while "angle-noise -5" is refused.
        if (!number || (!setting.signedNumber && *number < 0.0)) {
            return "not a value for " + key + ": " + Quoted(value);
        }
        Simulator::GetOptions().*setting.number = *number * setting.unit;
        return std::nullopt;
    }
    return "no such setting of the instrument: " + Quoted(key);
}

ResultT Job(const ContextT& c) {
    return InStore([&] { JobStore::SelectJob(StringC::FromUtf8(c.words[1])); });
}

ResultT Control(const ContextT& c) {
    std::vector<double> xyh;
    if (auto wrong = ToNumbers(c.words, 2, xyh)) {
        return wrong;
    }
    return InStore([&] { JobStore::AddControlPoint(StringC::FromUtf8(c.words[1]), {xyh[0], xyh[1], xyh[2]}); });
}

// Application and command ids run from 0 to the largest int; checking before the cast keeps a
// larger number from turning into some other id.
std::optional<int> ToId(const std::string& word) {
    const auto id = ToInteger(word);
    return id && *id >= 0 && *id <= std::numeric_limits<int>::max() ? std::optional(static_cast<int>(*id))
                                                                    : std::nullopt;
}

ResultT Start(const ContextT& c) {
    const auto id = ToId(c.words[1]);
    if (!id) {
        return "not an application id: " + Quoted(c.words[1]);
    }
    const PluginsC::StartT start = c.plugins.FindStart(*id);
    if (start == nullptr) {
        return "no plug-in starts application " + c.words[1];
    }
    // Any result other than ApplicationStarted counts as a failure.
    if (start(0, 0) != HFX::ApplicationStarted) {
        return "application " + c.words[1] + " did not start";
    }
    return std::nullopt;
}

ResultT Command(const ContextT& c) {
    const auto id = ToId(c.words[1]);
    if (!id) {
        return "not a command id: " + Quoted(c.words[1]);
    }
    const auto& factories = HFX::CommandRegistryC::Instance().GetFactories();
    const auto found = factories.find(*id);
    if (found == factories.end()) {
        return "no command " + c.words[1] + " is registered";
    }
    // The factory is asked first, so no command object is created when it says that it cannot run.
    if (!found->second->CanExecute() || !found->second->CreateCommand()->Execute()) {
        return "command " + c.words[1] + " did not start";
    }
    return std::nullopt;
}

ResultT Aim(const ContextT& c) {
    if (!Simulator::AimAt(StringC::FromUtf8(c.words[1]))) {
        return "no prism " + Quoted(c.words[1]);
    }
    return std::nullopt;
}

ResultT Face(const ContextT& c) {
    using FaceT = SDI::QVRMeasDataC::FaceKindT;
    // Compared as text, so "01" is refused too.
    if (c.words[1] != "1" && c.words[1] != "2") {
        return "the face is 1 or 2, not " + Quoted(c.words[1]);
    }
    Simulator::SetFace(c.words[1] == "1" ? FaceT::FaceI : FaceT::FaceII);
    return std::nullopt;
}

ResultT Key(const ContextT& c) {
    const std::string& name = c.words[1];
    // ESC and TAB have screen calls of their own and are caught before the lookup of the other
    // keys.
    if (name == "ESC") {
        return Screen::PressEsc();
    }
    if (name == "TAB") {
        return Screen::NextTab();
    }
    const auto key = FindKey(name);
    if (!key) {
        return "no such key: " + Quoted(name);
    }
    return Screen::PressKey(*key);
}

ResultT Set(const ContextT& c) { return Screen::Enter(StringC::FromUtf8(c.words[1]), StringC::FromUtf8(c.words[2])); }

ResultT Choose(const ContextT& c) {
    const auto n = ToInteger(c.words[2]);
    // Items are counted from 1 in the script, and the number is handed on as typed.
    if (!n || *n < 1 || *n > std::numeric_limits<int>::max()) {
        return "not an item number: " + Quoted(c.words[2]);
    }
    return Screen::Choose(StringC::FromUtf8(c.words[1]), static_cast<int>(*n));
}

ResultT Answer(const ContextT& c) {
    const std::string& answer = c.words[1];
    const auto box = Screen::Capture().box;
    if (!box) {
        return std::string("no message box is open");
    }
    if (answer != "yes" && answer != "no" && answer != "ok") {
        return "the answer is yes, no or ok, not " + Quoted(answer);
    }
    // Both sides equal means a mismatch: a question answered with "ok", or a notice answered with
    // "yes" or "no". A question with "yes" compares true with false and goes on.
    if (box->question == (answer == "ok")) {
        return box->question ? "the box asks a question: answer yes or no" : "the box is a notice: answer ok";
    }
    // An "ok" is sent as Yes, which by now can only concern a notice.
    return Screen::Answer(answer == "no" ? GUI::Answer::No : GUI::Answer::Yes);
}

ResultT Expect(const ContextT& c) {
    // Searches the same text that the screen command prints, for an exact part of it, upper and
    // lower case told apart.
    if (PrintScreen(Screen::Capture()).find(c.words[1]) == std::string::npos) {
        return "the screen does not show " + Quoted(c.words[1]);
    }
    return std::nullopt;
}

ResultT PrintTheScreen(const ContextT& c) {
    c.out << PrintScreen(Screen::Capture());
    return std::nullopt;
}

struct CommandT {
    std::string_view name;
    // Counted without the command's name. Handlers index up to this number, so it must change
    // together with them.
    std::size_t arguments;
    std::string_view usage;
    bool inBox; ///< also while a message box is open
    ResultT (*run)(const ContextT&);
};

// Run takes the first row whose name matches, so names must be unique. Commands barred while a box
// is open include "key": a script closes a box with "answer".
constexpr CommandT Commands[] = {
    {"station", 3, "X Y H", false, Station},
    {"target", 4, "NAME X Y H", false, Target},
    {"remove", 1, "NAME", false, Remove},
    {"instrument", 2, "KEY VALUE", false, Instrument},
    {"job", 1, "NAME", false, Job},
    {"control", 4, "NAME X Y H", false, Control},
    {"start", 1, "ID", false, Start},
    {"command", 1, "ID", false, Command},
    {"aim", 1, "NAME", true, Aim},
    {"face", 1, "1 or 2", true, Face},
    {"key", 1, "KEY", false, Key},
    {"set", 2, "CAPTION VALUE", false, Set},
    {"choose", 2, "CAPTION N", false, Choose},
    {"answer", 1, "yes, no or ok", true, Answer},
    {"expect", 1, "TEXT", true, Expect},
    {"screen", 0, "", true, PrintTheScreen},
};

} // namespace

// Splits at blanks outside quotes. Quotes may open inside a word: a"b c"d gives the one word ab
// cd. Inside them a # is plain text, and there is no way to write a quote character itself.
std::optional<std::vector<std::string>> SplitWords(const std::string& line) {
    std::vector<std::string> words;
    // Being optional, it tells no word from an empty one, so that "" counts as an argument and
    // can, for instance, clear a field's text.
    std::optional<std::string> word;
    bool quoted = false;
    for (const char character : line) {
        if (quoted) {
            if (character == '"') {
                quoted = false;
            } else {
                *word += character;
            }
        } else if (character == '"') {
            quoted = true;
            // Keeps what was read before the quote, and starts an empty word if there was nothing.
            word = word.value_or("");
        } else if (character == '#') {
            // A word in progress is kept and added after the loop: "job a#b" selects a.
            break;
        } else if (character == ' ' || character == '\t' || character == '\r') {
            // Several blanks in a row add nothing, as the word is gone after the first. The
            // carriage return counts as a blank, so lines ending in CR LF read the same.
            if (word) {
                words.push_back(std::move(*word));
                word.reset();
            }
        } else {
            word = word.value_or("") + character;
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    // The last word has no blank behind it to end it.
    if (word) {
        words.push_back(std::move(*word));
    }
    return words;
}

ResultT CommandsC::Run(const std::string& line, std::ostream& out) const {
    const auto words = SplitWords(line);
    if (!words) {
        return std::string("a quote is not closed");
    }
    // An empty line or one with just a comment succeeds and does nothing. Returning here also
    // keeps front() and the subtraction below valid.
    if (words->empty()) {
        return std::nullopt;
    }
    for (const CommandT& command : Commands) {
        if (command.name != words->front()) {
            continue;
        }
        if (words->size() - 1 != command.arguments) {
            return std::string(command.name) +
                   (command.usage.empty() ? " takes nothing" : " takes " + std::string(command.usage));
        }
        // Refused before the handler runs, so nothing changes behind an open box.
        if (!command.inBox && Screen::IsBoxOpen()) {
            return "a message box is open: answer it before " + std::string(command.name);
        }
        return command.run({*words, m_plugins, out});
    }
    return "unknown command " + Quoted(words->front());
}

} // namespace HOST::Console
