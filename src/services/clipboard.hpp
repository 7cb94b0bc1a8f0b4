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
    // The clear and the new text together. A clipboard that others read while it
    // changes (a file) makes them one replacement, so no reader finds it empty.
    virtual void replace(const std::string& utf8) {
        clear();
        setText(utf8);
    }
};

}  // namespace zv::services
