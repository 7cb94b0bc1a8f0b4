#pragma once
// The folders a run uses: the book's private storage and the authored content.

#include <string>

#include "app/options.hpp"

namespace zv::app {

// --data-dir, else the per-user data folder for the book ($XDG_DATA_HOME/zorvelan),
// as an absolute path with "." and ".." taken out; made, owner-only, when missing
// (ensurePrivateFolder). Empty with `error` set when it cannot be made.
std::string resolveDataDir(const Options& options, std::string& error);

// --content, which must be a folder; else the first of the installed book beside
// the executable (bin/../share/zorvelan) and the source tree's assets that holds
// a book.json. Empty with `error` set when there is none.
std::string resolveContentDir(const Options& options, std::string& error);

}  // namespace zv::app
