#pragma once
// The window back end: an SDL2 window that shows rendered frames, and the
// translation of its pointer, key and window events for the stage.

#include <memory>
#include <optional>
#include <string>

#include "render/image_frame.hpp"
#include "render/sdl/window_placement.hpp"
#include "stage/display_info.hpp"
#include "stage/geometry.hpp"
#include "stage/stage.hpp"

// SDL's own types, only named: SDL stays inside the window back end.
struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace zv::render {

class SdlWindow {
  public:
    // A resizable, high-DPI aware window of `size` points (none: sized from the
    // screen in the proportions of `design`), placed on the screen's usable area;
    // null with `error` set when no display can be opened.
    static std::unique_ptr<SdlWindow> open(const std::string& title, std::optional<WindowRect> size,
                                           stage::Size design, std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The size in pixels of what the window shows; larger than its size in
    // points on a high-DPI screen.
    stage::Size pixelSize() const;
    // A position in window points as a pixel of what is shown.
    stage::Point toPixels(double x, double y) const;

    // Shows a frame of pixelSize(). The frame goes into the window's surface in
    // memory, with no graphics-card context; only where the system offers no such
    // surface does it go through SDL's renderer as a streaming texture.
    void present(const ImageFrame& frame);
    // Shows the last frame again, for a window that was uncovered.
    void refresh();
    // Whether frames go into the window surface (not through a renderer).
    bool usesWindowSurface() const { return renderer_ == nullptr; }
    SDL_Window* handle() const { return window_; }
    // Gives the window `picture` as its icon; a window without one is no failure.
    void setIcon(const ImageFrame& picture);

  private:
    SdlWindow() = default;
    void presentThroughRenderer(const ImageFrame& frame);
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // only without a window surface
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
};

enum class WindowSignal { None, Quit, Resized, Exposed };

// Takes the next waiting event, if any (nullopt when none waits), and gives the
// stage what it takes from it: pointer motion, presses and releases of the main
// button, and the four arrow keys. Closing, resizing and uncovering are the host's
// to handle.
std::optional<WindowSignal> forwardNextEvent(const SdlWindow& window, stage::Stage& stage);

}  // namespace zv::render
