// zorvelan-ctl: see controller.hpp.

#include <SDL.h>

#include <cstdlib>
#include <iostream>
#include <thread>

#include "ctl/controller.hpp"

namespace {

// On X11 the book serves its clipboard while it runs; SDL asks it for the text.
std::optional<std::string> systemClipboard(std::string& error) {
    const char* headless = "a headless book writes its --clipboard-file FILE: read it with --clipboard-file";
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) {
        error = std::string("no display, so no system clipboard; ") + headless;
        return std::nullopt;
    }
    // Only a desktop's own video drivers have a clipboard; never a stand-in one.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,wayland");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot reach the system clipboard (") + SDL_GetError() + "); " + headless;
        return std::nullopt;
    }
    char* text = SDL_GetClipboardText();
    std::string result = text ? text : "";
    SDL_free(text);
    SDL_Quit();
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    zv::ctl::System system;
    system.readClipboard = systemClipboard;
    system.now = [] { return std::chrono::system_clock::now(); };
    system.sleep = [](std::chrono::milliseconds d) { std::this_thread::sleep_for(d); };
    return zv::ctl::runController({argv + 1, argv + argc}, std::cout, std::cerr, system);
}
