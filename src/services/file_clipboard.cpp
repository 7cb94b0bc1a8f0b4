#include "services/file_clipboard.hpp"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <system_error>

#include "stage/stage_error.hpp"

namespace zv::services {

void FileClipboard::replaceWith(const std::string& bytes) {
    static std::atomic<unsigned> counter{0};
    auto temporary = file_;
    temporary.replace_filename("." + file_.filename().string() + "." + std::to_string(::getpid()) +
                               "." + std::to_string(counter++) + ".tmp");
    auto fail = [&](const std::string& why) {
        std::error_code ignored;
        std::filesystem::remove(temporary, ignored);
        throw stage::StageError("cannot write the clipboard file \"" + file_.string() + "\": " + why);
    };
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) fail("cannot create " + temporary.filename().string());
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) fail("write failed");
    }
    std::error_code ec;
    std::filesystem::rename(temporary, file_, ec);
    if (ec) fail(ec.message());
}

}  // namespace zv::services
