#include "services/background_file_reader.hpp"

#include <optional>

#include "stage/scheduler.hpp"
#include "services/text_decoding.hpp"
#include "services/whole_file.hpp"

namespace zv::services {

BackgroundFileReader::BackgroundFileReader(stage::Scheduler& scheduler, DrivePaths paths)
    : scheduler_(scheduler), paths_(std::move(paths)) {}

BackgroundFileReader::~BackgroundFileReader() {
    alive_.reset();
    worker_.finish();
}

bool BackgroundFileReader::finishWithin(std::chrono::milliseconds limit) {
    alive_.reset();
    return worker_.finishWithin(limit);
}

void BackgroundFileReader::read(const std::string& path, std::size_t maxBytes,
                                std::function<void(const std::string&)> onText) {
    if (!onText) return;
    worker_.post([this, alive = std::weak_ptr(alive_), path, maxBytes,
                  onText = std::move(onText)]() mutable {
        std::optional<std::string> text;
        if (!alive.expired()) {  // when the reader is going, nobody takes the text
            try {
                if (auto file = paths_.resolve(path))
                    if (auto bytes = readWholeFile(*file, maxBytes)) text = decodeText(*bytes);
            } catch (...) {
                text.reset();  // a read that fails, like any other
            }
        }
        // The handler goes back to the book's thread even when the read failed, so
        // that what it holds is released there; it runs only with a text.
        scheduler_.post([alive, onText = std::move(onText), text = std::move(text)] {
            if (text && !alive.expired()) onText(*text);
        }, "a file read's answer");
    });
}

}  // namespace zv::services
