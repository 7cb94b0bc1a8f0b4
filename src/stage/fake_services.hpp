/*
 * Bundles the fakes into one object that owns them and hands them out together. The store and the
 * file reader are both built on the scheduler given to the constructor.
 */
#pragma once
// A full set of fake services for tests; each records what it was asked.

#include <filesystem>

#include "stage/application_exit.hpp"
#include "stage/clock.hpp"
#include "stage/fake_file_reader.hpp"
#include "stage/fake_overlay_loading.hpp"
#include "stage/fake_store.hpp"
#include "stage/recording_clipboard.hpp"
#include "stage/services.hpp"

namespace zv::stage {

class Scheduler;

struct FakeServices {
    explicit FakeServices(Scheduler& scheduler) : store(scheduler), files(scheduler) {}

    FakeStoreFactory store;
    FakeFileReader files;
    FakeOverlayLoading overlays;
    RecordingClipboard clipboard;
    FakeClock clock;
    RecordingExit exit;
    std::filesystem::path dataFolder = "/zorvelan-test/data";
    std::filesystem::path driveRoot = "/zorvelan-test/drive-c";

    Services services() {
        // The braces fill Services by position, so this order must follow the order of its fields.
        return {store, files, overlays, clipboard, clock, exit, dataFolder, driveRoot};
    }
};

}  // namespace zv::stage
