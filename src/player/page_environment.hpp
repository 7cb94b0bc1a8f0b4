#pragma once
// What a page takes from the book's host besides its root: library art by symbol
// name, the pages' prompt texts and the services of desktop mode, held weakly
// (src/services/README.md, "Ownership"). Tests give fakes; a service that a test leaves
// out, or that has gone with its session, is simply never asked for on that road.

#include <functional>
#include <memory>
#include <string>

#include "stage/display_object.hpp"

namespace zv::stage {
class ArtSource;
}  // namespace zv::stage

namespace zv::services {
class Clipboard;
class Clock;
class FileReader;
class OverlayLoading;
}  // namespace zv::services

namespace zv::player {

struct PageEnvironment {
    // A new instance of library art; fails (throws) for an unknown symbol.
    std::function<stage::ObjectPtr(const std::string& symbol)> art;
    // The same library for code that draws pieces of art by name (numbers, title card).
    const stage::ArtSource* artSource = nullptr;
    // The prompt text that the book gives a page, by the page's name; "" for none.
    std::function<std::string(const std::string& page)> prompt;
    std::weak_ptr<services::OverlayLoading> overlays;
    std::weak_ptr<services::FileReader> files;
    std::weak_ptr<services::Clipboard> clipboard;
    std::weak_ptr<services::Clock> clock;
};

}  // namespace zv::player
