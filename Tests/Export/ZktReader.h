#pragma once

#include <string>
#include <string_view>
#include <vector>

/// One line of a ZKT file, read as office software reads it.
struct ZktLineT {
    std::string kind;
    std::vector<std::string> fields; ///< between the kind and the check character; group C gives several
    std::string text;                ///< the whole line with its line feed
};

/// Splits a file into lines and checks each: closed by ",\n", its check character the signed byte sum of all before
/// it, remainder by 64 with the sum's sign, plus 32. Every fault is a test failure that names the line.
std::vector<ZktLineT> ReadZkt(std::string_view bytes);

/// The bytes of a file; a test failure when it can't be read.
std::string ReadFileBytes(const std::string& path);
