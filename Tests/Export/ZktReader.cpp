/*
 * Splits the bytes at line feeds, checks how each line is closed and cuts it into kind and fields.
 * Faults are recorded as non-fatal gtest failures, so reading goes on where it can and one run can
 * name several bad lines. Empty input gives no lines and no failure.
 */
#include "ZktReader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

/// A byte as the check sums it: a signed 8-bit value.
int SignedByte(char character) {
    // Going through unsigned char gives the same result whether the platform's char is signed or
    // not: byte 228 becomes -28.
    const auto byte = static_cast<unsigned char>(character);
    return byte > 127 ? static_cast<int>(byte) - 256 : static_cast<int>(byte);
}

int ExpectedCheck(std::string_view before) {
    long sum = 0;
    for (const char character : before) {
        sum += SignedByte(character);
    }
    // A sum of 202 leaves 10 and gives 42; a sum of -70 leaves -6 and gives 26.
    const long remainder = sum < 0 ? -((-sum) % 64) : sum % 64;
    return static_cast<int>(remainder + 32);
}

} // namespace

std::vector<ZktLineT> ReadZkt(std::string_view bytes) {
    std::vector<ZktLineT> lines;
    std::size_t start = 0;
    int number = 0;
    while (start < bytes.size()) {
        ++number;
        const std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            ADD_FAILURE() << "line " << number << " has no line feed";
            break;
        }
        const std::string_view line = bytes.substr(start, end + 1 - start);
        start = end + 1;
        ZktLineT read;
        // The shortest line that passes has five bytes: a one-letter kind, comma, check, comma,
        // line feed. The size is tested first, so the indexing after it stays in range. A line
        // refused here is left out of the result, while one with only a wrong check character is
        // kept.
        read.text = std::string(line);
        // kind "," fields... check "," "\n": the check character stands third from the end.
        if (line.size() < 5 || line[line.size() - 2] != ',' || line[line.size() - 4] != ',') {
            ADD_FAILURE() << "line " << number << " is not closed by a check character: " << read.text;
            continue;
        }
        const std::string_view before = line.substr(0, line.size() - 3);
        const int check = SignedByte(line[line.size() - 3]);
        EXPECT_EQ(check, ExpectedCheck(before)) << "check character of line " << number << ": " << read.text;
        std::string_view rest = before.substr(0, before.size() - 1); // without the comma before the check
        const std::size_t comma = rest.find(',');
        read.kind = std::string(rest.substr(0, comma));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
        // Empty fields are kept: "A,1," yields "1" and "". A kind without a comma yields no
        // fields.
        while (comma != std::string_view::npos) {
            const std::size_t next = rest.find(',');
            read.fields.emplace_back(rest.substr(0, next));
            if (next == std::string_view::npos) {
                break;
            }
            rest = rest.substr(next + 1);
        }
        lines.push_back(std::move(read));
    }
    return lines;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    EXPECT_TRUE(file.good()) << path << " can't be read";
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}
