#pragma once

#include <memory>

// The set checks at the end of a station, timed to the finished screen.

namespace Bench {

/// A class-1 station of 999 targets read in both faces in three sets, on the set-check page: starts the page and
/// returns when its screen is finished. The host's texts and a current job must be there.
class SetChecksC {
public:
    SetChecksC();
    SetChecksC(const SetChecksC&) = delete;
    SetChecksC& operator=(const SetChecksC&) = delete;
    ~SetChecksC();

    void Show();
    /// Between two shows.
    void Close();

private:
    struct DataT;
    std::unique_ptr<DataT> m_data;
};

} // namespace Bench
