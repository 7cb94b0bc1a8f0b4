#include "support/fake_file_reader.hpp"

#include "stage/scheduler.hpp"

namespace zv::services {

void FakeFileReader::read(const std::string& path, std::size_t maxBytes,
                          std::function<void(const std::string&)> onText) {
    reads_.push_back(path);
    auto it = files_.find(path);
    if (it == files_.end() || it->second.size() > maxBytes || !onText) return;
    // The text as it is now: a later setFile does not change a read already started.
    scheduler_.post([onText = std::move(onText), text = it->second] { onText(text); });
}

}  // namespace zv::services
