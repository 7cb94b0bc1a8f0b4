/*
 * Uses the store and file services as a book would, but over fakes that the test answers by hand.
 * Handlers write to one log, which shows that nothing runs inside a call and that processEvents
 * delivers the answers in order.
 */
#include "support/fake_services.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "stage/scheduler.hpp"

namespace zv::services {
namespace {

using namespace zv::stage;

// The fakes keep the real services' contract: answers come later, as events, in order.
TEST(FakeServices, AnswerThroughTheQueueInOrder) {
    Scheduler scheduler;
    FakeServices fakes(scheduler);
    Services services = fakes.services();
    std::vector<std::string> log;

    auto conn = services.store.create();
    conn->addOpenHandler([&] { log.push_back("open 1"); });
    conn->addOpenHandler([&] { log.push_back("open 2"); });
    conn->openAsync(services.dataFolder / "ZorvelanDB.db", OpenMode::ReadWrite);
    conn->execute(
        {"SELECT * FROM PageState",
         {},
         [&](const StoreResult& r) { log.push_back("rows " + std::to_string(r.rows.size())); },
         nullptr});
    auto& fake = *fakes.store.connections().at(0);
    ASSERT_EQ(fake.opens().size(), 1u);
    EXPECT_EQ(fake.opens()[0].mode, OpenMode::ReadWrite);
    fake.answerOpen();
    // One row whose column Page holds 2, so the handler logs "rows 1".
    fake.answerStatement({{{{"Page", std::int64_t{2}}}}, 0, {"Page"}});

    fakes.files.setFile("C:\\TempXelt\\CallVornapix.txt", "0,1");
    services.files.read("C:\\TempXelt\\CallVornapix.txt", 65536,
                        [&](const std::string& t) { log.push_back(t); });
    services.files.read("C:\\missing.txt", 65536, [&](const std::string& t) { log.push_back(t); });
    // Both the open and the statement are answered by now, yet their handlers wait in the
    // scheduler's queue.
    EXPECT_TRUE(log.empty());

    scheduler.processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"open 1", "open 2", "rows 1", "0,1"}));
    // The read of missing.txt is counted too, though its handler adds nothing to the log.
    EXPECT_EQ(fakes.files.reads().size(), 2u);
}

}  // namespace
}  // namespace zv::services
