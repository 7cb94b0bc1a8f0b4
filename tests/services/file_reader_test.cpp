/*
 * Checks reading files in the background and turning their bytes into UTF-8 text. The fixture's
 * reader tests queue reads, then pump the scheduler on the test's thread, where the handlers
 * collect the texts. Failed reads call no handler, so those tests put a good read last and wait
 * for it as a sign that the earlier ones are settled. The decoding tests need no scheduler and
 * compare bytes with text from tables.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/service_test_support.hpp"
#include "support/temp_folder.hpp"
#include "stage/scheduler.hpp"
#include "support/pump.hpp"
#include "services/background_file_reader.hpp"
#include "services/text_decoding.hpp"

namespace zv::services {
namespace {

using namespace zv::stage;

using zv::testing::pumpUntil;
using zv::testing::TempFolder;
using zv::testing::writeFile;

struct FileReaderTest : ::testing::Test {
    Scheduler scheduler;
    TempFolder folder;
    std::vector<std::string> texts;
    // Captures the fixture itself, so it must not be called once the test object is gone.
    std::function<void(const std::string&)> keep = [this](const std::string& t) {
        texts.push_back(t);
    };
};

TEST_F(FileReaderTest, CompletionsComeLaterInReadOrderAndFailedReadsPostNothing) {
    BackgroundFileReader reader(scheduler, DrivePaths(folder / "drive-c"));
    // The cap is inclusive: the file of 100 bytes is delivered, the one of 101 is not.
    const std::size_t cap = 100;
    writeFile(folder / "a.txt", "first");
    writeFile(folder / "exact.txt", std::string(cap, 'y'));
    writeFile(folder / "big.txt", std::string(cap + 1, 'x'));
    std::filesystem::create_directory(folder / "dir.txt");
    // The three bytes of the byte-order mark are dropped, so the text arrives as ",100,200".
    writeFile(folder / "drive-c" / "TempXelt" / "CallVornapix.txt", "\xEF\xBB\xBF,100,200");
    writeFile(folder / "outside.txt", "escaped");

    reader.read((folder / "a.txt").string(), cap, keep);
    reader.read((folder / "missing.txt").string(), cap, keep);
    reader.read((folder / "big.txt").string(), cap, keep);
    reader.read((folder / "dir.txt").string(), cap, keep);
    // The file outside.txt does exist beside the root, so its absence from the texts shows a
    // refused path and not a missing file.
    reader.read("C:\\..\\outside.txt", cap, keep);
    reader.read((folder / "exact.txt").string(), cap, keep);
    reader.read("C:\\TempXelt\\CallVornapix.txt", cap, keep);
    EXPECT_TRUE(texts.empty()) << "completed inside the call";

    // The last read is the last completion: once it is in, every earlier one is.
    ASSERT_TRUE(pumpUntil(scheduler, [&] { return texts.size() >= 3; }));
    // One more round, so that a completion too many would show in the comparison below.
    scheduler.processEvents();
    EXPECT_EQ(texts, (std::vector<std::string>{"first", std::string(cap, 'y'), ",100,200"}));
}

TEST_F(FileReaderTest, ReadsWaitingWhenTheReaderGoesAreNeverDelivered) {
    writeFile(folder / "a.txt", "text");
    {
        BackgroundFileReader reader(scheduler, DrivePaths(folder.path()));
        // The reader goes while these may be waiting, running or finished but not yet delivered;
        // in each state the handler must stay uncalled.
        for (int i = 0; i < 20; ++i) reader.read((folder / "a.txt").string(), 100, keep);
    }
    scheduler.processEvents();
    EXPECT_TRUE(texts.empty());
}

// A handler may hold the last reference to a page: it must go on the book's thread.
TEST_F(FileReaderTest, AFailedReadReleasesItsHandlerOnTheBooksThread) {
    BackgroundFileReader reader(scheduler, DrivePaths(folder.path()));
    writeFile(folder / "a.txt", "text");
    // A weak reference, so that the test does not keep the mark alive itself. Once the block below
    // ends, what is left of the tracker is the copy in the read's handler.
    std::weak_ptr<testing::ReleaseTracker::Mark> held;
    std::shared_ptr<std::thread::id> releasedOn;
    {
        testing::ReleaseTracker tracker;
        held = tracker.mark;
        releasedOn = tracker.releasedOn;
        reader.read((folder / "missing.txt").string(), 100, [tracker](const std::string&) {});
    }
    // Reads are handled in order, so when this one arrives the failed read before it has been
    // dealt with.
    reader.read((folder / "a.txt").string(), 100, keep);
    ASSERT_TRUE(pumpUntil(scheduler, [&] { return !texts.empty(); }));
    EXPECT_TRUE(held.expired());
    // The scheduler is pumped on this thread, so the release must have been handed back here and
    // not done on the reader's thread.
    EXPECT_EQ(*releasedOn, std::this_thread::get_id());
}

TEST(TextDecoding, ReadsUtf8AndReplacesWhatIsNot) {
    // Each bad byte of an overlong form or a surrogate gives its own U+FFFD (EF BF BD): C0 AF
    // gives two, ED A0 80 gives three. A lone lead byte at the end gives one.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\xEF\xBB\xBF"
         "abc",
         "abc"},  // byte-order mark dropped
        {"a\xEF\xBB\xBF"
         "b",
         "a\xEF\xBB\xBF"
         "b"},  // only a leading one
        {"\xD9\x85\xE2\x80\x8C\xDB\x8C",
         "\xD9\x85\xE2\x80\x8C\xDB\x8C"},          // Persian with U+200C kept
        {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},  // four bytes
        {"a\xFF"
         "b",
         "a\xEF\xBF\xBD"
         "b"},                                                     // stray byte
        {"\xC0\xAF", "\xEF\xBF\xBD\xEF\xBF\xBD"},                  // overlong
        {"\xED\xA0\x80", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // surrogate
        {"1,2\xD9", "1,2\xEF\xBF\xBD"},                            // cut short
        {std::string("a\0b", 3), std::string("a\0b", 3)},
    };
    for (auto& [bytes, text] : cases) EXPECT_EQ(decodeUtf8Text(bytes), text) << bytes;
}

TEST(TextDecoding, ReadsUtf16ByItsByteOrderMark) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL bytes, at which a plain literal would end. The literals are split
    // so that an escape does not swallow the character after it. In the surrogate pair, 3D D8 00
    // DE reads as D83D DE00, which is U+1F600 and becomes F0 9F 98 80.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\xFF\xFE" "1\0,\0" "2\0"s, "1,2"},                      // little endian
        {"\xFE\xFF" "\0" "1\0,\0" "2"s, "1,2"},                  // big endian
        {"\xFF\xFE\x45\x06\x0C\x20"s, "\xD9\x85\xE2\x80\x8C"},  // Persian with U+200C
        {"\xFF\xFE\x3D\xD8\x00\xDE"s, "\xF0\x9F\x98\x80"},      // a surrogate pair
        {"\xFF\xFE\x3D\xD8" "a\0"s, "\xEF\xBF\xBD" "a"},          // a lone high surrogate
        {"\xFF\xFE\x00\xDE"s, "\xEF\xBF\xBD"},                    // a lone low surrogate
        {"\xFF\xFE" "a\0b"s, "a\xEF\xBF\xBD"},                     // an odd last byte
        {"\xFF\xFE"s, ""},
        {"1\0,\0"s, "1\0,\0"s},  // no mark: UTF-8, where NUL is a character
    };
    // The bytes hold NULs and are not UTF-8, so they are printed in escaped form.
    for (auto& [bytes, text] : cases) EXPECT_EQ(decodeText(bytes), text) << ::testing::PrintToString(bytes);
}

}  // namespace
}  // namespace zv::services
