/*
 * Owns one fake of each service and hands them out together as a single Services value. The store
 * and the file reader keep a reference to the scheduler given here and post their answers on it,
 * so it has to outlive this object.
 */
#pragma once
// A full set of fake services for tests; each records what it was asked.

#include <filesystem>

#include "services/application_exit.hpp"
#include "services/clock.hpp"
#include "support/fake_file_reader.hpp"
#include "support/fake_overlay_loading.hpp"
#include "support/fake_store.hpp"
#include "support/recording_clipboard.hpp"
#include "services/services.hpp"

namespace zv::stage {
class Scheduler;
}

namespace zv::services {


struct FakeServices {
    explicit FakeServices(stage::Scheduler& scheduler) : store(scheduler), files(scheduler) {}

    FakeStoreFactory store;
    FakeFileReader files;
    FakeOverlayLoading overlays;
    RecordingClipboard clipboard;
    FakeClock clock;
    RecordingExit exit;
    std::filesystem::path dataFolder = "/zorvelan-test/data";
    std::filesystem::path driveRoot = "/zorvelan-test/drive-c";

    Services services() {
        // Filled by position, so the order here has to follow that of Services.
        return {store, files, overlays, clipboard, clock, exit, dataFolder, driveRoot};
    }
};

}  // namespace zv::services
