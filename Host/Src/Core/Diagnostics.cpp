/*
 * Turns trace lines and failed assertions into text that names their source, and hands it to the
 * sink that is set for them. Verify reports through AssertionFailed and gives the outcome back to
 * its caller.
 */
#include "Core/Services.h"
#include "UTL_Diagnostics.h"

#include <iostream>

namespace {

HOST::LineSinkT assertionSink;
HOST::LineSinkT traceSink;

std::string Describe(UTL::SourceT where) {
    return std::filesystem::path(where.file).stem().string() + ":" + std::to_string(where.line);
}

} // namespace

void HOST::SetAssertionSink(LineSinkT sink) { assertionSink = std::move(sink); }

void HOST::SetTraceSink(LineSinkT sink) { traceSink = std::move(sink); }

void HOST::WriteTrace(const char* text) {
    if (traceSink) {
        traceSink(text);
    }
}

void UTL::Trace(TraceLevelT level, const StringC& text, SourceT where) {
    HOST::WriteTrace((Describe(where) + " [" + std::to_string(static_cast<int>(level)) + "] " + text.ToUtf8()).c_str());
}

void AssertionFailed(const char* expression, UTL::SourceT where) {
    const std::string report = std::string("assertion: ") + expression + " (" + Describe(where) + ")";
    if (assertionSink) {
        assertionSink(report);
    } else {
        std::cerr << report << '\n';
    }
}

bool Verify(bool holds, const char* expression, UTL::SourceT where) {
    if (!holds) {
        // Passes `where` on, or the report would name this line instead of the caller's.
        AssertionFailed(expression, where);
    }
    return holds;
}
