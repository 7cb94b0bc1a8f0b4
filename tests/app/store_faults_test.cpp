// The progress store under faults, through the built executable: killed while it
// writes, a full disk, files and folders it may not write, a folder that goes, bad
// bytes and bad values. The book starts, shows a spread, and a valid stored spread
// is never lost.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <random>
#include <thread>

#include "support/child_process.hpp"
#include "support/store_file.hpp"
#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using zv::testing::readFile;
using zv::testing::runSql;
using zv::testing::writeFile;

std::string holding(const std::string& value) {
    return "CREATE TABLE PageState (Page int); INSERT INTO PageState VALUES (" + value + ");";
}

bool waitForFile(const fs::path& file, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!fs::exists(file)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

// Makes every update of PageState run for ever.
const std::string kEndlessTrigger =
    "CREATE TRIGGER endless BEFORE UPDATE ON PageState BEGIN SELECT count(*) FROM (WITH RECURSIVE n(x) AS "
    "(SELECT 1 UNION ALL SELECT x + 1 FROM n) SELECT x FROM n); END;";

// One data folder and the runs of the book on it.
struct Book {
    zv::testing::TempFolder folder;
    const fs::path& dir = folder.path();
    const fs::path data = dir / "data";
    const fs::path db = data / "ZorvelanDB.db";

    struct Run {
        int status = -1;
        std::string err, shown;  // stderr, and the spread on show as PNG bytes
    };

    Book() { fs::create_directories(data); }

    // Runs the book on `data`: its spread is taken at tick 8, it turns back a
    // spread at tick 9, and once that is shown `during` acts (it gets the process id);
    // then SIGTERM leaves it, which writes the spread on show as the exit button does.
    Run run(bool asNobody = false, const std::function<void(pid_t)>& during = {}) {
        const fs::path shown = dir / "shown.png", turned = dir / "turned.png", err = dir / "err.txt";
        fs::remove(shown);
        fs::remove(turned);
        writeFile(dir / "turn.txt", "at 8 screenshot " + shown.string() + "\nat 9 click b_PreviousPage\nat 12 screenshot " +
                                        turned.string() + "\n");
        ::chmod(dir.c_str(), 0777);  // nobody writes its pictures here
        pid_t pid = zv::testing::startChild({ZV_EXECUTABLE, "--headless", "--log-failures", "--window", "205x133",
                                             "--ticks", "100000000", "--data-dir", data.string(), "--script",
                                             (dir / "turn.txt").string()},
                                            {.err = err, .asNobody = asNobody});
        Run result;
        if (pid <= 0) return result;
        if (waitForFile(turned, 20s) && during) during(pid);
        ::kill(pid, SIGTERM);
        auto end = zv::testing::waitForChild(pid, 20s);
        if (end && end->exited) result.status = end->status;
        result.err = readFile(err);
        result.shown = readFile(shown);
        return result;
    }
};

// The picture of each spread, from a store that holds it.
const std::map<int, std::string>& spreadPictures() {
    static const std::map<int, std::string> shots = [] {
        std::map<int, std::string> out;
        for (int spread : {1, 2, 3}) {
            Book reference;
            runSql(reference.db, holding(std::to_string(spread)));
            out[spread] = reference.run().shown;
        }
        return out;
    }();
    return shots;
}

// A size-limited file system on the data folder, full to its last block; without
// the right to mount, the book's files get a size limit of 0 once it has started.
class FullDisk {
public:
    explicit FullDisk(const fs::path& folder) : folder_(folder) {
        mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=64k,mode=0755") == 0;
        // Inherited by the book: a write past the limit fails instead of killing it.
        if (!mounted_) ::signal(SIGXFSZ, SIG_IGN);
    }
    ~FullDisk() {
        if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

    void fill() const {
        if (!mounted_) return;
        std::ofstream filler(folder_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }
    void limit(pid_t pid) const {
        if (mounted_) return;
        struct rlimit none = {0, 0};
        ::prlimit(pid, RLIMIT_FSIZE, &none, nullptr);
    }

private:
    fs::path folder_;
    bool mounted_ = false;
};

TEST(StoreFaults, EachFaultShowsASpreadAndKeepsAValidOne) {
    const std::string garbage = "these bytes are no database at all\n";
    struct Case {
        const char* name;
        std::function<void(Book&)> before;  // makes the store
        std::function<void(Book&, pid_t)> during;
        bool asNobody;
        int shown;                // the spread the book shows
        std::string storedAfter;  // what the store holds after the turn back and the leave
        std::string said;         // part of the one line on stderr; empty: nothing
    };
    std::unique_ptr<FullDisk> disk;
    const Case cases[] = {
        {"a full disk",
         [&](Book& t) {
             disk = std::make_unique<FullDisk>(t.data);
             runSql(t.db, holding("2"));
             disk->fill();
         },
         [&](Book&, pid_t pid) { disk->limit(pid); }, false, 2, "2", "cannot write the progress store"},
        {"a read-only store file",
         [](Book& t) {
             runSql(t.db, holding("2"));
             ::chmod(t.data.c_str(), 0777);
             ::chmod(t.db.c_str(), 0444);
         },
         {}, true, 2, "2", "it can only be read"},
        {"a read-only folder",
         [](Book& t) {
             runSql(t.db, holding("2"));
             if (::chown(t.db.c_str(), 65534, 65534) != 0) ADD_FAILURE() << "cannot give the store to nobody";
             ::chmod(t.data.c_str(), 0555);
         },
         {}, true, 2, "2", "cannot write the progress store"},
        {"a folder that vanishes while the book runs", [](Book& t) { runSql(t.db, holding("2")); },
         [](Book& t, pid_t) { fs::remove_all(t.data); }, false, 2, "no file", "cannot write the progress store"},
        {"a store overwritten with garbage while the book runs", [](Book& t) { runSql(t.db, holding("2")); },
         [](Book& t, pid_t) { zv::testing::overwriteBytes(t.db, 0, std::string(fs::file_size(t.db), '#')); }, false,
         2, "garbage", "cannot write the progress store"},
        {"a store of garbage", [&](Book& t) { writeFile(t.db, garbage); }, {}, false, 1, "1",
         "is damaged (it is not a database)"},
        {"a text in Page", [](Book& t) { runSql(t.db, holding("'two'")); }, {}, false, 1, "0", ""},
        {"a blob in Page", [](Book& t) { runSql(t.db, holding("x'02'")); }, {}, false, 1, "0", ""},
        {"a huge number in Page", [](Book& t) { runSql(t.db, holding("9223372036854775807")); }, {}, false, 1, "0",
         ""},
        {"a negative number in Page", [](Book& t) { runSql(t.db, holding("-5")); }, {}, false, 1, "-5", ""},
        // The user's own trigger makes every write endless: the leave by the signal
        // says what the exit button says, within its bound.
        {"a write that never ends",
         [](Book& t) { runSql(t.db, holding("2") + kEndlessTrigger); }, {}, false, 2, "2",
         "the store did not answer the exit's write in time"},
        {"a store in write-ahead-log mode in a folder that cannot be written",
         [](Book& t) {
             runSql(t.db, "PRAGMA journal_mode = WAL; " + holding("2"));
             ASSERT_FALSE(fs::exists(t.db.string() + "-shm"));
             ::chmod(t.db.c_str(), 0644);
             ::chmod(t.data.c_str(), 0555);
         },
         {}, true, 2, "2", "cannot write the progress store"},
    };
    const auto& pictures = spreadPictures();
    ASSERT_NE(pictures.at(1), pictures.at(2));
    ASSERT_NE(pictures.at(2), pictures.at(3));
    const bool nobody = zv::testing::nobodyCanRun(ZV_EXECUTABLE);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.asNobody && !nobody) {
            std::cout << "[  SKIPPED ] " << c.name << ": these tests cannot run the book as another user\n";
            continue;
        }
        Book t;
        c.before(t);
        Book::Run run = t.run(c.asNobody, [&](pid_t pid) {
            if (c.during) c.during(t, pid);
        });
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_TRUE(run.shown == pictures.at(c.shown)) << "the book does not show spread " << c.shown;
        if (c.said.empty()) {
            EXPECT_EQ(run.err, "");
        } else {
            EXPECT_NE(run.err.find(c.said), std::string::npos) << "stderr: " << run.err;
            EXPECT_EQ(run.err.find("failure in"), std::string::npos) << run.err;
        }
        if (c.storedAfter == "no file") EXPECT_FALSE(fs::exists(t.db));
        else if (c.storedAfter == "garbage") EXPECT_EQ(readFile(t.db).find_first_not_of('#'), std::string::npos);
        else EXPECT_EQ(zv::testing::storedPage(t.db), c.storedAfter);
        // Only a store that was no database is set aside, whole.
        if (c.said.find("damaged") != std::string::npos) EXPECT_EQ(readFile(t.db.string() + ".damaged"), garbage);
        else EXPECT_FALSE(fs::exists(t.db.string() + ".damaged"));
        disk.reset();
    }
}

// The spread written on exit is one transaction: a kill at any moment of it leaves
// the store as it was or as it was to be, never between, and the next start opens
// it without calling it damaged.
TEST(StoreFaults, AKillWhileTheExitWritesLeavesTheOldSpreadOrTheNew) {
    Book t;
    // Many rows, so that the write lasts long enough to be cut (tens of milliseconds).
    runSql(t.db, "CREATE TABLE PageState (Page int); WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                 "WHERE x < 100000) INSERT INTO PageState SELECT 1 FROM n;");
    const fs::path journal = t.db.string() + "-journal", err = t.dir / "err.txt";
    writeFile(t.dir / "next.txt", "at 3 click b_NextPage\nat 5 click B_Exit\n");
    writeFile(t.dir / "previous.txt", "at 3 click b_PreviousPage\nat 5 click B_Exit\n");
    // How long the write lasts here, from its journal's making to the book's end.
    pid_t pid = zv::testing::startChild({ZV_EXECUTABLE, "--headless", "--ticks", "20", "--data-dir", t.data.string(),
                                         "--script", (t.dir / "next.txt").string()});
    ASSERT_TRUE(waitForFile(journal, 10s));
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(zv::testing::waitForChild(pid, 10s));
    const auto lasted = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    std::mt19937 random(17);
    // A little past its end too, so that some runs finish their write.
    std::uniform_int_distribution<long> delayUs(0, lasted.count() * 6 / 5);
    // A journal whose header bears this was synced: the kill came while the store's
    // own pages were being written.
    const std::string hotJournal("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    int stored = 2, kept = 0, written = 0, cut = 0, hot = 0;
    for (int i = 0; i < 50; ++i) {
        SCOPED_TRACE("run " + std::to_string(i));
        const int next = stored == 1 ? 2 : 1;
        // A journal that the last start left in place is no hot one (it would have
        // been rolled back); gone, it cannot be taken for this run's.
        fs::remove(journal);
        pid = zv::testing::startChild({ZV_EXECUTABLE, "--headless", "--ticks", "20", "--data-dir", t.data.string(),
                                       "--script", (t.dir / (next == 2 ? "next.txt" : "previous.txt")).string()});
        ASSERT_GT(pid, 0);
        if (waitForFile(journal, 10s)) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(pid, SIGKILL);
        ASSERT_TRUE(zv::testing::waitForChild(pid, 10s));
        if (fs::exists(journal)) {
            ++cut;
            hot += readFile(journal).starts_with(hotJournal);
        }

        // The next start takes the store as it finds it, and says nothing.
        pid = zv::testing::startChild({ZV_EXECUTABLE, "--headless", "--log-failures", "--ticks", "3", "--data-dir",
                                       t.data.string()},
                                      {.err = err});
        auto end = zv::testing::waitForChild(pid, 20s);
        ASSERT_TRUE(end && end->exited && end->status == 0);
        EXPECT_EQ(readFile(err), "");
        EXPECT_FALSE(fs::exists(t.db.string() + ".damaged"));
        auto pages = zv::testing::queryRows(t.db, "SELECT DISTINCT Page FROM PageState");
        ASSERT_TRUE(pages && pages->size() == 1) << "the store holds more than one spread";
        const int now = std::stoi(pages->front());
        ASSERT_TRUE(now == stored || now == next) << now;
        (now == stored ? kept : written) += 1;
        stored = now;
    }
    std::cout << "the write lasts " << lasted.count() / 1000 << " ms; killed 50 times: " << cut << " inside the write ("
              << hot << " with a hot journal); " << kept << " kept the old spread, " << written
              << " held the new one\n";
    EXPECT_GT(cut, 0) << "no kill came while the store was being written";
}

}  // namespace

namespace {

// Started at once, again and again, on empty folders: both books show the first
// spread, say nothing, and leave one store that holds it.
TEST(StoreFaults, TwoBooksStartedTogetherOnAnEmptyFolderBothKeepTheStore) {
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        Book t;
        pid_t pids[2];
        for (int i = 0; i < 2; ++i)
            pids[i] = zv::testing::startChild({ZV_EXECUTABLE, "--headless", "--log-failures", "--ticks", "12",
                                               "--data-dir", t.data.string()},
                                              {.err = t.dir / ("err" + std::to_string(i) + ".txt")});
        for (int i = 0; i < 2; ++i) {
            auto end = zv::testing::waitForChild(pids[i], 30s);
            ASSERT_TRUE(end && end->exited);
            EXPECT_EQ(end->status, 0);
            EXPECT_EQ(readFile(t.dir / ("err" + std::to_string(i) + ".txt")), "");
        }
        EXPECT_EQ(zv::testing::storedPage(t.db), "1");
    }
}

// A select that never ends (a view over an endless recursion) holds one headless
// tick for the wait's bound, is named once, and no later tick waits for it.
TEST(StoreFaults, AStoreThatNeverAnswersIsWaitedForOnceAndNamed) {
    Book t;
    runSql(t.db, "CREATE VIEW PageState AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n) "
                 "SELECT x AS Page FROM n WHERE x < 0;");
    const fs::path err = t.dir / "err.txt";
    pid_t pid = zv::testing::startChild(
        {ZV_EXECUTABLE, "--headless", "--ticks", "20", "--data-dir", t.data.string()}, {.err = err});
    auto end = zv::testing::waitForChild(pid, 60s);
    ASSERT_TRUE(end && end->exited);
    const std::string said = readFile(err);
    const std::string line = "the progress store did not answer within 5 s; the run goes on without waiting for it";
    ASSERT_NE(said.find(line), std::string::npos) << said;
    EXPECT_EQ(said.find(line), said.rfind(line)) << "said once: " << said;
}

}  // namespace
