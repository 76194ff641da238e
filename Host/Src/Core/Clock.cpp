/*
 * Keeps a millisecond clock with the list of running timers, and converts between dates and
 * calendar parts. A date is a count of seconds since the start of 1970 with no time zone attached;
 * the current one is the clock's reading added to an offset that Synchronise takes from local
 * time. GUI::TimerC and GetCurrentDateTime go through the one ClockC instance.
 */
#include "Core/Services.h"
#include "GEO_Dates.h"
#include "GUI_Timer.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace {

constexpr double MillisecondsPerSecond = 1000.0;

} // namespace

namespace HOST {

ClockC::ClockC() { Synchronise(); }

ClockC& ClockC::Instance() {
    // Never destroyed: timers with static lifetime stop themselves at exit.
    static auto* const clock = new ClockC;
    return *clock;
}

void ClockC::Synchronise() {
    const std::time_t now = std::time(nullptr);
    const std::tm local = *std::localtime(&now);
    // Subtracting the time already passed makes GetDate return the computer's time at this moment:
    // with m_now at 5000, the offset lies 5 seconds before it.
    m_dateAtZero = GEO::MakeDate({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                  local.tm_sec}) -
                   static_cast<double>(m_now) / MillisecondsPerSecond;
}

double ClockC::GetDate() const { return m_dateAtZero + static_cast<double>(m_now) / MillisecondsPerSecond; }

bool ClockC::FireNext(long long until) {
    if (m_held) {
        return false;
    }
    // min_element returns the first of equal entries and StartTimer appends, which yields the
    // starting order.
    const auto first = std::min_element(m_timers.begin(), m_timers.end(),
                                        [](const RunningT& a, const RunningT& b) { return a.due < b.due; });
    if (first == m_timers.end() || first->due > until) {
        return false;
    }
    m_now = std::max(m_now, first->due);
    // Set before Notify, since a callback may start or stop timers and so invalidate `first`. A
    // timer due at 300 with a period of 200, fired with the clock at 1000, is next due at 1200.
    first->due = m_now + first->period;
    first->timer->GetSubject()->Notify(0);
    return true;
}

void ClockC::StartTimer(GUI::TimerC* timer, int first, int period) {
    StopTimer(timer);
    // A period of at least 1 puts the next due time past the clock, so repeated calls of FireNext
    // with the same limit come to an end.
    m_timers.push_back({timer, m_now + first, std::max(period, 1)});
}

void ClockC::StopTimer(const GUI::TimerC* timer) {
    std::erase_if(m_timers, [timer](const RunningT& running) { return running.timer == timer; });
}

} // namespace HOST

namespace GEO {

double MakeDate(const DateT& date) {
    using namespace std::chrono;
    const sys_days day = year(date.year) / date.month / date.day;
    const seconds time = day.time_since_epoch() + hours(date.hour) + minutes(date.minute) + seconds(date.second);
    return static_cast<double>(time.count());
}

DateT SplitDate(double date) {
    using namespace std::chrono;
    // Written as a negation so that NaN, which fails both comparisons, is turned away before the
    // conversion to an integer.
    if (!(date >= 0.0 && date < MakeDate({.year = 10000}))) {
        return {};
    }
    const sys_seconds time{seconds(static_cast<long long>(date))};
    const year_month_day day(floor<days>(time));
    const hh_mm_ss clock(time - floor<days>(time));
    return {static_cast<int>(day.year()),
            static_cast<int>(static_cast<unsigned>(day.month())),
            static_cast<int>(static_cast<unsigned>(day.day())),
            static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()),
            static_cast<int>(clock.seconds().count())};
}

} // namespace GEO

double CRD::GetTimeValue(double date) { return date; }

namespace GUI {

TimerC::~TimerC() { Stop(); }

void TimerC::Start(int first, int period) { HOST::ClockC::Instance().StartTimer(this, first, period); }

void TimerC::Stop() { HOST::ClockC::Instance().StopTimer(this); }

double GetCurrentDateTime() { return HOST::ClockC::Instance().GetDate(); }

StringC DateTimeToText(double date, DateFormatT format) {
    const GEO::DateT parts = GEO::SplitDate(date);
    if (format == DateFormatT::ShortTime) {
        return date == 0.0 ? L"--:--" : StringC::Format(L"%02d:%02d", parts.hour, parts.minute);
    }
    StringC time = StringC::Format(L"%02d:%02d:%02d", parts.hour, parts.minute, parts.second);
    if (format == DateFormatT::Time) {
        return time;
    }
    return StringC::Format(L"%d/%02d/%02d %s", parts.year, parts.month, parts.day, time);
}

} // namespace GUI
