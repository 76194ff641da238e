#pragma once

#include "UTL_String.h"

namespace UTL {

/// A place in the source. As a default argument, `Here()` is the caller's place.
struct SourceT {
    const char* file;
    int line;

    static constexpr SourceT Here(const char* file = __builtin_FILE(), int line = __builtin_LINE()) {
        return {file, line};
    }
};

enum class TraceLevelT { Error = 6 };

/// A line for the developer; the observer never sees it.
void Trace(TraceLevelT level, const StringC& text, SourceT where = SourceT::Here());

} // namespace UTL

/// Reports a programming error with its source unit and line, and returns: field work goes on.
void AssertionFailed(const char* expression, UTL::SourceT where = UTL::SourceT::Here());

/// Reports `expression` unless it holds, and returns whether it does.
bool Verify(bool holds, const char* expression, UTL::SourceT where = UTL::SourceT::Here());
