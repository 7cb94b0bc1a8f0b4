#include "services/file_clipboard.hpp"

#include <gtest/gtest.h>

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
    const std::string line = " 0 3 42357 [\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645 ] ";
    clipboard.clear();
    EXPECT_EQ(readFile(folder / "clipboard.txt"), "");
    clipboard.setText(line);
    EXPECT_EQ(readFile(folder / "clipboard.txt"), line);  // U+200C kept, no line end added
    clipboard.setText("short");
    EXPECT_EQ(readFile(folder / "clipboard.txt"), "short");
    clipboard.clear();
    EXPECT_TRUE(std::filesystem::exists(folder / "clipboard.txt"));
    EXPECT_EQ(readFile(folder / "clipboard.txt"), "");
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

}  // namespace
}  // namespace zv::services
