// The command file under faults, through the built executable in the desktop
// edition: rewritten in place while the book reads it, removed, replaced by a
// folder, made huge. The book goes on, and applies no record it did not read whole.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "ctl/record_positions.hpp"
#include "ctl/status_positions.hpp"
#include "support/child_process.hpp"
#include "support/temp_folder.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr std::size_t kEcho = 63;  // the status line's ReplyBackDuTime: the movement stamp applied last

// A pause (so the page stands still) in monitor view, under movement stamp `stamp`.
std::string record(long stamp) {
    zv::ctl::Record r;
    r[zv::ctl::kMovementCode] = "2";
    r[15] = "1";
    r[zv::ctl::kMovementStamp] = std::to_string(stamp);
    return zv::ctl::joinRecord(r);
}

class CommandFileFaults : public ::testing::Test {
protected:
    zv::testing::TempFolder folder;
    const fs::path& dir = folder.path();
    const fs::path file = dir / "drive" / "TempXelt" / "CallVornapix.txt";
    const fs::path clip = dir / "clip.txt";
    pid_t book = -1;

    void SetUp() override {
        fs::create_directories(file.parent_path());
        book = zv::testing::startChild({ZV_EXECUTABLE, "--headless", "--log-failures", "--edition", "desktop",
                                        "--poll-ms", "1", "--ticks", "100000000", "--window", "205x133",
                                        "--drive-root", (dir / "drive").string(), "--clipboard-file", clip.string(),
                                        "--data-dir", (dir / "data").string()},
                                       {.err = dir / "err.txt"});
        ASSERT_GT(book, 0);
    }
    void TearDown() override {
        if (book <= 0) return;
        ::kill(book, SIGTERM);
        auto end = zv::testing::waitForChild(book, 20s);
        EXPECT_TRUE(end && end->exited && end->status == 0);
        EXPECT_EQ(zv::testing::readFile(dir / "err.txt"), "");
    }

    // As the controller writes it: whole, under its name at once.
    void send(long stamp) const {
        zv::testing::writeFile(dir / "record.tmp", record(stamp));
        fs::rename(dir / "record.tmp", file);
    }
    std::optional<zv::ctl::StatusLine> status() const {
        return zv::ctl::parseStatusLine(zv::testing::readFile(clip));
    }
    // Waits for a status line that `wanted` accepts; each new line also goes to `seen`.
    bool waitFor(const std::function<bool(const zv::ctl::StatusLine&)>& wanted,
                 const std::function<void(const zv::ctl::StatusLine&)>& seen = {}) const {
        const auto end = Clock::now() + 30s;
        std::string last;
        while (Clock::now() < end) {
            std::string text = zv::testing::readFile(clip);
            auto line = zv::ctl::parseStatusLine(text);
            if (line && text != last) {
                last = text;
                if (seen) seen(*line);
                if (wanted(*line)) return true;
            }
            std::this_thread::sleep_for(1ms);
        }
        return false;
    }
    bool echoed(long stamp) const {
        return waitFor([&](const zv::ctl::StatusLine& l) { return l.values[kEcho - 1] == stamp; });
    }
};

// The controller truncates the file and writes its record in place, again and
// again, while the book polls it every tick: the stamps the book echoes only grow.
TEST_F(CommandFileFaults, ARecordRewrittenInPlaceIsTakenWholeOrNotAtAll) {
    send(1000);
    ASSERT_TRUE(echoed(1000));
    std::atomic<bool> writing = true;
    std::atomic<long> last = 1000;
    std::thread controller([&] {
        const auto end = Clock::now() + 2s;
        for (long stamp = 1001; Clock::now() < end; ++stamp) {
            const std::string text = record(stamp);
            int fd = ::open(file.c_str(), O_WRONLY | O_TRUNC);
            if (fd < 0 || ::write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) break;
            ::close(fd);
            last = stamp;
        }
        writing = false;
    });
    long highest = 1000, lines = 0, fell = 0;
    waitFor([&](const zv::ctl::StatusLine&) { return !writing; },
            [&](const zv::ctl::StatusLine& l) {
                ++lines;
                fell += l.values[kEcho - 1] < highest;
                highest = std::max<long>(highest, l.values[kEcho - 1]);
            });
    controller.join();
    EXPECT_EQ(fell, 0) << "of " << lines << " status lines, " << fell
                       << " echoed an older stamp: a record read half written was applied";
    EXPECT_GT(highest, 1000) << "no rewritten record was taken";
    EXPECT_TRUE(echoed(last)) << "the last record, " << last << ", was not taken";
}

// Each fault leaves the record last taken in force; the next whole record is taken.
TEST_F(CommandFileFaults, AFileThatGoesOrCannotBeReadChangesNothing) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> fault;
    };
    const Case cases[] = {
        {"removed", [](const fs::path& f) { fs::remove(f); }},
        {"replaced by a folder",
         [](const fs::path& f) {
             fs::remove(f);
             fs::create_directory(f);
         }},
        // Made beside it and renamed over it, so that the book never reads the
        // file half made, when it is a whole record still.
        {"a whole record followed by 64 KiB of blanks",
         [](const fs::path& f) {
             zv::testing::writeFile(f.string() + ".part", record(1) + std::string(64 * 1024, ' '));
             fs::rename(f.string() + ".part", f);
         }},
        {"a sparse file of 4 GiB that begins with a record",
         [](const fs::path& f) {
             zv::testing::writeFile(f.string() + ".part", record(1));
             fs::resize_file(f.string() + ".part", 4ull << 30);
             fs::rename(f.string() + ".part", f);
         }},
    };
    long stamp = 2000;
    send(stamp);
    ASSERT_TRUE(echoed(stamp));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.fault(file);
        int lines = 0;
        ASSERT_TRUE(waitFor([&](const zv::ctl::StatusLine&) { return ++lines == 20; },
                            [&](const zv::ctl::StatusLine& l) { EXPECT_EQ(l.values[kEcho - 1], stamp); }))
            << "the book stopped writing its status line";
        fs::remove_all(file);
        send(++stamp);
        EXPECT_TRUE(echoed(stamp)) << "a whole record after the fault was not taken";
    }
}

}  // namespace
