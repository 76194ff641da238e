#pragma once

#include "Field.h"
#include "Judge.h"

#include <map>
#include <random>
#include <string>
#include <vector>

/// An observer with a purpose on a real host: each episode draws its own site and instrument, sets a station up on
/// it, orients, takes the first round and goes on by a random choice of the procedures (walks, half-set runs, RL-set
/// runs, radial shots), with the slips of a day in the field: a prism lost, a distance typed, a refused key pressed
/// again, the last point taken back, a run left at once. It keeps its own book from what the screen says and where
/// it aimed, exports the job by the export's keys and hands book and file to the judge. A fault fails the test with
/// the seed and the episode as a script that fieldhost replays.
class SurveyorC : public FieldTest {
protected:
    /// Runs the episodes of these seeds; prints how often each procedure was walked.
    void Survey(const std::vector<int>& seeds);

private:
    /// One episode from a fresh data folder; false when the judge found a fault.
    bool Episode(int seed);

    void DrawScene();
    void SetUpStation();
    /// False where the station ends there.
    bool Orient();
    bool FirstRound();
    void AtHub();
    void AtChecks();
    void Walk();
    void ChooseClass();
    void Run(Judge::ProcedureT procedure);
    void RadialShots();
    /// One target of a run or of the radial shots; stores it in the book when the screen says so.
    void Target(Judge::BlockT& block, const std::string& prefix, std::vector<std::string>& unused);
    void TakeBack(Judge::BlockT& block);
    void SideTrip();
    void ReOrient();
    std::string ActiveTab();
    void Export();
    /// The points that the job holds with computed coordinates, read for the judge once the episode is over.
    std::map<std::string, Judge::PointT> ComputedPoints();
    /// Whether fieldhost, given the episode's script on a fresh folder, writes the same observations.
    static std::string Replays(const std::string& script, const std::string& bytes);

    /// A line of the language, written into the episode's script when the host takes it.
    std::optional<std::string> Act(const std::string& command);
    /// Answers whatever box is open, the question with `yes`; the texts of the boxes answered.
    std::string Answer(bool yes);
    /// Without the motor the observer turns the telescope to the face a notice asks for and aims at the prism.
    void TurnByHand(const std::string& prism);
    std::string Status();
    std::string Title();
    std::string BoxText();
    bool IsQuestion();
    /// What stands behind "CAPTION: " on the page, if there is such a line.
    std::optional<std::string> LineValue(const std::string& caption);
    /// The label of a key on offer; empty when it is not.
    std::string Label(const std::string& key);
    bool Stored(const std::string& id);
    /// The identifier that the status line reports stored; empty when it reports none.
    std::string StoredId();
    /// Books what the screen reports stored after the observer's reading of `shot`.
    void Book(Judge::BlockT& block, const Judge::ShotT& shot, std::vector<std::string>& unused);
    int Face();

    template <class T>
    const T& Pick(const std::vector<T>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(m_random)];
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    double Uniform(double from, double to) { return std::uniform_real_distribution<double>(from, to)(m_random); }

    std::mt19937_64 m_random;
    Judge::SceneT m_scene;
    Judge::BookT m_book;
    std::vector<std::string> m_script;
    std::vector<std::string> m_foreSights;
    std::string m_aimed;
    int m_face = 1;
    int m_station = 0;
    int m_class = 1;
    int m_mode = 1;
    int m_sets = 0; ///< of the class, as its page says
    int m_distanceSets = 0;
    std::size_t m_stationBlock = 0;
    /// The station's radial shots in the book, once they began, and how many shots a point they take.
    std::optional<std::size_t> m_radialBlock;
    int m_radialShots = 2;
    bool m_walkable = true;
    std::map<std::string, long> m_figures;
    /// What the screen showed wrong during the episode: a typed value lost.
    std::vector<std::string> m_faults;
    /// The targets of the run in hand that the observer agreed to leave out.
    std::vector<std::string> m_leftOut;
    /// The observer agreed to leave the survey in hand and let its unfinished observations go.
    bool m_leftUnfinished = false;
};
