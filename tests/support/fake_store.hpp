#pragma once
// A scripted store for tests of the book: it records what it was asked and answers
// only when the test says so, through the scheduler's queue like the real one.

#include <filesystem>
#include <memory>
#include <vector>

#include "services/store_connection.hpp"
#include "services/store_open_handlers.hpp"

namespace zv::stage {
class Scheduler;
}

namespace zv::services {


class FakeStoreConnection final : public StoreConnection {
  public:
    struct OpenCall {
        std::filesystem::path file;
        OpenMode mode;
    };

    explicit FakeStoreConnection(stage::Scheduler& scheduler);

    void addOpenHandler(std::function<void()> handler) override;
    void addOpenFailureHandler(std::function<void(const StoreError&)> handler) override;
    void openAsync(const std::filesystem::path& file, OpenMode mode) override;
    void execute(Statement statement) override;
    bool isOpen() const override { return handlers_->isOpen(); }

    const std::vector<OpenCall>& opens() const { return opens_; }
    // Every statement executed, in order; the unanswered ones are the last pending().
    const std::vector<Statement>& executed() const { return executed_; }
    std::size_t pending() const { return executed_.size() - answered_; }

    // Post the answer of the pending open.
    void answerOpen();
    void failOpen(StoreError error = {StoreErrorKind::CannotOpen, "unable to open database file"});
    // Post the answer of the oldest unanswered statement (none pending: nothing).
    void answerStatement(StoreResult result = {});
    void failStatement(StoreError error = {StoreErrorKind::MissingTable, "no such table: PageState"});

  private:
    stage::Scheduler& scheduler_;
    std::shared_ptr<StoreOpenHandlers> handlers_;
    std::vector<OpenCall> opens_;
    std::vector<Statement> executed_;
    std::size_t answered_ = 0;
};

class FakeStoreFactory final : public StoreConnectionFactory {
  public:
    explicit FakeStoreFactory(stage::Scheduler& scheduler) : scheduler_(scheduler) {}
    std::shared_ptr<StoreConnection> create() override;
    const std::vector<std::shared_ptr<FakeStoreConnection>>& connections() const {
        return connections_;
    }

  private:
    stage::Scheduler& scheduler_;
    std::vector<std::shared_ptr<FakeStoreConnection>> connections_;
};

}  // namespace zv::services
