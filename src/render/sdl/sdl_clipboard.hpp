#pragma once
// The system clipboard through SDL. On X11 the text is served by this process
// while it runs and pumps window events. Needs SDL's video subsystem.

#include "services/clipboard.hpp"

namespace zv::render {

class SdlClipboard : public services::Clipboard {
  public:
    void clear() override;
    void setText(const std::string& utf8) override;
};

}  // namespace zv::render
