#pragma once
// Reading one local file whole, as bytes, on the calling thread. Fails (nothing)
// when the path is not a regular file (missing, a folder, a device, a pipe), when
// it cannot be read, or when it holds more than maxBytes.

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace zv::services {

std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes);

}  // namespace zv::services
