#include "Core/Services.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

/// The wording of the plug-in's texts, from the sources, as the host reads it.
class TextsEnvironment : public testing::Environment {
public:
    void SetUp() override {
        HOST::LoadTextTables(std::filesystem::path(__FILE__).parent_path().parent_path().parent_path() / "Texts");
    }
};

[[maybe_unused]] testing::Environment* const texts = testing::AddGlobalTestEnvironment(new TextsEnvironment);

} // namespace
