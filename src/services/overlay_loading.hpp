#pragma once
// Loading an outside animation file into a loader on a page, in the background.
// The load begins a new generation of the loader at once (its old content goes);
// when the file has arrived and is a Lottie animation, and the loader still exists
// and has begun no newer load, the loader shows it. A failed load reports nothing
// and leaves the loader empty.

#include <memory>
#include <string>

namespace zv::stage {
class Loader;
}

namespace zv::services {


class OverlayLoading {
  public:
    virtual ~OverlayLoading() = default;
    virtual void load(const std::shared_ptr<stage::Loader>& loader, const std::string& path) = 0;
};

}  // namespace zv::services
