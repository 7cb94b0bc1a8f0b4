#include "services/store_open_handlers.hpp"

#include "stage/scheduler.hpp"
#include "stage/stage_error.hpp"

namespace zv::services {

void StoreOpenHandlers::beginOpen() {
    if (state_ != State::Closed)
        throw stage::StageError("the store connection is already open or opening");
    state_ = State::Opening;
}

void StoreOpenHandlers::opened() {
    state_ = State::Open;
    auto handlers = openHandlers_;  // one registered now first runs at the next answer
    for (auto& h : handlers)
        if (h) scheduler_.runGuarded(h, "a store open handler");
}

void StoreOpenHandlers::failed(const StoreError& error) {
    // Closed before the handlers run: a failure handler may open again (the rebuild).
    state_ = State::Closed;
    auto handlers = failureHandlers_;
    for (auto& h : handlers)
        if (h) scheduler_.runGuarded([&] { h(error); }, "a store open-failure handler");
}

}  // namespace zv::services
