/*
 * Reads the wordings of applications from numbered text files into one table and looks them up by
 * application and token. LoadTextTables builds a separate table and puts it in place after the
 * last file, so an exception leaves the earlier wordings untouched.
 */
#include "Core/Services.h"
#include "UTL_Diagnostics.h"

#include <charconv>
#include <fstream>
#include <map>

namespace {

using TablesT = std::map<std::pair<int, int>, StringC>;

TablesT& GetTables() {
    static TablesT tables;
    return tables;
}

std::optional<int> ToNumber(std::string_view text) {
    int number = 0;
    // The whole text must be a number that fits an int: "12a", " 12" and an empty text all give
    // nothing.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(number) : std::nullopt;
}

} // namespace

void HOST::LoadTextTables(const std::filesystem::path& folder) {
    TablesT tables;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        const auto application = ToNumber(entry.path().stem().string());
        // "7.txt" holds the wordings of application 7; files named otherwise are passed over.
        if (!application || entry.path().extension() != ".txt") {
            continue;
        }
        std::ifstream file(entry.path());
        std::string line;
        for (int number = 1; std::getline(file, line); ++number) {
            const std::size_t blank = line.find(' ');
            const auto token = blank == std::string::npos ? std::nullopt : ToNumber(line.substr(0, blank));
            // A line without a blank has no token, so the wording is not cut with npos.
            // try_emplace refuses a token that the application already has.
            if (!token ||
                !tables.try_emplace({*application, *token}, StringC::FromUtf8(line.substr(blank + 1))).second) {
                throw std::runtime_error(entry.path().string() + ":" + std::to_string(number) +
                                         ": expected a new token number, a blank and its wording");
            }
        }
    }
    GetTables() = std::move(tables);
}

void StringC::LoadText(int application, int token) {
    const auto found = GetTables().find({application, token});
    if (found != GetTables().end()) {
        *this = found->second;
        return;
    }
    *this = Format(L"[%d:%d]", application, token);
    // The text already holds a placeholder such as [3:17] when the failure is reported.
    AssertionFailed(("text " + ToUtf8() + " has a wording").c_str());
}
