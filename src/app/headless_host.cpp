#include "app/hosts.hpp"
#include "services/serial_worker.hpp"

namespace zv::app {

int runHeadless(const Options& options, stage::Stage& stage, std::optional<InputScript> script,
                BookHooks book) {
    RunLoop loop(options, stage, std::move(script), options.window.value_or(kHeadlessWindow),
                 std::move(book));
    HostHooks hooks;
    hooks.seconds = [&stage] {
        return static_cast<double>(stage.scheduler().ticks()) / stage.scheduler().frameRate();
    };
    // Every answer that background work owes is queued before the tick's input, so
    // a headless run comes out the same each time.
    hooks.beforeTick = [] { services::SerialWorker::waitUntilAllIdle(std::chrono::seconds(5)); };
    return loop.run(hooks);
}

}  // namespace zv::app
