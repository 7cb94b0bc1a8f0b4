#include "app/hosts.hpp"
#include "app/leave_signals.hpp"
#include "services/serial_worker.hpp"

#include <iostream>
#include <string>

namespace zv::app {
namespace {
constexpr std::chrono::seconds kBackgroundWait{5};
constexpr std::chrono::milliseconds kWaitWhileLeaving{250};
}  // namespace

int runHeadless(const Options& options, stage::Stage& stage, std::optional<InputScript> script,
                BookHooks book) {
    RunLoop loop(options, stage, std::move(script), options.window.value_or(kHeadlessWindow),
                 std::move(book));
    HostHooks hooks;
    hooks.seconds = [&stage] {
        return static_cast<double>(stage.scheduler().ticks()) / stage.scheduler().frameRate();
    };
    // Every answer that background work owes is queued before the tick's input, so
    // a headless run comes out the same each time. Work that does not answer in
    // time (a store whose select never ends) is said once and not waited for again.
    // Once the book is asked to leave, the leave's own bound and its line take over.
    hooks.beforeTick = [] {
        const bool leaving = leaveSignalCount() > 0;
        if (services::SerialWorker::waitUntilAllIdle(leaving ? kWaitWhileLeaving : kBackgroundWait)) return;
        for (const auto& name : services::SerialWorker::stopWaitingForBusy()) {
            if (leaving) continue;
            std::cerr << "zorvelan: " + name + " did not answer within " + std::to_string(kBackgroundWait.count()) +
                             " s; the run goes on without waiting for it\n";
        }
    };
    return loop.run(hooks);
}

}  // namespace zv::app
