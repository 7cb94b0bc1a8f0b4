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
#include <optional>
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
    // `nobody`: the user nobody runs this copy of the book.
    Run run(const std::string& nobody = "", const std::function<void(pid_t)>& during = {}) {
        const fs::path shown = dir / "shown.png", turned = dir / "turned.png", err = dir / "err.txt";
        fs::remove(shown);
        fs::remove(turned);
        writeFile(dir / "turn.txt", "at 8 screenshot " + shown.string() + "\nat 9 click b_PreviousPage\nat 12 screenshot " +
                                        turned.string() + "\n");
        ::chmod(dir.c_str(), 0777);  // nobody writes its pictures here
        pid_t pid = zv::testing::startChild({nobody.empty() ? ZV_EXECUTABLE : nobody, "--headless", "--log-failures",
                                             "--window", "205x133", "--ticks", "100000000", "--data-dir",
                                             data.string(), "--script", (dir / "turn.txt").string()},
                                            {.err = err, .asNobody = !nobody.empty()});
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

const std::string kGarbage = "these bytes are no database at all\n";

struct Fault {
    const char* name;
    std::function<void(Book&)> before;  // makes the store
    std::function<void(Book&, pid_t)> during;
    int shown;                // the spread the book shows
    std::string storedAfter;  // what the store holds after the turn back and the leave
    std::string said;         // part of the one line on stderr; empty: nothing
};

// Runs the book under each fault, then `afterEach`; `nobody`: as the user nobody,
// this copy of it.
void expectEachFault(const std::vector<Fault>& faults, const std::function<void()>& afterEach = {},
                     const std::string& nobody = "") {
    const auto& pictures = spreadPictures();
    ASSERT_NE(pictures.at(1), pictures.at(2));
    ASSERT_NE(pictures.at(2), pictures.at(3));
    for (const Fault& c : faults) {
        SCOPED_TRACE(c.name);
        Book t;
        c.before(t);
        Book::Run run = t.run(nobody, [&](pid_t pid) {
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
        if (c.said.find("damaged") != std::string::npos) EXPECT_EQ(readFile(t.db.string() + ".damaged"), kGarbage);
        else EXPECT_FALSE(fs::exists(t.db.string() + ".damaged"));
        if (afterEach) afterEach();
    }
}

TEST(StoreFaults, EachFaultShowsASpreadAndKeepsAValidOne) {
    std::unique_ptr<FullDisk> disk;
    const std::vector<Fault> faults = {
        {"a full disk",
         [&](Book& t) {
             disk = std::make_unique<FullDisk>(t.data);
             runSql(t.db, holding("2"));
             disk->fill();
         },
         [&](Book&, pid_t pid) { disk->limit(pid); }, 2, "2", "cannot write the progress store"},
        {"a folder that vanishes while the book runs", [](Book& t) { runSql(t.db, holding("2")); },
         [](Book& t, pid_t) { fs::remove_all(t.data); }, 2, "no file", "cannot write the progress store"},
        {"a store overwritten with garbage while the book runs", [](Book& t) { runSql(t.db, holding("2")); },
         [](Book& t, pid_t) { zv::testing::overwriteBytes(t.db, 0, std::string(fs::file_size(t.db), '#')); }, 2,
         "garbage", "cannot write the progress store"},
        {"a store of garbage", [&](Book& t) { writeFile(t.db, kGarbage); }, {}, 1, "1",
         "is damaged (it is not a database)"},
        {"a text in Page", [](Book& t) { runSql(t.db, holding("'two'")); }, {}, 1, "0", ""},
        {"a blob in Page", [](Book& t) { runSql(t.db, holding("x'02'")); }, {}, 1, "0", ""},
        {"a huge number in Page", [](Book& t) { runSql(t.db, holding("9223372036854775807")); }, {}, 1, "0", ""},
        {"a negative number in Page", [](Book& t) { runSql(t.db, holding("-5")); }, {}, 1, "-5", ""},
        // The user's own trigger makes every write endless: the leave by the signal
        // says what the exit button says, within its bound.
        {"a write that never ends", [](Book& t) { runSql(t.db, holding("2") + kEndlessTrigger); }, {}, 2, "2",
         "the store did not answer the exit's write in time"},
    };
    expectEachFault(faults, [&] { disk.reset(); });
}

// A copy of the book that the user nobody can run: the built one when nobody can
// reach it, else one put with its book in a folder of its own that nobody may
// enter (a build under a private folder, a home folder of mode 700).
class NobodysBook {
  public:
    NobodysBook() {
        if (::geteuid() != 0) {
            why_ = "only root can run the book as another user";
            return;
        }
        if (zv::testing::nobodyCanRun(ZV_EXECUTABLE)) {
            program_ = ZV_EXECUTABLE;
            return;
        }
        const fs::path bin = folder_.path() / "bin", book = folder_.path() / "share" / "zorvelan";
        std::error_code ec;
        fs::create_directories(bin, ec);
        fs::create_directories(book.parent_path(), ec);
        // A link where the file system allows one: the built program is large.
        fs::create_hard_link(ZV_EXECUTABLE, bin / "zorvelan", ec);
        if (ec) fs::copy_file(ZV_EXECUTABLE, bin / "zorvelan", ec);
        if (!ec) fs::copy(ZV_ASSETS, book, fs::copy_options::recursive, ec);
        for (const fs::directory_entry& e : fs::recursive_directory_iterator(folder_.path(), ec))
            ::chmod(e.path().c_str(), e.is_directory() || e.path() == bin / "zorvelan" ? 0755 : 0644);
        ::chmod(folder_.path().c_str(), 0755);
        if (!ec && zv::testing::nobodyCanRun(bin / "zorvelan")) program_ = bin / "zorvelan";
        else why_ = "the user nobody can reach neither the built book nor a copy of it in " +
                    fs::temp_directory_path().string();
    }
    const std::string& program() const { return program_; }
    const std::string& whyNot() const { return why_; }

  private:
    zv::testing::TempFolder folder_;
    std::string program_, why_;
};

// Root may write any file: only another user shows what a file the book may not
// write does to it.
TEST(StoreFaults, FilesTheBookMayNotWriteShowASpreadAndKeepIt) {
    NobodysBook nobody;
    if (nobody.program().empty()) GTEST_SKIP() << nobody.whyNot();
    const std::vector<Fault> faults = {
        {"a read-only store file",
         [](Book& t) {
             runSql(t.db, holding("2"));
             ::chmod(t.data.c_str(), 0777);
             ::chmod(t.db.c_str(), 0444);
         },
         {}, 2, "2", "it can only be read"},
        {"a read-only folder",
         [](Book& t) {
             runSql(t.db, holding("2"));
             if (::chown(t.db.c_str(), 65534, 65534) != 0) ADD_FAILURE() << "cannot give the store to nobody";
             ::chmod(t.data.c_str(), 0555);
         },
         {}, 2, "2", "cannot write the progress store"},
        {"a store in write-ahead-log mode in a folder that cannot be written",
         [](Book& t) {
             runSql(t.db, "PRAGMA journal_mode = WAL; " + holding("2"));
             ASSERT_FALSE(fs::exists(t.db.string() + "-shm"));
             ::chmod(t.db.c_str(), 0644);
             ::chmod(t.data.c_str(), 0555);
         },
         {}, 2, "2", "cannot write the progress store"},
    };
    expectEachFault(faults, {}, nobody.program());
}

// The next start after a kill takes the store as it finds it and says nothing;
// the one spread that the store then holds, or nothing (the test has failed).
std::optional<int> spreadAfterKill(Book& t) {
    const fs::path err = t.dir / "err.txt";
    pid_t pid = zv::testing::startChild(
        {ZV_EXECUTABLE, "--headless", "--log-failures", "--ticks", "3", "--data-dir", t.data.string()}, {.err = err});
    auto end = zv::testing::waitForChild(pid, 20s);
    if (!end || !end->exited || end->status != 0) {
        ADD_FAILURE() << "the start after the kill failed: " << readFile(err);
        return std::nullopt;
    }
    EXPECT_EQ(readFile(err), "");
    EXPECT_FALSE(fs::exists(t.db.string() + ".damaged"));
    auto pages = zv::testing::queryRows(t.db, "SELECT DISTINCT Page FROM PageState");
    if (!pages || pages->size() != 1) {
        ADD_FAILURE() << "the store holds no one spread";
        return std::nullopt;
    }
    return std::stoi(pages->front());
}

// The spread written on exit is one transaction: a kill at any moment of it leaves
// the store as it was or as it was to be, never between, and the next start opens
// it without calling it damaged.
TEST(StoreFaults, AKillWhileTheExitWritesLeavesTheOldSpreadOrTheNew) {
    Book t;
    // Many rows, so that the write lasts long enough to be cut (tens of milliseconds).
    runSql(t.db, "CREATE TABLE PageState (Page int); WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                 "WHERE x < 100000) INSERT INTO PageState SELECT 1 FROM n;");
    const fs::path journal = t.db.string() + "-journal";
    writeFile(t.dir / "next.txt", "at 3 click b_NextPage\nat 5 click B_Exit\n");
    writeFile(t.dir / "previous.txt", "at 3 click b_PreviousPage\nat 5 click B_Exit\n");
    auto leave = [&](int next) {
        return zv::testing::startChild({ZV_EXECUTABLE, "--headless", "--ticks", "20", "--data-dir", t.data.string(),
                                        "--script", (t.dir / (next == 2 ? "next.txt" : "previous.txt")).string()});
    };

    // A kill that surely comes inside the write: another program reads the store,
    // so the write, once its journal is made, waits for the reader to go (the busy
    // wait, seconds) before it may commit.
    {
        zv::testing::HeldLock reader(t.db, zv::testing::HeldLock::Reading);
        pid_t pid = leave(2);
        ASSERT_GT(pid, 0);
        ASSERT_TRUE(waitForFile(journal, 20s)) << "the exit made no journal";
        ::kill(pid, SIGKILL);
        ASSERT_TRUE(zv::testing::waitForChild(pid, 10s));
        EXPECT_TRUE(fs::exists(journal)) << "the kill came after the write";
    }
    EXPECT_EQ(spreadAfterKill(t), 1) << "a write cut before its commit leaves the old spread";

    // Kills at random moments of the write, and a little past its end, so that
    // some runs finish it. How long the write lasts here, from its journal's making
    // to the book's end:
    pid_t pid = leave(2);
    ASSERT_TRUE(waitForFile(journal, 10s));
    const auto began = std::chrono::steady_clock::now();
    ASSERT_TRUE(zv::testing::waitForChild(pid, 10s));
    const auto lasted = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began);
    std::mt19937 random(17);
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
        pid = leave(next);
        ASSERT_GT(pid, 0);
        if (waitForFile(journal, 10s)) std::this_thread::sleep_for(std::chrono::microseconds(delayUs(random)));
        ::kill(pid, SIGKILL);
        ASSERT_TRUE(zv::testing::waitForChild(pid, 10s));
        if (fs::exists(journal)) {
            ++cut;
            hot += readFile(journal).starts_with(hotJournal);
        }
        const std::optional<int> now = spreadAfterKill(t);
        ASSERT_TRUE(now == stored || now == next) << now.value_or(-1);
        (now == stored ? kept : written) += 1;
        stored = *now;
    }
    // Where the kills landed varies with the machine; what was asserted does not.
    std::cout << "the write lasts " << lasted.count() / 1000 << " ms; killed 50 times: " << cut << " inside the write ("
              << hot << " with a hot journal); " << kept << " kept the old spread, " << written
              << " held the new one\n";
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
