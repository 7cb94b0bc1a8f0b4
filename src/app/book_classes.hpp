#pragma once
// Which of the book's classes plays each authored clip: the root scene, the bar,
// the third spread and the view-mode decorations; the rest are plain clips.

#include "shell/app_root.hpp"
#include "book/authored_instance.hpp"

namespace zv::app {

book::ClipFactory bookClasses(const shell::ShellEnvironment& environment, const std::string& rootSymbol);

}  // namespace zv::app
