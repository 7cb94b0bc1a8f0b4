/*
 * Plays a store whose answers come on demand: openAsync and execute note the call, and the answer
 * and fail methods post an outcome on the scheduler. A posted outcome holds only a weak pointer to
 * the connection's handlers, so one still queued when the connection goes is dropped. Statements
 * are answered in the order they were executed, through one cursor that success and failure share.
 */
#include "support/fake_store.hpp"

#include "stage/scheduler.hpp"

namespace zv::services {

FakeStoreConnection::FakeStoreConnection(stage::Scheduler& scheduler)
    : scheduler_(scheduler), handlers_(std::make_shared<StoreOpenHandlers>(scheduler)) {}

void FakeStoreConnection::addOpenHandler(std::function<void()> handler) {
    handlers_->addOpenHandler(std::move(handler));
}

void FakeStoreConnection::addOpenFailureHandler(std::function<void(const StoreError&)> handler) {
    handlers_->addFailureHandler(std::move(handler));
}

void FakeStoreConnection::openAsync(const std::filesystem::path& file, OpenMode mode) {
    handlers_->beginOpen();
    opens_.push_back({file, mode});
}

void FakeStoreConnection::execute(Statement statement) {
    executed_.push_back(std::move(statement));
}

void FakeStoreConnection::answerOpen() {
    scheduler_.post([token = std::weak_ptr(handlers_)] {
        if (auto h = token.lock()) h->opened();
    });
}

void FakeStoreConnection::failOpen(StoreError error) {
    scheduler_.post([token = std::weak_ptr(handlers_), error] {
        if (auto h = token.lock()) h->failed(error);
    });
}

void FakeStoreConnection::answerStatement(StoreResult result) {
    if (pending() == 0) return;
    // The cursor moves on even without a handler: with two statements executed and no onResult on
    // the first, one call posts nothing and leaves pending() at 1.
    auto handler = executed_[answered_++].onResult;
    if (!handler) return;
    scheduler_.post([token = std::weak_ptr(handlers_), handler, result] {
        if (!token.expired()) handler(result);
    });
}

void FakeStoreConnection::failStatement(StoreError error) {
    if (pending() == 0) return;
    auto handler = executed_[answered_++].onFailure;
    if (!handler) return;
    scheduler_.post([token = std::weak_ptr(handlers_), handler, error] {
        if (!token.expired()) handler(error);
    });
}

std::shared_ptr<StoreConnection> FakeStoreFactory::create() {
    auto c = std::make_shared<FakeStoreConnection>(scheduler_);
    // The factory keeps a share, so the test can still answer a connection that the code under
    // test has let go.
    connections_.push_back(c);
    return c;
}

}  // namespace zv::services
