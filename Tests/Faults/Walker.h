#pragma once

#include "Faults.h"
#include "Field.h"
#include "Gui/Screen.h"

#include <map>
#include <random>
#include <string>
#include <vector>

/// A restless observer on a real host: random keys among those on offer, answers, aims, and entries both plain and
/// hostile (empty, 10,000 characters, commas, format directives, quotes, ways out of the folder, huge numbers, NaN),
/// in the measuring application and the export, now and then from a point deep in the day. Every step must leave the
/// host without a crash, a hang, a dead screen or an assertion report; the test fails at the first with the steps that
/// led to it.
class RestlessC : public FieldTest {
protected:
    /// Walks `steps` steps from the seed on the site, in the first of these jobs and now and then another. Prints the
    /// controllers reached and how often.
    void Walk(int seed, long steps, const std::vector<std::string>& jobs = {"default", "second"});

    /// An assertion report that the walk takes as the host's designed answer to what the test did, not as a fault.
    virtual bool IsExpected(const std::string& /*report*/) const { return false; }

private:
    /// What the screen shows before a step, taken on the host's thread.
    struct LookT {
        HOST::Screen::ViewT view;
        std::string controller;
    };

    LookT Look();
    /// One step of the observer; its record for the report.
    std::string Step(const LookT& look);
    /// The start of the day in the field, up to a random line, so that the walk goes on from deep inside.
    std::string Replay();
    /// A line of the language; a refusal is the observer's mistake, but a host that does not come to rest is a fault.
    std::string Run(const std::string& command);

    template <class T>
    const T& Pick(const std::vector<T>& from) {
        return from[std::uniform_int_distribution<std::size_t>(0, from.size() - 1)(m_random)];
    }
    bool Chance(double p) { return std::bernoulli_distribution(p)(m_random); }
    std::string Value();

    std::mt19937_64 m_random;
    std::vector<std::string> m_jobs;
    const std::vector<std::string> m_day = Faults::ReadDay();
    int m_replays = 0;
    std::map<std::string, long> m_reached;
};
