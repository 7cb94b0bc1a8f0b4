#pragma once
// Fresh display objects made from authored objects: every placement gets a new
// instance with the authored values.

#include <functional>
#include <memory>
#include <string>

#include "book/art_library.hpp"
#include "stage/clip.hpp"
#include "book/object_description.hpp"

namespace zv::book {

// What a clip factory is asked for: the instance name, the symbol and its timeline.
struct ClipRequest {
    const std::string& instance;
    const std::string& symbol;
    const std::shared_ptr<const stage::Timeline>& timeline;
};

// Makes the clip of a symbol as a class of the book's own; returning nullptr leaves
// it a plain Clip. The maker sets name, position and the other authored values on
// whatever it returns.
using ClipFactory = std::function<stage::ClipPtr(const ClipRequest&)>;

struct InstanceMaker {
    std::shared_ptr<const ArtLibrary> art;
    std::shared_ptr<ClipFactory> factory;  // shared, so that it can be set after loading
};

stage::ObjectPtr makeInstance(const ObjectDescription& desc, const InstanceMaker& maker);

// The clip of a symbol's timeline, through the factory when it makes one.
stage::ClipPtr makeClipOf(const std::string& instance, const std::string& symbol,
                   const std::shared_ptr<const stage::Timeline>& timeline, const InstanceMaker& maker);

}  // namespace zv::book
