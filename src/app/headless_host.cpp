#include "app/hosts.hpp"
#include "app/run_loop.hpp"

namespace zv::app {

int runHeadless(const Options& options, stage::Stage& stage, std::optional<InputScript> script) {
    RunLoop loop(options, stage, std::move(script));
    HostHooks hooks;
    hooks.seconds = [&stage] {
        return static_cast<double>(stage.scheduler().ticks()) / stage.scheduler().frameRate();
    };
    return loop.run(hooks);
}

}  // namespace zv::app
