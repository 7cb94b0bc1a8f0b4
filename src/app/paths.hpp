#pragma once
// The folders a run uses: the book's private storage and the authored content.

#include <string>

#include "app/options.hpp"

namespace zv::app {

// --data-dir, else the book's folder in the user's data folder; made, owner-only,
// when missing (ensurePrivateFolder). Empty with `error` set when it cannot be made.
std::string resolveDataDir(const Options& options, std::string& error);

// --content, which must be a folder; else the assets folder beside the executable
// or, in a build tree, the repository's. Empty with `error` set when --content
// names no folder; empty without an error when no default is found.
std::string resolveContentDir(const Options& options, std::string& error);

}  // namespace zv::app
