#pragma once
// The two book targets: a book folder made of the shipped book's art and shared
// page file, the input written into it as one file, the book loaded as the app
// loads it and, when it loads, shown: the root on a stage, every clip it places
// sent to each of its labels and to its last frame, a few ticks, one small picture.
// A load may fail only with a one-line AuthoredError; a book that loads must show
// without a failure caught by the stage's boundary.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "book/authored_book.hpp"
#include "fuzz_support.hpp"
#include "render/image_frame.hpp"
#include "render/renderer.hpp"
#include "stage/clip.hpp"
#include "stage/stage.hpp"
#include "support/temp_folder.hpp"

namespace zv::fuzz {

// The shipped book.json, parsed.
inline nlohmann::json shippedBookFile() {
    std::ifstream in(ZV_ASSETS_DIR "/book.json");
    return nlohmann::json::parse(in);
}

namespace detail {

// The clips of the tree, parents first, at most `limit`. Held weakly: a goto on
// one may take others off the stage.
inline void collectClips(const stage::DisplayObject& object,
                         std::vector<std::weak_ptr<stage::Clip>>& clips, std::size_t limit) {
    auto* container = dynamic_cast<const stage::Container*>(&object);
    if (!container) return;
    for (const auto& child : container->children()) {
        if (clips.size() >= limit) return;
        if (auto clip = std::dynamic_pointer_cast<stage::Clip>(child)) clips.push_back(clip);
        collectClips(*child, clips, limit);
    }
}

inline void requireNoFailure(stage::Stage& stage, const char* when) {
    if (stage.scheduler().failures() == 0) return;
    const auto& f = stage.scheduler().lastFailure();
    finding(std::string("a loaded book failed ") + when + ", in " + f.routine + ": " + f.message);
}

}  // namespace detail

inline void showBook(const book::Book& book) {
    stage::Stage stage;
    stage.setDesignSize(book.designSize());
    stage.display().displaySize = {205, 133};
    stage.display().backgroundColor = book.background();
    auto root = book.makeRoot();
    stage.setRoot(root);
    stage.scheduler().runGuarded([&] { root->enterFirstFrame(); });
    detail::requireNoFailure(stage, "entering its first frame");

    std::vector<std::weak_ptr<stage::Clip>> clips;
    detail::collectClips(*root, clips, 16);
    for (const auto& weak : clips) {
        auto clip = weak.lock();
        if (!clip) continue;
        std::vector<int> frames;
        for (std::size_t i = 0; i < clip->labels().size() && i < 16; ++i)
            frames.push_back(clip->labels()[i].frame);
        frames.push_back(clip->totalFrames());
        frames.push_back(1);
        for (int f : frames) stage.scheduler().runGuarded([&] { clip->gotoAndStop(f); });
    }
    detail::requireNoFailure(stage, "going to its frames");
    for (int i = 0; i < 3; ++i) stage.step();
    detail::requireNoFailure(stage, "playing");

    render::ImageFrame frame(205, 133);
    render::Renderer renderer;
    renderer.renderStage(frame, stage, 0);
}

// Loads the book in `folder` for its phone edition and shows it when it loads.
inline void loadAndShow(const std::filesystem::path& folder) {
    std::optional<book::Book> loaded;
    try {
        loaded = book::loadBook(folder, "phone");
    } catch (const book::AuthoredError& e) {
        if (std::getenv("ZV_FUZZ_VERBOSE"))
            std::fprintf(stderr, "%s\n", e.what());  // for writing seeds
        requireOneLine(e.what(), "an authored error");
        return;
    } catch (const std::exception& e) {
        finding(std::string("the loader failed with no authored error: ") + e.what());
    }
    if (std::getenv("ZV_FUZZ_VERBOSE")) std::fprintf(stderr, "loaded\n");
    showBook(*loaded);
}

// One input of a book target: written as `file` of the target's book folder, which
// holds the shipped art, shared page file and two shipped pages (pages/page0_1_2_M.json,
// pages/page4_5_D.json), and what `fill` adds, all made on the first input.
inline void takeBookInput(const std::uint8_t* data, std::size_t size, const std::string& file,
                          void (*fill)(const std::filesystem::path&)) {
    static const testing::TempFolder folder;
    static const bool filled = [&] {
        namespace fs = std::filesystem;
        const fs::path shipped = ZV_ASSETS_DIR;
        std::error_code ec;
        fs::copy(shipped / "art", folder / "art", fs::copy_options::recursive, ec);
        if (!ec) fs::create_directories(folder / "pages", ec);
        for (const char* page : {"template.json", "page0_1_2_M.json", "page4_5_D.json"})
            if (!ec) fs::copy(shipped / "pages" / page, folder.path() / "pages" / page, ec);
        if (ec) finding("cannot copy the shipped book's parts: " + ec.message());
        if (fill) fill(folder.path());
        return true;
    }();
    (void)filled;
    testing::writeFile(folder / file, std::string(reinterpret_cast<const char*>(data), size));
    loadAndShow(folder.path());
}

}  // namespace zv::fuzz
