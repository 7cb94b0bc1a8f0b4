#pragma once
// The window back end: an SDL2 window that shows rendered frames, and the
// translation of its pointer, key and window events for the stage.

#include <SDL.h>

#include <memory>
#include <string>

#include "render/image_frame.hpp"
#include "stage/display_info.hpp"
#include "stage/geometry.hpp"
#include "stage/stage.hpp"

namespace zv::render {

class SdlWindow {
  public:
    // A resizable, high-DPI aware window; null with `error` set when no display
    // can be opened.
    static std::unique_ptr<SdlWindow> open(const std::string& title, int width, int height,
                                           std::string& error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // The size in pixels of what the window shows; larger than its size in
    // points on a high-DPI screen.
    stage::Size pixelSize() const;
    // A position in window points as a pixel of what is shown.
    stage::Point toPixels(double x, double y) const;

    // Shows a frame of pixelSize(): the Cairo image goes to an ARGB8888 texture
    // as it lies in memory, row by row at its own stride.
    void present(const ImageFrame& frame);

  private:
    SdlWindow() = default;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0, textureHeight_ = 0;
};

enum class WindowSignal { None, Quit, Resized };

// Gives the stage what it takes from an event: pointer motion, presses and
// releases of the main button, and the four arrow keys. Closing and resizing are
// the host's to handle.
WindowSignal forwardEvent(const SDL_Event& event, const SdlWindow& window, stage::Stage& stage);

}  // namespace zv::render
