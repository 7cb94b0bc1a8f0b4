// The input is the command file's bytes, as a controller may leave them: decoded as
// the book's file reader decodes them, taken by a started desktop question page of
// the link tests' small book as a completed read, then the host's polls, which read
// it again and apply the record held, and a few ticks. Whatever the bytes, nothing
// fails inside the page: a record only sets values and runs the commands it names.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.hpp"
#include "link/link_fixture.hpp"
#include "services/text_decoding.hpp"

namespace {

class RecordOnAPage : public zv::link::testing::LinkFixture {
  public:
    void TestBody() override {}

    void take(const std::string& text) {
        build(desktop());
        start(page());
        commandFile(text);
        run([&] { zv::link::takeRecord(page(), text); });
        for (int i = 0; i < 2; ++i) {
            poll(page());
            deliver();
            step(2);
        }
        auto& scheduler = stage().scheduler();
        if (scheduler.failures() != 0)
            zv::fuzz::finding("a record made the page fail, in " + scheduler.lastFailure().routine +
                              ": " + scheduler.lastFailure().message);
        TearDown();
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A larger file is a failed read, which no page sees.
    if (size > zv::link::kCommandFileCap) return -1;
    RecordOnAPage run;
    run.take(zv::services::decodeText(std::string_view(reinterpret_cast<const char*>(data), size)));
    return 0;
}
