#pragma once
// Which of the book's classes plays each authored clip: the root scene, the bar,
// the third spread, the view-mode decorations and, by page name, the page classes
// that carry the page template; the rest are plain clips.

#include "book/authored_instance.hpp"
#include "player/page_classes.hpp"
#include "shell/app_root.hpp"

namespace zv::app {

book::ClipFactory bookClasses(const shell::ShellEnvironment& environment, const std::string& rootSymbol,
                              player::PageClasses pages, player::PageEnvironment pageEnvironment);

}  // namespace zv::app
