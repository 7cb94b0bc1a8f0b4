#pragma once
// The book-thread side of a store connection: its open handlers, open-failure
// handlers and open state, shared by every back end. Answers posted from a worker
// hold it weakly, so that an answer arriving after its connection is gone is
// dropped instead of touching freed memory.

#include <functional>
#include <vector>

#include "services/store_value.hpp"

namespace zv::stage {
class Scheduler;
}

namespace zv::services {


class StoreOpenHandlers {
  public:
    explicit StoreOpenHandlers(stage::Scheduler& scheduler) : scheduler_(scheduler) {}

    void addOpenHandler(std::function<void()> handler) {
        openHandlers_.push_back(std::move(handler));
    }
    void addFailureHandler(std::function<void(const StoreError&)> handler) {
        failureHandlers_.push_back(std::move(handler));
    }

    // Throws StageError while an open is pending or the store is open.
    void beginOpen();
    bool isOpen() const { return state_ == State::Open; }

    // Delivery of the open's answer, on the book's thread.
    void opened();
    void failed(const StoreError& error);

  private:
    enum class State { Closed, Opening, Open };
    stage::Scheduler& scheduler_;
    std::vector<std::function<void()>> openHandlers_;
    std::vector<std::function<void(const StoreError&)>> failureHandlers_;
    State state_ = State::Closed;
};

}  // namespace zv::services
