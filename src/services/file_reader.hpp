#pragma once
// Whole-file text reads by path, asynchronously. A completion (the file's text as
// UTF-8 without a byte-order mark, read from UTF-8 or from UTF-16 with its mark) is
// an event on the scheduler's queue, never inside the call; completions arrive in
// the order the reads were started. A read that fails (path refused, missing,
// unreadable, not a regular file, more than maxBytes) has no completion at all.
// The handler is called, and released, on the book's thread only.

#include <cstddef>
#include <functional>
#include <string>

namespace zv::services {

class FileReader {
  public:
    virtual ~FileReader() = default;
    virtual void read(const std::string& path, std::size_t maxBytes,
                      std::function<void(const std::string& text)> onText) = 0;
};

}  // namespace zv::services
