#include "Surveyor.h"

#include "Book.h"
#include "Faults.h"
#include "Gui/Screen.h"
#include "Processes.h"
#include "RMZ_Measurement.h"
#include "ScreenText.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string_view>

namespace {

using Judge::ProcedureT;

constexpr const char* JobName = "site";
constexpr const char* BackSight = "BS";
constexpr const char* StationMark = "ST1";
/// The axis above the station's mark, metres.
constexpr double InstrumentHeight = 1.550;
/// Fore sights stand at least this far apart in direction, so that automatic aiming, which locks on the prism
/// nearest the line of sight within a degree, always finds the one aimed at.
constexpr double Separation = 4.0 * std::numbers::pi / 180.0;
constexpr int MostForeSights = 5;
constexpr int MostRunTargets = 5;
constexpr int MostRuns = 3;
constexpr int MostStations = 2;
constexpr int MostWalks = 3;
/// Keys of a guided walk, enough for five sets of six targets in both faces.
constexpr int MostGuidedKeys = 80;
/// Classes 1 to 8 walk their sets; 9 is the half-set class.
constexpr int LastWalkedClass = 8;
constexpr int MostModes = 4;
/// Class 1, the first start's: two sets.
constexpr int DefaultSets = 2;

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

std::string Dms(double degrees) {
    const int whole = static_cast<int>(degrees);
    const int minutes = static_cast<int>((degrees - whole) * 60.0);
    const int seconds = static_cast<int>(std::lround(((degrees - whole) * 60.0 - minutes) * 60.0)) % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%d.%02d%02d", whole, minutes, seconds);
    return text;
}

std::string Metres(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

} // namespace

std::optional<std::string> SurveyorC::Act(const std::string& command) {
    auto wrong = Try(command);
    if (!wrong) {
        m_script.push_back(command);
    }
    return wrong;
}

std::string SurveyorC::Status() {
    std::string status;
    Call([&status] { status = HOST::Screen::Capture().status.ToUtf8(); });
    return status;
}

std::string SurveyorC::Title() {
    std::string title;
    Call([&title] { title = HOST::Screen::Capture().title.ToUtf8(); });
    return title;
}

std::string SurveyorC::BoxText() {
    std::string text;
    Call([&text] {
        if (const auto box = HOST::Screen::Capture().box) {
            text = box->text.ToUtf8();
        }
    });
    return text;
}

bool SurveyorC::IsQuestion() {
    bool question = false;
    Call([&question] {
        const auto box = HOST::Screen::Capture().box;
        question = box && box->question;
    });
    return question;
}

std::optional<std::string> SurveyorC::LineValue(const std::string& caption) {
    std::optional<std::string> value;
    Call([&value, &caption] {
        for (const HOST::Screen::LineT& line : HOST::Screen::Capture().lines) {
            if (!value && line.caption.ToUtf8() == caption) {
                value = line.value.ToUtf8();
            }
        }
    });
    return value;
}

std::string SurveyorC::Label(const std::string& key) {
    const auto wanted = HOST::Console::FindKey(key);
    std::string label;
    Call([&label, wanted] {
        for (const HOST::Screen::KeyLabelT& offered : HOST::Screen::Capture().keys) {
            if (offered.key == wanted) {
                label = offered.label.ToUtf8();
            }
        }
    });
    return label;
}

bool SurveyorC::Stored(const std::string& id) { return StoredId() == id; }

std::string SurveyorC::StoredId() {
    const std::string status = Status();
    const std::string before = "Point ";
    const std::string after = " stored";
    if (status.size() <= before.size() + after.size() || !status.starts_with(before) || !status.ends_with(after)) {
        return {};
    }
    return status.substr(before.size(), status.size() - before.size() - after.size());
}

int SurveyorC::Face() {
    int face = 1;
    Call([&face] { face = RMZ::GetCurrentFace() == RMZ::FaceT::FaceI ? 1 : 2; });
    return face;
}

std::string SurveyorC::Answer(bool yes) {
    std::string texts;
    for (int answered = 0; IsBoxOpen() && answered < 20; ++answered) {
        const std::string text = BoxText();
        texts += text + "\n";
        if (text.find("Turn the telescope") != std::string::npos) {
            TurnByHand(m_aimed);
            continue;
        }
        const bool question = IsQuestion();
        // An RL-set run asks to leave out a target that lacks a face; yes leaves it out of the run.
        const std::size_t lacks = text.find(" lacks a face.");
        if (question && yes && lacks != std::string::npos) {
            m_leftOut.push_back(text.substr(0, lacks));
        }
        // Wherever the observer was when he agreed, an RL-set run that is left is given up whole.
        if (question && yes && text.find("Unfinished observations are discarded.") != std::string::npos) {
            m_leftUnfinished = true;
        }
        (void)Act(!question ? "answer ok" : yes ? "answer yes" : "answer no");
    }
    return texts;
}

void SurveyorC::TurnByHand(const std::string& prism) {
    const std::string text = BoxText();
    const int face = text.find("face II") != std::string::npos ? 2 : 1;
    (void)Act("face " + std::to_string(face));
    if (!prism.empty()) {
        (void)Act("aim " + prism);
    }
    (void)Act("answer ok");
}

void SurveyorC::DrawScene() {
    m_scene = {};
    // Coordinates to the millimetre, as the scene's script gives them.
    const auto millimetres = [](double metres) { return std::round(metres * 1000.0) / 1000.0; };
    m_scene.station = {millimetres(Uniform(-5000, 5000)), millimetres(Uniform(-5000, 5000)),
                       millimetres(Uniform(0, 500))};
    m_scene.backSight = BackSight;
    const int foreSights = std::uniform_int_distribution<int>(2, MostForeSights)(m_random);
    std::vector<double> directions;
    m_foreSights.clear();
    while (static_cast<int>(directions.size()) < foreSights + 1) {
        const double direction = Uniform(0.0, 2.0 * std::numbers::pi);
        const bool clear = std::none_of(directions.begin(), directions.end(), [direction](double other) {
            const double apart = std::abs(std::remainder(direction - other, 2.0 * std::numbers::pi));
            return apart < Separation;
        });
        if (!clear) {
            continue;
        }
        directions.push_back(direction);
        // From a few metres to a kilometre, the near ones most often; zenith angles of a hilly site.
        const double horizontal = std::exp(Uniform(std::log(3.0), std::log(1000.0)));
        const double zenith = Uniform(75.0, 105.0) * std::numbers::pi / 180.0;
        const std::string name =
            directions.size() == 1 ? std::string(BackSight) : "P" + std::to_string(directions.size() - 1);
        m_scene.prisms[name] = {millimetres(m_scene.station.x + horizontal * std::cos(direction)),
                                millimetres(m_scene.station.y + horizontal * std::sin(direction)),
                                millimetres(m_scene.station.h + horizontal / std::tan(zenith))};
        if (name != BackSight) {
            m_foreSights.push_back(name);
        }
    }
    const auto error = [this](double most) { return Chance(0.3) ? 0.0 : std::round(Uniform(-most, most)); };
    m_scene.collimation = error(30.0);
    m_scene.index = error(30.0);
    m_scene.angleNoise = Chance(0.3) ? 0.0 : std::round(Uniform(0.0, 2.0) * 10.0) / 10.0;
    m_scene.distanceNoise = Chance(0.3) ? 0.0 : std::round(Uniform(0.0, 2.0) * 10.0) / 10.0;
    m_scene.seed = std::uniform_int_distribution<int>(1, 1'000'000)(m_random);
    m_scene.motor = Chance(0.8);
    m_scene.controls = Chance(0.25);
    m_scene.stationMark = StationMark;
    m_scene.instrumentHeight = InstrumentHeight;
}

void SurveyorC::SetUpStation() {
    ++m_station;
    Judge::BlockT station;
    station.procedure = ProcedureT::Station;
    m_stationBlock = m_book.blocks.size();
    m_book.blocks.push_back(station);
    const bool chooseClass = Chance(0.4);
    if (m_station == 1 && (chooseClass || m_scene.controls)) {
        // The set-up steps: the class among them, and coordinate mode with the station a control point of the job.
        (void)Act("key ESC");
        if (chooseClass) {
            (void)Act("set Class yes");
        }
        if (m_scene.controls) {
            (void)Act("set " + Quoted("From control points") + " yes");
            (void)Act("set Station yes");
        }
        (void)Act("key F1");
        Answer(true);
        if (Title() == "Class") {
            ChooseClass();
        }
    }
    m_book.blocks[m_stationBlock].distanceSets = m_mode == 1 ? m_distanceSets : 0;
    m_radialBlock = std::nullopt;
    if (m_scene.controls && m_station == 1) {
        ++m_figures["coordinate mode"];
    }
    if (m_station > 1) {
        ++m_figures["second station"];
    }
    // In coordinate mode the station is set up again on its own mark.
    const std::string id = m_scene.controls ? std::string(StationMark) : "ST" + std::to_string(m_station);
    (void)Act("set " + Quoted("Station ID") + " " + id);
    (void)Act("set " + Quoted("Instrument height") + " " + Metres(InstrumentHeight));
    (void)Act("key F1");
    Answer(true);
}

bool SurveyorC::Orient() {
    // The back sight read in either face, the circle oriented in either, on a typed direction.
    if (Chance(0.3)) {
        (void)Act("face 2");
    }
    m_aimed = BackSight;
    (void)Act("aim " + std::string(BackSight));
    (void)Act("set " + Quoted("Point ID") + " " + BackSight);
    if (!m_scene.controls) {
        const double direction = Chance(0.3) ? 0.0 : Uniform(0.0, 359.99);
        (void)Act("set Direction " + Dms(direction));
    }
    (void)Act("key F4");
    Answer(true);
    if (Chance(0.3)) {
        (void)Act(Face() == 1 ? "face 2" : "face 1");
        (void)Act("aim " + std::string(BackSight));
    }
    const int face = Face();
    (void)Act("key F1");
    Answer(true);
    if (!Stored(BackSight)) {
        return false;
    }
    m_book.blocks[m_stationBlock].readings.push_back({BackSight, BackSight, face, BackSight, std::nullopt});
    m_book.prismOf[BackSight] = BackSight;
    if (Chance(0.03)) {
        // The station given up on its orientation: its back sight goes with it.
        (void)Act("key ESC");
        Answer(true);
        if (Title() != "Survey") {
            m_book.blocks[m_stationBlock].readings.clear();
            ++m_figures["station given up"];
            return false;
        }
    }
    return true;
}

bool SurveyorC::FirstRound() {
    std::vector<std::string> targets = m_foreSights;
    std::shuffle(targets.begin(), targets.end(), m_random);
    Judge::BlockT& station = m_book.blocks[m_stationBlock];
    for (const std::string& prism : targets) {
        // Faces mixed now and then.
        if (Chance(0.15)) {
            (void)Act(Face() == 1 ? "face 2" : "face 1");
        }
        const std::string id = "S" + std::to_string(m_station) + prism;
        m_aimed = prism;
        (void)Act("aim " + prism);
        (void)Act("set " + Quoted("Point ID") + " " + id);
        const int face = Face();
        (void)Act("key F1");
        Answer(true);
        if (Stored(id)) {
            station.readings.push_back({id, prism, face, prism, std::nullopt});
            m_book.prismOf[id] = prism;
        }
        if (Chance(0.015)) {
            // Finished early, from the first round: the application ends with what is stored.
            (void)Act("key F4");
            Answer(true);
            ++m_figures["finished early"];
            return Title() == "Survey";
        }
    }
    return true;
}

void SurveyorC::AtHub() {
    if (Act("key F5")) {
        return;
    }
    Answer(true);
    if (Title() != "Station and targets") {
        return;
    }
    if (Chance(0.35)) {
        RadialShots();
        if (Chance(0.3) && Title() == "Station and targets") {
            // Back into the radial shots: the same station of radial shots goes on.
            RadialShots();
        }
    }
    if (Title() != "Station and targets") {
        return;
    }
    if (Chance(0.1)) {
        // A new station straight from the hub: this one stays with its first round.
        (void)Act("key F4");
        Answer(true);
        ++m_figures["new station from the hub"];
        return;
    }
    (void)Act("key F1");
    Answer(true);
    if (Title() == "Set checks") {
        AtChecks();
    }
}

void SurveyorC::AtChecks() {
    for (int walk = 0; walk < MostWalks && m_scene.motor && Title() == "Set checks" && Chance(0.5); ++walk) {
        Walk();
    }
    const int runs = std::uniform_int_distribution<int>(0, MostRuns)(m_random);
    for (int run = 0; run < runs && Title() == "Set checks"; ++run) {
        Run(Chance(0.6) ? ProcedureT::HalfSet : ProcedureT::RLSet);
    }
    if (Title() == "Set checks") {
        (void)Act("key F1");
        Answer(true);
    }
}

void SurveyorC::Walk() {
    Judge::BlockT& station = m_book.blocks[m_stationBlock];
    if (m_sets == 0 || Act("key F3")) {
        return;
    }
    // All sets, or once they are walked one set again.
    const int set = station.walks.empty() || Chance(0.5) ? 0 : std::uniform_int_distribution<int>(1, m_sets)(m_random);
    (void)Act("choose Sets " + std::to_string(set + 1));
    // By the instrument alone, or guided: it turns to each target and the observer measures it.
    const bool guided = Chance(0.3);
    (void)Act(guided ? "choose Method 2" : "choose Method 1");
    (void)Act("key F1");
    int measured = 0;
    int pointings = 0;
    bool done = false;
    for (int key = 0; key < MostGuidedKeys && !done; ++key) {
        while (IsBoxOpen()) {
            const std::string text = BoxText();
            if (text.find("All sets are measured.") != std::string::npos ||
                text.find("The set is measured.") != std::string::npos) {
                measured = set == 0 ? m_sets : 1;
                done = true;
            } else if (text.find("Go on with the next?") != std::string::npos) {
                // A stop after some sets keeps them.
                measured = std::atoi(text.c_str());
                if (Chance(0.2)) {
                    (void)Act("answer no");
                    done = true;
                    ++m_figures["walk stopped"];
                    continue;
                }
            }
            (void)Act(IsQuestion() ? "answer yes" : "answer ok");
        }
        if (done || !guided || Title() != "Survey") {
            break;
        }
        if (Chance(0.03)) {
            // Left by Esc in mid-set: the sets finished stay, the rest is discarded.
            (void)Act("key ESC");
            if (IsBoxOpen()) {
                (void)Act("answer yes");
                ++m_figures["walk left by Esc"];
                break;
            }
        }
        (void)Act("key F1");
        if (!StoredId().empty()) {
            ++pointings;
        }
        // Each set reads every target of the round in both faces.
        measured = std::max(measured, pointings / std::max(1, 2 * static_cast<int>(station.readings.size())));
    }
    for (int walked = 0; walked < measured; ++walked) {
        ++station.walks[set == 0 ? walked + 1 : set];
    }
    if (measured > 0) {
        ++m_figures[std::string(guided ? "guided " : "") + (set == 0 ? "walk of all sets" : "walk of one set")];
    }
}

void SurveyorC::ChooseClass() {
    // The class, its measure mode; the page says how many sets the class takes.
    m_class = std::uniform_int_distribution<int>(1, LastWalkedClass)(m_random);
    (void)Act("choose Class " + std::to_string(m_class));
    m_mode = Chance(0.7) ? 1 : std::uniform_int_distribution<int>(2, MostModes)(m_random);
    (void)Act("choose Measure " + std::to_string(m_mode));
    if (m_mode == 1 && LineValue("Distance sets") && Chance(0.5)) {
        (void)Act("choose " + Quoted("Distance sets") + " " + (Chance(0.5) ? "1" : "2"));
        m_distanceSets = std::atoi(LineValue("Distance sets").value_or("0").c_str());
        ++m_figures["distance sets chosen"];
    }
    if (m_scene.motor && Chance(0.5)) {
        // Guided: the instrument turns to each target and the observer measures it.
        (void)Act("choose Type 2");
        ++m_figures["guided type"];
    }
    // A class of V alone shows no Hz sets; its sets are the V sets then.
    const std::string sets = LineValue("Hz sets").value_or(LineValue("V sets").value_or(""));
    m_sets = sets.empty() || std::isdigit(static_cast<unsigned char>(sets[0])) == 0 ? 0 : std::stoi(sets);
    ++m_figures["class " + std::to_string(m_class)];
    ++m_figures["measure mode " + std::to_string(m_mode)];
    (void)Act("key F1");
    Answer(true);
}

void SurveyorC::SideTrip() {
    // Round the tabs, the map and its settings, and back to the target's page.
    const int steps = std::uniform_int_distribution<int>(1, 4)(m_random);
    for (int step = 0; step < steps; ++step) {
        (void)Act(Chance(0.5) ? "key F6" : "key TAB");
        if (ActiveTab() == "Map" && Label("SHIFT+F2") != "Delete" && !Label("SHIFT+F2").empty() && Chance(0.5)) {
            (void)Act("key SHIFT+F2");
            Answer(true);
            (void)Act(Chance(0.5) ? "key ESC" : "key F1");
            Answer(true);
        }
    }
    for (int step = 0; step < 8 && ActiveTab() != "Target" && Title() == "Survey"; ++step) {
        (void)Act("key TAB");
    }
    ++m_figures["side trip"];
}

void SurveyorC::ReOrient() {
    // F5 in a half-set run: the circle oriented anew on the back sight, in the face the telescope is in.
    if (Label("F5") != "Orient") {
        return;
    }
    (void)Act("key F5");
    Answer(true);
    m_aimed = BackSight;
    (void)Act("aim " + std::string(BackSight));
    (void)Act("key F1");
    Answer(true);
    for (int step = 0; step < 3 && Title() != "Survey"; ++step) {
        (void)Act("key ESC");
        Answer(true);
    }
    ++m_figures["re-oriented"];
}

std::string SurveyorC::ActiveTab() {
    std::string tab;
    Call([&tab] {
        const HOST::Screen::ViewT view = HOST::Screen::Capture();
        if (view.activeTab >= 0 && view.activeTab < static_cast<int>(view.tabs.size())) {
            tab = view.tabs[view.activeTab].ToUtf8();
        }
    });
    return tab;
}

void SurveyorC::TakeBack(Judge::BlockT& block) {
    if (Act("key SHIFT+F2")) {
        return;
    }
    const std::string boxes = Answer(true);
    if (boxes.find("Delete the last observation?") == std::string::npos || block.readings.empty()) {
        return;
    }
    ++m_figures["take-back"];
    // An RL-set run takes back the last pointing: one face of its last target.
    if (block.procedure == ProcedureT::RLSet && !block.readings.back().partial) {
        block.readings.back().partial = true;
    } else {
        block.readings.pop_back();
    }
}

void SurveyorC::Target(Judge::BlockT& block, const std::string& prefix, std::vector<std::string>& unused) {
    if (unused.empty()) {
        return;
    }
    const std::string prism = unused.back();
    const std::string id = prefix + prism;
    m_aimed = prism;
    (void)Act("aim " + prism);
    Judge::ShotT shot{id, prism, Face(), prism, std::nullopt};
    const double roll = Uniform(0.0, 1.0);
    if (roll < 0.15) {
        // The prism is taken away as the observer measures: the aiming-error page, then back, retry or end.
        (void)Act("remove " + prism);
        (void)Act("set " + Quoted("Point ID") + " " + id);
        (void)Act("key F1");
        Answer(false);
        ++m_figures["lost prism"];
        const Judge::PointT& at = m_scene.prisms.at(prism);
        const std::string back = "target " + prism + " " + Metres(at.x) + " " + Metres(at.y) + " " + Metres(at.h);
        const double way = Uniform(0.0, 1.0);
        if (way < 0.4) {
            (void)Act("key ESC");
            Answer(true);
        } else if (way < 0.7 && Label("F6") == "End") {
            (void)Act("key F6");
            if (Answer(Chance(0.5)).find("End the observation here?") != std::string::npos && Title() != "Survey") {
                // The application ends. An RL-set run is given up; a half-set run may be kept whole or not at all;
                // radial shots stay as they were stored.
                (void)Act(back);
                if (block.procedure == ProcedureT::RLSet) {
                    block.readings.clear();
                } else if (block.procedure == ProcedureT::HalfSet) {
                    block.wholeOrNone = true;
                }
                unused.clear();
                ++m_figures["ended on the aiming-error page"];
                return;
            }
        }
        (void)Act(back);
        if (Label("F4") == "Aim off" && Chance(0.3)) {
            // Aiming off: the instrument reads where the observer aims, at the prism put back.
            (void)Act("key F4");
            Answer(true);
            (void)Act("aim " + prism);
            (void)Act("key F1");
            Answer(true);
            ++m_figures["aim off"];
        } else if (Label("F1") == "Retry") {
            (void)Act("key F1");
            Answer(true);
        }
        Book(block, shot, unused);
        if (Chance(0.5)) {
            TakeBack(block);
        }
        return;
    }
    if (roll < 0.35 && LineValue("Point ID").value_or("").empty()) {
        // F1 refused for want of an identifier, then pressed again with it typed.
        (void)Act("key F1");
        Answer(false);
        ++m_figures["refused key"];
    }
    (void)Act("set " + Quoted("Point ID") + " " + id);
    const double way = Uniform(0.0, 1.0);
    if (way < 0.15) {
        // A distance first, then the angles on the same pointing.
        (void)Act("key F2");
        Answer(true);
        (void)Act("key F3");
    } else if (way < 0.25) {
        (void)Act("key F2");
        Answer(true);
        (void)Act("key F1");
    } else if (way < 0.35 && block.procedure != ProcedureT::RLSet && Label("SHIFT+F3") == "Type") {
        // The distance taped on the level to the prism.
        const Judge::PointT& at = m_scene.prisms.at(prism);
        const double typed =
            std::round(std::hypot(at.x - m_scene.station.x, at.y - m_scene.station.y) * 1000.0) / 1000.0;
        (void)Act("key SHIFT+F3");
        const bool taken = !Act("set Distance " + Metres(typed));
        if (taken) {
            shot.typed = typed;
            shot.distancePrism.clear();
            ++m_figures["typed distance"];
            if (Chance(0.3)) {
                // Round the tabs before storing: the distance typed stays, as the point ID does.
                SideTrip();
            }
        }
        (void)Act(taken ? "key F3" : "key F1");
        const std::string boxes = Answer(true);
        if (taken && (boxes + Status()).find("Measure a distance first.") != std::string::npos) {
            m_faults.push_back("the distance " + Metres(typed) + " typed for " + id + " is gone when F3 stores it");
        }
        Book(block, shot, unused);
        if (Label("SHIFT+F3") == "Back") {
            (void)Act("key SHIFT+F3");
        }
        return;
    } else if (way < 0.45 && block.procedure == ProcedureT::Radial && unused.size() > 1) {
        // The distance at one prism, the angles at another.
        (void)Act("key F2");
        Answer(true);
        const std::string other = unused[unused.size() - 2];
        m_aimed = other;
        (void)Act("aim " + other);
        shot.prism = other;
        shot.face = Face();
        (void)Act("key F3");
        ++m_figures["distance elsewhere"];
    } else {
        (void)Act("key F1");
    }
    Answer(true);
    Book(block, shot, unused);
}

void SurveyorC::Book(Judge::BlockT& block, const Judge::ShotT& shot, std::vector<std::string>& unused) {
    const std::string stored = StoredId();
    if (stored.empty()) {
        return;
    }
    if (stored == shot.id) {
        block.readings.push_back(shot);
        // A one-face reading is stored in the face the instrument stands in once it has measured.
        block.readings.back().face = Face();
        m_book.prismOf[shot.id] = shot.prism;
        // The prism that the identifier was typed for is done with.
        unused.pop_back();
        return;
    }
    // The screen names another target than the one typed: an RL-set run completes the target that lacks a face,
    // whatever the telescope points at. The book keeps what the screen says; the judge sees where it pointed.
    for (Judge::ShotT& earlier : block.readings) {
        if (earlier.id == stored) {
            // Stored again under an identifier that stands: the newer reading replaces it.
            earlier.partial = false;
            return;
        }
    }
    Judge::ShotT other = shot;
    other.id = stored;
    block.readings.push_back(other);
    m_book.prismOf.try_emplace(stored, shot.prism);
}

void SurveyorC::Run(ProcedureT procedure) {
    const bool half = procedure == ProcedureT::HalfSet;
    if (Act(half ? "key F5" : "key F6")) {
        return;
    }
    Answer(true);
    if (Title() != "Distance shots") {
        return;
    }
    m_leftOut.clear();
    m_leftUnfinished = false;
    Judge::BlockT run;
    run.procedure = procedure;
    run.shots = Chance(0.5) ? 1 : 2;
    (void)Act("choose Shots " + std::to_string(run.shots));
    (void)Act("key F1");
    m_aimed = BackSight;
    Answer(true);
    if (Title() != "Survey") {
        // Refused: nothing of a run began.
        (void)Act("key ESC");
        Answer(true);
        return;
    }
    ++m_figures[Judge::Name(procedure)];
    const std::string prefix = std::string(half ? "H" : "R") + std::to_string(m_book.blocks.size());
    std::vector<std::string> unused = m_foreSights;
    std::shuffle(unused.begin(), unused.end(), m_random);
    const int targets =
        std::uniform_int_distribution<int>(0, std::min(MostRunTargets, static_cast<int>(unused.size())))(m_random);
    for (int target = 0; target < targets && Title() == "Survey"; ++target) {
        if (half && Chance(0.15)) {
            // The telescope turned to the other face by hand.
            (void)Act(Face() == 1 ? "face 2" : "face 1");
            ++m_figures["face by hand"];
        }
        if (half && Chance(0.1)) {
            ReOrient();
        }
        if (Chance(0.15)) {
            SideTrip();
        }
        Target(run, prefix, unused);
        if (Chance(0.15)) {
            TakeBack(run);
        }
    }
    if (Title() == "Survey") {
        const double end = Uniform(0.0, 1.0);
        if (end < 0.6) {
            (void)Act("key F4");
            Answer(true);
        } else if (end < 0.8 || !half) {
            // Esc keeps a half-set run; an RL-set run that is left is given up.
            (void)Act("key ESC");
            Answer(true);
            if (!half) {
                run.readings.clear();
            }
            (void)Act("key ESC");
            Answer(true);
            ++m_figures["run left by Esc"];
        } else {
            // Quit: a half-set run keeps what it stored, an RL-set run is given up.
            (void)Act("key SHIFT+F6");
            if (Answer(true).find('?') != std::string::npos && !half && Title() != "Survey") {
                run.readings.clear();
            }
            ++m_figures["run quit"];
        }
    }
    for (const std::string& id : std::exchange(m_leftOut, {})) {
        std::erase_if(run.readings, [&id](const Judge::ShotT& shot) { return shot.id == id; });
    }
    if (!half && std::exchange(m_leftUnfinished, false)) {
        run.readings.clear();
    }
    m_book.blocks.push_back(run);
}

void SurveyorC::RadialShots() {
    if (Act("key F2")) {
        return;
    }
    Answer(true);
    if (Title() == "Distance shots") {
        m_radialShots = Chance(0.5) ? 1 : 2;
        (void)Act("choose Shots " + std::to_string(m_radialShots));
        (void)Act("key F1");
        Answer(true);
        m_radialBlock = std::nullopt;
    }
    if (Title() != "Survey") {
        return;
    }
    // Entered again, the station's radial shots go on where they were left.
    if (!m_radialBlock) {
        Judge::BlockT fresh;
        fresh.procedure = ProcedureT::Radial;
        fresh.shots = m_radialShots;
        m_radialBlock = m_book.blocks.size();
        m_book.blocks.push_back(fresh);
    }
    Judge::BlockT* radial = &m_book.blocks[*m_radialBlock];
    ++m_figures["radial shots"];
    std::vector<std::string> unused;
    const std::string prefix = "D" + std::to_string(m_station);
    for (const std::string& prism : m_foreSights) {
        // An identifier that stands stays the point's; the radial shots go on with the others.
        const std::string id = prefix + prism;
        if (std::none_of(radial->readings.begin(), radial->readings.end(),
                         [&id](const Judge::ShotT& shot) { return shot.id == id; })) {
            unused.push_back(prism);
        }
    }
    std::shuffle(unused.begin(), unused.end(), m_random);
    const int targets = std::uniform_int_distribution<int>(1, std::max(1, static_cast<int>(unused.size())))(m_random);
    for (int target = 0; target < targets && Title() == "Survey"; ++target) {
        if (Chance(0.15)) {
            SideTrip();
        }
        Target(*radial, prefix, unused);
        if (Chance(0.15)) {
            TakeBack(*radial);
        }
    }
    if (Title() == "Survey") {
        (void)Act("key F4");
        Answer(true);
    }
}

void SurveyorC::Export() {
    for (int out = 0; out < 6 && !Act("key ESC"); ++out) {
        Answer(true);
    }
    Answer(true);
    (void)Act("start 14058");
    if (Chance(0.3)) {
        (void)Act("set Version " + Quoted("Version 1"));
    }
    (void)Act("key F1");
    Answer(true);
}

namespace {

/// The observations of a file without the times of its headers, which follow the clock of the host that wrote it.
std::string Observations(const std::string& bytes) {
    std::string observations;
    for (const ZktLineT& line : ReadZkt(bytes)) {
        if (line.kind == "F") {
            observations += line.text;
        }
    }
    return observations;
}

} // namespace

std::map<std::string, Judge::PointT> SurveyorC::ComputedPoints() {
    std::map<std::string, Judge::PointT> computed;
    Call([&computed] {
        for (const auto& [id, at] : ::ComputedPoints()) {
            computed[id] = {at.GetX(), at.GetY(), at.GetH()};
        }
    });
    return computed;
}

std::string SurveyorC::Replays(const std::string& script, const std::string& bytes) {
    const Faults::ScratchC scratch;
    const std::filesystem::path path = scratch.Path() / "episode.script";
    std::ofstream(path) << script;
    const Faults::RunT run = Faults::RunFieldhost(scratch.Path() / "data", path);
    const std::filesystem::path replayed =
        scratch.Path() / "data" / "internal" / "data" / (std::string(JobName) + ".ZKT");
    if (!run.finished || run.status != 0 || !std::filesystem::exists(replayed)) {
        return "the replay ended with status " + std::to_string(run.status) + ": " + run.errors;
    }
    return Observations(ReadFileBytes(replayed.string())) == Observations(bytes) ? "it writes the same observations"
                                                                                 : "its observations differ";
}

bool SurveyorC::Episode(int seed) {
    m_random.seed(static_cast<std::mt19937_64::result_type>(seed));
    m_script.clear();
    m_book = {};
    m_station = 0;
    m_class = 1;
    m_mode = 1;
    m_sets = DefaultSets;
    m_distanceSets = DefaultSets;
    Restart([this] {
        for (const auto& entry : std::filesystem::directory_iterator(DataFolder())) {
            std::filesystem::remove_all(entry.path());
        }
    });
    DrawScene();
    Act(std::string("job ") + JobName);
    for (const std::string& line : Judge::SceneLines(m_scene)) {
        Act(line);
    }
    (void)Act("start 17387");
    Answer(true);
    for (int station = 0; station < MostStations && Title() == "Station"; ++station) {
        SetUpStation();
        if (Title() != "Orientation" || !Orient() || !FirstRound()) {
            break;
        }
        AtHub();
        if (!Chance(0.3)) {
            break;
        }
    }
    Export();

    std::vector<std::string> faults = std::exchange(m_faults, {});
    for (const std::string& report : TakeAssertions()) {
        faults.push_back("an assertion report: " + report);
    }
    const std::filesystem::path file = DataFolder() / "internal" / "data" / (std::string(JobName) + ".ZKT");
    if (!std::filesystem::exists(file)) {
        faults.emplace_back("the export wrote no file");
    } else {
        const std::vector<std::string> judged =
            Judge::Check(m_scene, m_book, ReadZkt(ReadFileBytes(file.string())), ComputedPoints());
        faults.insert(faults.end(), judged.begin(), judged.end());
    }
    if (faults.empty()) {
        return true;
    }
    std::string script = "# seed " + std::to_string(seed) + "\n";
    for (const std::string& line : m_script) {
        script += line + "\n";
    }
    std::string report;
    for (const std::string& fault : faults) {
        report += "  " + fault + "\n";
    }
    const std::string bytes = std::filesystem::exists(file) ? ReadFileBytes(file.string()) : std::string();
    ADD_FAILURE() << "seed " << seed << ": the judge finds\n"
                  << report << "in the file\n"
                  << bytes << "after the episode, which fieldhost --script replays (" << Replays(script, bytes)
                  << "):\n"
                  << script;
    return false;
}

void SurveyorC::Survey(const std::vector<int>& seeds) {
    int faults = 0;
    for (const int seed : seeds) {
        const std::map<std::string, long> before = m_figures;
        if (!Episode(seed)) {
            ++faults;
        }
        if (std::getenv("JUDGE_TRACE") != nullptr) {
            std::cout << "episode " << seed << ":";
            for (const auto& [name, count] : m_figures) {
                if (count != (before.contains(name) ? before.at(name) : 0)) {
                    std::cout << " " << name << ";";
                }
            }
            std::cout << "\n";
            if (std::string_view(std::getenv("JUDGE_TRACE")) == "script") {
                for (const std::string& line : m_script) {
                    std::cout << "  " << line << "\n";
                }
            }
        }
    }
    // One line, which the long form adds up over its shards.
    std::cout << "judged episodes " << seeds.size() << ", faults " << faults;
    for (const auto& [name, count] : m_figures) {
        std::cout << " | " << name << " " << count;
    }
    std::cout << std::endl;
}
