// scripts/check-layers on a small tree of three folders: each breach is named by its
// file and line, and a tree that keeps to its table passes.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "support/child_process.hpp"
#include "support/temp_folder.hpp"

namespace zv::testing {
namespace {

// The table is the rule book for the check. A row lists what a folder may use, PRIVATE keeps a
// library from the other folders, and "interfaces" leaves out the header that the bullet names,
// sqlite_store.hpp.
const char* const kReadme = R"(# A book

## Layout

| folder | what lives there | may use |
|---|---|---|
| `src/stage/` | the core | the standard library only |
| `src/services/` | services | `stage/`; SQLite, PRIVATE |
| `src/shell/` | the root | `stage/`, `services/` interfaces |

- The `services/` interfaces are the folder without its back ends:
  `sqlite_store.hpp`.

## Running
)";

// Builds a tree that breaks no rule of the table, afresh for each test, so a case has to write
// only the one file that breaks it.
struct CheckLayers : ::testing::Test {
    TempFolder tree;

    void SetUp() override {
        writeFile(tree / "README.md", kReadme);
        // a.cpp is named but not written; the passing test shows that the check accepts this.
        writeFile(tree / "src/stage/CMakeLists.txt", "add_library(zv_stage a.cpp)\n");
        writeFile(tree / "src/stage/a.hpp", "#include <vector>\n");
        writeFile(tree / "src/services/CMakeLists.txt",
                  "pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)\n"
                  "add_library(zv_services s.cpp)\n"
                  "target_link_libraries(zv_services PUBLIC zv_stage PRIVATE PkgConfig::SQLITE3)\n");
        writeFile(tree / "src/services/store.hpp", "#include \"stage/a.hpp\"\n");
        writeFile(tree / "src/services/sqlite_store.hpp", "#include \"services/store.hpp\"\n");
        writeFile(tree / "src/services/s.cpp", "#include <sqlite3.h>\n#include \"services/sqlite_store.hpp\"\n");
        writeFile(tree / "src/shell/CMakeLists.txt",
                  "add_library(zv_shell r.cpp)\n"
                  "target_link_libraries(zv_shell\n  PUBLIC zv_stage zv_services)\n");
        writeFile(tree / "src/shell/r.cpp", "#include \"services/store.hpp\"\n#include \"stage/a.hpp\"\n");
    }

    // What the check prints, and its exit status.
    std::pair<std::string, int> check() {
        pid_t pid = startChild({ZV_CHECK_LAYERS, tree.path().string()}, {.out = tree / "out.txt"});
        // Waits at most 30 seconds. Without an end the status is -1, which matches neither the 0
        // nor the 1 that the tests expect.
        auto end = waitForChild(pid, std::chrono::seconds(30));
        EXPECT_TRUE(end && end->exited);
        return {readFile(tree / "out.txt"), end ? end->status : -1};
    }
};

TEST_F(CheckLayers, ATreeThatKeepsToItsTablePasses) {
    EXPECT_EQ(check(), (std::pair<std::string, int>{"", 0}));
}

TEST_F(CheckLayers, EachBreachIsNamedByItsFileAndLine) {
    struct Case {
        const char* file;
        const char* text;
        const char* breach;
    } cases[] = {
        {"src/stage/b.cpp", "\n#include <unistd.h>\n",
         "src/stage/b.cpp:2: src/stage/ uses the standard library only (<unistd.h>)"},
        {"src/stage/b.cpp", "#include \"services/store.hpp\"\n", "src/stage/b.cpp:1: src/stage/ may not use src/services/"},
        {"src/shell/b.cpp", "#include \"services/sqlite_store.hpp\"\n",
         "src/shell/b.cpp:1: src/shell/ may use only the interfaces of src/services/, not its back end"},
        {"src/shell/b.cpp", "#include <sqlite3.h>\n", "src/shell/b.cpp:1: src/shell/ may not use SQLite"},
        {"src/services/store.hpp", "#include <sqlite3.h>\n",  // shell's r.cpp includes it
         "src/services/store.hpp:1: SQLite is PRIVATE to src/services/"},
        {"src/shell/b.cpp", "#include <zlib.h>\n", "<zlib.h> is in no library that the layout table names"},
        {"src/shell/CMakeLists.txt", "add_library(zv_shell r.cpp)\ntarget_link_libraries(zv_shell zv_services)\n",
         "src/shell/r.cpp:2: src/shell/ uses src/stage/ but links none of it"},
        {"src/services/CMakeLists.txt",
         "pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)\nadd_library(zv_services s.cpp)\n"
         "target_link_libraries(zv_services zv_stage PkgConfig::SQLITE3)\n",
         "src/services/CMakeLists.txt:3: SQLite is PRIVATE to src/services/: link PkgConfig::SQLITE3 PRIVATE"},
        {"src/stage/CMakeLists.txt", "add_library(zv_stage a.cpp)\ntarget_link_libraries(zv_stage zv_shell)\n",
         "src/stage/CMakeLists.txt:2: src/stage/ may not link zv_shell"},
        {"src/store/x.cpp", "", "src/store/ has no row in the layout table"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + std::string(": ") + c.text);
        // Empty means the file was not there, which holds because the fixture's files all have
        // content.
        const std::string before = readFile(tree / c.file);
        writeFile(tree / c.file, c.text);
        auto [out, status] = check();
        EXPECT_NE(out.find(c.breach), std::string::npos) << out;
        EXPECT_EQ(status, 1);
        // Undoes the case, so that the next one starts from a tree that passes and its breach is
        // its own.
        if (before.empty()) std::filesystem::remove_all(tree / c.file);
        else writeFile(tree / c.file, before);
        // remove() takes a folder only when it is empty, so x.cpp has to go first; in the other
        // cases there is no such folder and the call does nothing.
        std::filesystem::remove(tree / "src/store");
    }
}

}  // namespace
}  // namespace zv::testing
