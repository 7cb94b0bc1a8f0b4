#pragma once
// Overlay loading that records each load and begins the loader's new generation,
// as the real one does; nothing ever arrives unless the test puts it there.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "stage/loader.hpp"
#include "services/overlay_loading.hpp"

namespace zv::services {

class FakeOverlayLoading final : public OverlayLoading {
  public:
    struct Load {
        std::weak_ptr<stage::Loader> loader;
        std::string path;
        std::uint64_t generation = 0;
    };

    void load(const std::shared_ptr<stage::Loader>& loader, const std::string& path) override {
        if (!loader) return;
        loads_.push_back({loader, path, loader->beginLoad()});
    }
    const std::vector<Load>& loads() const { return loads_; }

  private:
    std::vector<Load> loads_;
};

}  // namespace zv::services
