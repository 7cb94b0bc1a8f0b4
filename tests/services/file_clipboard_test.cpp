/*
 * Checks that a clipboard kept in a file changes its text whole or not at all. Writes go to a
 * temporary folder, and the tests then look at the file, its neighbours and any symlinks on the
 * way. A write that fails must throw StageError and keep the old text, while the callback given to
 * the constructor hears of the trouble once. One test runs a reader thread beside the writer, and
 * another forks a child to limit its file size.
 */
#include "services/file_clipboard.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <csignal>
#include <thread>
#include <vector>

#include "support/temp_folder.hpp"
#include "stage/stage_error.hpp"

namespace zv::services {
namespace {

using namespace zv::stage;

using zv::testing::readFile;
using zv::testing::TempFolder;

TEST(FileClipboard, HoldsExactlyTheLastTextAndLeavesNoTemporaryFile) {
    TempFolder folder;
    FileClipboard clipboard(folder / "clipboard.txt");
    // The spaces at both ends and the Persian letters would show any trimming or change of
    // encoding.
    const std::string line = " 0 3 42357 [\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645 ] ";
    clipboard.clear();
    EXPECT_EQ(readFile(folder / "clipboard.txt"), "");
    clipboard.setText(line);
    EXPECT_EQ(readFile(folder / "clipboard.txt"), line);  // U+200C kept, no line end added
    // A shorter text after a longer one would show bytes left over from the old text.
    clipboard.setText("short");
    EXPECT_EQ(readFile(folder / "clipboard.txt"), "short");
    clipboard.clear();
    EXPECT_TRUE(std::filesystem::exists(folder / "clipboard.txt"));
    EXPECT_EQ(readFile(folder / "clipboard.txt"), "");
    // The clipboard file is the one entry expected; a temporary file left behind would make it
    // two.
    int files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder.path())) ++files;
    EXPECT_EQ(files, 1);
}

TEST(FileClipboard, AWriteThatCannotHappenThrowsAndKeepsTheOldText) {
    TempFolder folder;
    FileClipboard missingFolder(folder / "nowhere" / "clipboard.txt");
    EXPECT_THROW(missingFolder.setText("x"), StageError);

    FileClipboard clipboard(folder / "clipboard.txt");
    clipboard.setText("old");
    std::filesystem::create_directory(folder / "blocked");
    FileClipboard overAFolder(folder / "blocked");  // a folder stands where the file would go
    EXPECT_THROW(overAFolder.setText("new"), StageError);
    EXPECT_EQ(readFile(folder / "clipboard.txt"), "old");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "blocked"));
}

TEST(FileClipboard, AReaderBesideTheWriterNeverFindsItEmpty) {
    TempFolder folder;
    const auto file = folder / "clipboard.txt";
    FileClipboard clipboard(file);
    // Written before the reader starts, so that the reader cannot look before there is any text to
    // find.
    clipboard.replace(" 1 [a] ");
    // Both threads use these without a lock, so they must be atomic.
    std::atomic<bool> done{false};
    std::atomic<int> reads{0}, empty{0};
    std::thread reader([&] {
        while (!done) {
            if (readFile(file).empty()) ++empty;
            ++reads;
        }
    });
    // Writes at least 300 times, then goes on until the reader has made 300 reads, so that the two
    // really overlap. The ceiling of 3000 ends the loop even if the reader is slow.
    for (int i = 0; i < 3000 && (i < 300 || reads < 300); ++i) clipboard.replace(" " + std::to_string(i) + " [a] ");
    // Must come before the join, or the reader would loop for ever.
    done = true;
    reader.join();
    EXPECT_EQ(empty, 0) << "of " << reads << " reads";
    EXPECT_GE(reads, 1);
}

TEST(FileClipboard, AFileThatCannotBeWrittenIsToldOnceFromTheStart) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "a-folder");
    struct Case {
        const char* name;
        std::filesystem::path file;
        const char* why;
    };
    const Case cases[] = {
        {"a folder", folder / "a-folder", "it is a folder"},
        {"in a missing folder", folder / "nowhere" / "clipboard.txt", "does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::string> told;
        FileClipboard clipboard(c.file, [&](const std::string& line) { told.push_back(line); });
        ASSERT_EQ(told.size(), 1u);  // at the start, before any line is written
        EXPECT_NE(told[0].find(c.file.string()), std::string::npos) << told[0];
        EXPECT_NE(told[0].find(c.why), std::string::npos) << told[0];
        // Each write still throws, but the callback is not called again: its count stays at the
        // one from the constructor.
        for (int i = 0; i < 3; ++i) EXPECT_THROW(clipboard.replace("x"), StageError);
        EXPECT_EQ(told.size(), 1u);
    }
    std::vector<std::string> told;
    FileClipboard fine(folder / "clipboard.txt", [&](const std::string& line) { told.push_back(line); });
    fine.replace("x");
    EXPECT_TRUE(told.empty());
}

TEST(FileClipboard, AFullDiskIsToldOnceAndKeepsTheOldLine) {
    TempFolder folder;
    const auto file = folder / "clipboard.txt";
    FileClipboard(file).replace("old");
    // A disk that takes no more than 3 bytes a file, in a child, so that the limit
    // stays there.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal ends the process when a write passes the limit. Ignored, it lets
        // the write fail with an error that the clipboard can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{3, 3};
        setrlimit(RLIMIT_FSIZE, &limit);
        int told = 0;
        FileClipboard clipboard(file, [&](const std::string& line) {
            // The comparison adds 0 or 1, so a message with any other reason is not counted.
            told += line.find("the write failed") != std::string::npos;
        });
        int threw = 0;
        for (int i = 0; i < 3; ++i) {
            try {
                clipboard.replace("a line longer than the disk takes");
            } catch (const StageError&) {
                ++threw;
            }
        }
        // Expectations failing in the child would not reach the parent, so the exit status carries
        // the result. _exit also skips the exit handlers and does not flush output buffers copied
        // from the parent.
        _exit(told == 1 && threw == 3 ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "told once, thrown at every write";
    EXPECT_EQ(readFile(file), "old");
    int files = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(folder.path())) ++files;
    EXPECT_EQ(files, 1) << "no temporary file left";
}

TEST(FileClipboard, WritesThroughASymlinkToItsTarget) {
    TempFolder folder;
    std::filesystem::create_directory(folder / "real");
    std::filesystem::create_symlink("real/clip.txt", folder / "link.txt");  // dangling until the first write
    // The chain is link2.txt, link.txt, real/clip.txt. Both links must survive, so the new file
    // has to take the place of the last target and not of a link.
    std::filesystem::create_symlink(folder / "link.txt", folder / "link2.txt");
    FileClipboard clipboard(folder / "link2.txt");
    clipboard.replace("line");
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link2.txt"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.txt"));
    EXPECT_EQ(readFile(folder / "real" / "clip.txt"), "line");

    // These two point at each other, so there is no target to write to: the constructor tells of
    // it and a write throws.
    std::filesystem::create_symlink("loop-b", folder / "loop-a");
    std::filesystem::create_symlink("loop-a", folder / "loop-b");
    std::vector<std::string> told;
    FileClipboard loop(folder / "loop-a", [&](const std::string& line) { told.push_back(line); });
    EXPECT_EQ(told.size(), 1u);
    EXPECT_THROW(loop.replace("x"), StageError);
}

}  // namespace
}  // namespace zv::services
