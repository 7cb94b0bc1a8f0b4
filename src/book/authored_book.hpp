#pragma once
// The authored book as the stage loads it: the book file (frame rate, design size,
// background, editions, library art, symbols and the root symbol) and every symbol's timeline,
// checked field by field. See assets/README.md for the format.
//
//   Book book = loadBook("assets", "phone");   // AuthoredError on any fault
//   book.setClipFactory(...);                   // optional: clips as the book's classes
//   stage::ClipPtr root = book.makeRoot();
//   root->enterFirstFrame();                    // places the root's objects
//   root->placedAs<stage::Clip>("page0_1_3_M")->gotoAndStop(120);

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "book/art_library.hpp"
#include "book/authored_error.hpp"
#include "book/authored_instance.hpp"
#include "book/object_description.hpp"
#include "stage/clip.hpp"
#include "stage/display_info.hpp"

namespace zv::book {

class Book {
  public:
    const std::filesystem::path& folder() const { return state_->folder; }
    const std::string& edition() const { return state_->edition; }
    const std::vector<std::string>& editions() const { return state_->editions; }
    double frameRate() const { return state_->frameRate; }
    // The area the pages are designed for, in stage units: shown whole in the window.
    stage::Size designSize() const { return state_->designSize; }
    // The page colour: the display's background, under everything the book draws.
    std::uint32_t background() const { return state_->background; }
    const std::string& bookFile() const { return state_->bookFile; }  // as named in messages

    const ArtLibrary& art() const { return *state_->art; }
    const std::string& rootSymbol() const { return state_->rootSymbol; }
    std::vector<std::string> symbols() const;
    bool hasSymbol(std::string_view symbol) const { return state_->symbols.count(symbol) != 0; }
    // An unknown symbol is a StageError.
    std::shared_ptr<const stage::Timeline> timeline(std::string_view symbol) const;
    const TimelineDescription& desc(std::string_view symbol) const;

    // Used for every clip that the timelines place from now on, and by makeClip.
    void setClipFactory(ClipFactory factory) { *state_->maker.factory = std::move(factory); }

    // A fresh clip of a symbol's timeline (through the factory), not yet started.
    stage::ClipPtr makeClip(const std::string& instance, const std::string& symbol) const;
    // The root symbol's clip, its instance named as its symbol.
    stage::ClipPtr makeRoot() const { return makeClip(rootSymbol(), rootSymbol()); }

  private:
    friend Book loadBook(const std::filesystem::path&, std::string_view, ClipFactory,
                         std::string_view);
    struct Symbol {
        TimelineDescription desc;
        std::shared_ptr<const stage::Timeline> timeline;
    };
    struct State {
        std::filesystem::path folder;
        std::string bookFile;
        std::string edition;
        std::vector<std::string> editions;
        double frameRate = 30;
        stage::Size designSize;
        std::uint32_t background = 0xFFFFFF;
        std::shared_ptr<ArtLibrary> art;
        std::string rootSymbol;
        std::map<std::string, Symbol, std::less<>> symbols;
        InstanceMaker maker;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

// Loads `bookFile` from the book folder for one of its editions: per-edition texts
// take that edition's value. Every fault is an AuthoredError whose one-line message
// names the file, the JSON path and what is wrong.
Book loadBook(const std::filesystem::path& folder, std::string_view edition,
              ClipFactory factory = {}, std::string_view bookFile = "book.json");

}  // namespace zv::book
