#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

/// A test with a folder of its own for fieldhost's data and files, made fresh and removed with all it holds at the end.
class TestFolderTest : public testing::Test {
protected:
    /// `prefix` names the folder in the temporary folder, before a unique ending.
    explicit TestFolderTest(const std::string& prefix) {
        std::string folder = (std::filesystem::path(testing::TempDir()) / (prefix + "-XXXXXX")).string();
        if (mkdtemp(folder.data()) == nullptr) {
            throw std::runtime_error("cannot make a folder for the test");
        }
        m_folder = folder;
    }
    ~TestFolderTest() override { std::filesystem::remove_all(m_folder); }

    std::filesystem::path m_folder;
};
