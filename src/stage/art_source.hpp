#pragma once
// Where code gets library art by symbol name, without knowing who loaded it.

#include <memory>
#include <string>

#include "stage/art.hpp"

namespace zv::stage {

class ArtSource {
public:
    virtual ~ArtSource() = default;
    // A new instance each call; nullptr when no art has that name.
    virtual std::shared_ptr<Art> createArt(const std::string& symbol) const = 0;
};

}  // namespace zv::stage
