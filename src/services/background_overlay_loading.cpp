/*
 * Loads an overlay in three steps: load begins a new generation on the caller's thread, the worker
 * reads and parses the file, and a posted event sets the content. Weak pointers to the loader and
 * to alive_ let either go away in the meantime. The generation number lets a later load win over
 * an earlier one.
 */
#include "services/background_overlay_loading.hpp"

#include "stage/loader.hpp"
#include "services/lottie_info.hpp"
#include "stage/scheduler.hpp"
#include "services/text_decoding.hpp"
#include "services/whole_file.hpp"

namespace zv::services {

BackgroundOverlayLoading::BackgroundOverlayLoading(stage::Scheduler& scheduler, DrivePaths paths,
                                                   LottieWorkCheck check, std::size_t maxBytes)
    : scheduler_(scheduler), paths_(std::move(paths)), check_(std::move(check)), maxBytes_(maxBytes) {}

BackgroundOverlayLoading::~BackgroundOverlayLoading() {
    // Reset before the worker is finished, so that jobs still waiting return at their first check.
    alive_.reset();
    worker_.finish();
}

bool BackgroundOverlayLoading::finishWithin(std::chrono::milliseconds limit) {
    alive_.reset();
    return worker_.finishWithin(limit);
}

void BackgroundOverlayLoading::load(const std::shared_ptr<stage::Loader>& loader,
                                    const std::string& path) {
    if (!loader) return;
    const auto generation = loader->beginLoad();
    worker_.post([this, alive = std::weak_ptr(alive_), target = std::weak_ptr(loader), generation,
                  path] {
        // Only tested here, not locked: a shared pointer held by the worker could be the last one,
        // and the loader would then be destroyed on this thread.
        if (alive.expired() || target.expired()) return;
        std::optional<std::filesystem::path> file;
        std::string data;
        std::optional<LottieInfo> info;
        try {
            file = paths_.resolve(path);
            if (!file) return;
            auto bytes = readWholeFile(*file, maxBytes_);
            if (!bytes) return;
            data = withoutByteOrderMark(*bytes);
            info = readLottieInfo(data, check_);
        } catch (...) {
            return;  // whatever fails leaves the loader empty, as a bad file does
        }
        if (!info) return;
        scheduler_.post([alive, target, generation, name = file->string(), data = std::move(data),
                         info = *info] {
            auto l = target.lock();
            // If one load began generation 5 and another then began 6, the answer carrying 5 stops
            // here.
            if (alive.expired() || !l || l->generation() != generation) return;  // gone or replaced
            l->setContent(std::make_shared<stage::Animation>(name, data, info.width, info.height,
                                                             info.frameRate, info.frames()));
        }, "an overlay load's answer");
    });
}

}  // namespace zv::services
