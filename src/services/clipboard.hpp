#pragma once
// The system clipboard as the book uses it: cleared, then given plain text. It is
// never read back.

#include <string>

namespace zv::services {

class Clipboard {
public:
    virtual ~Clipboard() = default;
    virtual void clear() = 0;
    virtual void setText(const std::string& utf8) = 0;
};

}  // namespace zv::services
