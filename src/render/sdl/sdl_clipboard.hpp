#pragma once
// The system clipboard through SDL. On X11 the text is served by this process
// while it runs and pumps window events. Needs SDL's video subsystem.

#include <string>

namespace zv::render {

// Plain text for the system clipboard; "" empties it.
void setClipboardText(const std::string& utf8);

}  // namespace zv::render
