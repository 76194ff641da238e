/*
 * Checks that saving an export is all or nothing: the target ends up with the whole new content or
 * keeps what it had, and no other entry stays in its folder. Each test hands `SaveFile` a path and
 * a callback made by `Lines`, which feeds lines to a sink and then says whether the content is
 * whole, cut or withdrawn. The outcome is then compared with what is really on disk. All tests of
 * one process use the same folder name, so they rely on the fixture clearing it before and after
 * each.
 */
#include "ZKT_DataExportFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>

namespace {

namespace fs = std::filesystem;
using OutcomeT = ZKT::SavedT::OutcomeT;

class ZktFile : public testing::Test {
protected:
    // The process ID keeps test runs at the same time apart. The folder is removed but not made
    // again, so a test starts without it and `SaveFile` has to create what it needs.
    ZktFile() : m_folder(fs::temp_directory_path() / ("zkt-file-" + std::to_string(getpid()))) {
        fs::remove_all(m_folder);
    }
    ~ZktFile() override { fs::remove_all(m_folder); }

    // A missing file reads as an empty string, so absence has to be checked with `exists`.
    static std::string Content(const fs::path& path) {
        std::ifstream file(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    }
    static void Put(const fs::path& path, const std::string& content) {
        fs::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << content;
    }
    /// Lines of a job of `count` lines, and what became of them.
    static auto Lines(int count, ZKT::ContentT content = ZKT::ContentT::Whole) {
        // The captures are copies because the callback runs after `Lines` has returned. The
        // verdict comes after all lines have gone to the sink, so a cut or withdrawn export has
        // already produced output.
        return [count, content](const ZKT::LineSinkT& sink) {
            for (int i = 0; i < count; ++i) {
                sink("E,0,-,\n");
            }
            return content;
        };
    }
    /// Nothing but the target is left in its folder.
    void ExpectNothingBeside(const fs::path& target) const {
        // An empty folder passes as well; the target's own presence or content needs its own
        // check.
        for (const auto& entry : fs::directory_iterator(target.parent_path())) {
            EXPECT_EQ(entry.path(), target);
        }
    }

    fs::path m_folder;
};

TEST_F(ZktFile, NamesStayInTheDataFolder) {
    // `..` is harmless as a name because the extension follows it: it becomes `...ZKT`. U+00A0
    // lies just above the refused control characters, which end at U+009F.
    for (const wchar_t* name : {L"JOB1", L"\u73fe\u5834 1", L"..", L"a.b", L"a\u00a0b", L"\xe9t\xe9"}) {
        EXPECT_TRUE(ZKT::IsFileNameAllowed(name)) << StringC(name).ToUtf8();
    }
    for (const wchar_t* name :
         {L"", L"../JOB1", L"a/b", L"a\\b", L"C:JOB", L"a\tb", L"a\nb", L"a\x7f", L"a\x80", L"a\u0085b", L"a\x9f"}) {
        EXPECT_FALSE(ZKT::IsFileNameAllowed(name)) << StringC(name).ToUtf8();
    }
}

TEST_F(ZktFile, FileLiesBesideTheJobFolder) {
    EXPECT_EQ(ZKT::FullFileName(L"/field/internal/job/", L"JOB1"), StringC(L"/field/internal/data/JOB1.ZKT"));
    EXPECT_TRUE(ZKT::FullFileName(L"", L"JOB1").IsEmpty());
}

TEST_F(ZktFile, MakesTheFolderAndReplacesAnEarlierFileWhole) {
    const fs::path target = m_folder / "data" / "JOB1.ZKT";
    EXPECT_EQ(ZKT::SaveFile(target, Lines(2)).outcome, OutcomeT::Written);
    EXPECT_EQ(Content(target), "E,0,-,\nE,0,-,\n");
    // The second content is shorter, so any rest of the first file would show.
    EXPECT_EQ(ZKT::SaveFile(target, Lines(1)).outcome, OutcomeT::Written);
    EXPECT_EQ(Content(target), "E,0,-,\n");
    ExpectNothingBeside(target);
}

TEST_F(ZktFile, ContentCutShortOrWithdrawnNeverTakesThePlace) {
    const fs::path target = m_folder / "data" / "JOB1.ZKT";
    for (const ZKT::ContentT content : {ZKT::ContentT::Cut, ZKT::ContentT::Withdrawn}) {
        const OutcomeT outcome = content == ZKT::ContentT::Cut ? OutcomeT::Cut : OutcomeT::Withdrawn;
        // The second pass would otherwise find the earlier export that the first one put there.
        fs::remove_all(m_folder);
        EXPECT_EQ(ZKT::SaveFile(target, Lines(1, content)).outcome, outcome);
        EXPECT_FALSE(fs::exists(target));
        EXPECT_TRUE(fs::is_empty(target.parent_path()));
        Put(target, "earlier export\n");
        EXPECT_EQ(ZKT::SaveFile(target, Lines(3, content)).outcome, outcome);
        EXPECT_EQ(Content(target), "earlier export\n");
        ExpectNothingBeside(target);
    }
}

TEST_F(ZktFile, FullDiskLosesNothing) {
    const fs::path target = m_folder / "data" / "JOB1.ZKT";
    Put(target, "earlier export\n");
    // A disk that takes no more than 100 bytes of a file.
    rlimit before{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // Writing past the limit raises SIGXFSZ, which by default ends the process. Ignored, it lets
    // the write fail with an error that `SaveFile` can report.
    const auto handler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = before;
    // Lowering just the soft limit allows it to be raised again afterwards. The 10000 lines of 7
    // bytes come to 70000 bytes, far beyond 100.
    small.rlim_cur = 100;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const ZKT::SavedT saved = ZKT::SaveFile(target, Lines(10000));
    setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, handler);

    EXPECT_EQ(saved.outcome, OutcomeT::Failed);
    EXPECT_FALSE(saved.problem.IsEmpty());
    EXPECT_EQ(Content(target), "earlier export\n");
    ExpectNothingBeside(target);
}

TEST_F(ZktFile, UnwritableTargetIsToldAndLosesNothing) {
    Put(m_folder / "data", "a file where the folder should be");
    const ZKT::SavedT noFolder = ZKT::SaveFile(m_folder / "data" / "JOB1.ZKT", Lines(1));
    EXPECT_EQ(noFolder.outcome, OutcomeT::Failed);
    EXPECT_FALSE(noFolder.problem.IsEmpty());
    EXPECT_EQ(Content(m_folder / "data"), "a file where the folder should be");

    // A folder under the target's name can't be replaced by the file.
    const fs::path target = m_folder / "card" / "JOB1.ZKT";
    // The inner folder keeps the target from being an empty directory, and its survival shows that
    // nothing was deleted to make room.
    fs::create_directories(target / "inside");
    const ZKT::SavedT blocked = ZKT::SaveFile(target, Lines(1));
    EXPECT_EQ(blocked.outcome, OutcomeT::Failed);
    EXPECT_FALSE(blocked.problem.IsEmpty());
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    ExpectNothingBeside(target);
}

} // namespace
