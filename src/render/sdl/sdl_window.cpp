/*
 * Opens a window, shows rendered frames in it and passes its input to the stage. Opening settles
 * one of two ways of drawing, which the rest of the class reads from renderer_: null means that
 * frames are copied into the window surface, otherwise they go through a texture. Pointer
 * positions are mapped through toPixels to the pixels that pixelSize() counts, so input and
 * picture share one scale. The destructor also serves an open that fails halfway, so it accepts
 * members that are still null.
 */
#include "render/sdl/sdl_window.hpp"

#include <SDL.h>

#include <cstdint>
#include <cstring>

#include "stage/key_codes.hpp"

namespace zv::render {

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, std::optional<WindowRect> size,
                                           stage::Size design, std::string& error) {
#ifdef __linux__
    // Probing for a display that is not named prints the display libraries' own
    // complaints; say it once instead. SDL_VIDEODRIVER still picks any driver.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") &&
        !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "cannot open a window: no display";
        return nullptr;
    }
#endif
    // The program answers SIGINT and SIGTERM itself; SDL would turn them into a
    // close of the window.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    // A window surface kept in memory by the display system: by default SDL backs
    // it with a GPU renderer, whose threads and buffers a still book does not need.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; a window
    // nobody can see is a failure unless those drivers were asked for.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        // No SdlWindow exists yet whose destructor would do this, so the successful init is undone
        // by hand.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "cannot open a window: no display";
        return nullptr;
    }
    SDL_Rect area{0, 0, 0, 0};
    // Without usable bounds the whole display serves; if the area stays empty, placeWindow uses
    // the requested size or a fixed one.
    if (SDL_GetDisplayUsableBounds(0, &area) != 0) SDL_GetDisplayBounds(0, &area);
    WindowRect placed = placeWindow({area.x, area.y, area.w, area.h}, size, design);

    // The constructor is private, which rules out std::make_unique. From here on every return
    // destroys or hands over w, so the video subsystem is released exactly once.
    std::unique_ptr<SdlWindow> w(new SdlWindow);
    w->window_ = SDL_CreateWindow(title.c_str(), placed.x, placed.y, placed.width, placed.height,
                                  SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    auto failed = [&] {
        // The message is copied before w is destroyed, as the destructor's own SDL calls could
        // replace it.
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;  // the destructor tidies up what was made
    };
    if (!w->window_) return failed();
    // This decides the way of drawing for the window's whole life. SDL does not let a window
    // surface and a renderer share a window, so the renderer is made only after the surface was
    // refused.
    if (!SDL_GetWindowSurface(w->window_)) {
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
        if (!w->renderer_) return failed();
    }
    return w;
}

SdlWindow::~SdlWindow() {
    // The texture belongs to the renderer and the renderer to the window, so they go in that
    // order. The window surface is SDL's and goes with the window.
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

stage::Size SdlWindow::pixelSize() const {
    int w = 0, h = 0;
    if (renderer_) {
        // Zeros lead to the fallback below, which takes the size in points.
        if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) w = h = 0;
    } else if (SDL_Surface* surface = SDL_GetWindowSurface(window_)) {
        w = surface->w;
        h = surface->h;
    }
    if (w <= 0 || h <= 0) SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<double>(w), static_cast<double>(h)};
}

stage::Point SdlWindow::toPixels(double x, double y) const {
    int pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &pw, &ph);
    stage::Size px = pixelSize();
    // A window 800 points wide that shows 1600 pixels gives sx = 2, so x = 100 becomes 200. A
    // window of no size keeps the scale 1 rather than dividing by zero.
    double sx = pw > 0 ? px.width / pw : 1, sy = ph > 0 ? px.height / ph : 1;
    return {x * sx, y * sy};
}

void SdlWindow::present(const ImageFrame& frame) {
    if (renderer_) {
        presentThroughRenderer(frame);
        return;
    }
    SDL_Surface* target = SDL_GetWindowSurface(window_);  // a new one after a resize
    if (!target) return;
    // SDL's call for wrapping pixels takes a pointer that is not const; both branches only read
    // from it.
    auto* pixels = const_cast<unsigned char*>(frame.data());
    int stride = frame.stride();
    // RGB888 has the same 32-bit layout with the top byte unused, so the alpha copied there does
    // no harm.
    bool sameLayout = target->format->format == SDL_PIXELFORMAT_ARGB8888 ||
                      target->format->format == SDL_PIXELFORMAT_RGB888;
    if (sameLayout && target->w == frame.width() && target->h == frame.height()) {
        // Cairo's ARGB32 is SDL's ARGB8888 in memory: rows copy as they are.
        if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return;
        auto* out = static_cast<unsigned char*>(target->pixels);
        // Pitch and stride may both be longer than the visible row and differ from each other,
        // hence a copy row by row.
        std::size_t row = static_cast<std::size_t>(frame.width()) * 4;
        for (int y = 0; y < frame.height(); ++y)
            std::memcpy(out + static_cast<std::ptrdiff_t>(y) * target->pitch,
                        pixels + static_cast<std::ptrdiff_t>(y) * stride, row);
        if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    } else {
        // Another pixel format, or a size that changed since the frame was drawn.
        SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
            pixels, frame.width(), frame.height(), 32, stride, SDL_PIXELFORMAT_ARGB8888);
        if (!source) return;
        // SDL blends surfaces that have alpha by default; the frame has to replace the old pixels.
        SDL_SetSurfaceBlendMode(source, SDL_BLENDMODE_NONE);
        SDL_BlitScaled(source, nullptr, target, nullptr);
        // Frees only the wrapper: the pixels still belong to the frame.
        SDL_FreeSurface(source);
    }
    SDL_UpdateWindowSurface(window_);
}

void SdlWindow::refresh() {
    if (!renderer_) {
        // The surface keeps the pixels last copied into it, so no frame is needed here.
        SDL_UpdateWindowSurface(window_);
    } else if (texture_) {
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }
}

void SdlWindow::presentThroughRenderer(const ImageFrame& frame) {
    // The texture is kept while the frame size stays the same. If making a new one fails, texture_
    // is null: refresh() then draws nothing and the next frame tries again.
    if (!texture_ || textureWidth_ != frame.width() || textureHeight_ != frame.height()) {
        if (texture_) SDL_DestroyTexture(texture_);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                     SDL_TEXTUREACCESS_STREAMING, frame.width(), frame.height());
        if (!texture_) return;
        // The frame is opaque: copy, do not blend.
        SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
        textureWidth_ = frame.width();
        textureHeight_ = frame.height();
    }
    SDL_UpdateTexture(texture_, nullptr, frame.data(), frame.stride());
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

namespace {

WindowSignal forwardEvent(const SDL_Event& e, const SdlWindow& window, stage::Stage& stage) {
    switch (e.type) {
        case SDL_QUIT:
            return WindowSignal::Quit;
        case SDL_WINDOWEVENT:
            // SDL sends this for every change of size, whether made by the user or by the program.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return WindowSignal::Resized;
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) return WindowSignal::Exposed;
            return WindowSignal::None;
        case SDL_MOUSEMOTION: {
            stage::Point p = window.toPixels(e.motion.x, e.motion.y);
            stage.pointerMove(p.x, p.y);
            return WindowSignal::None;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.button != SDL_BUTTON_LEFT) return WindowSignal::None;
            stage::Point p = window.toPixels(e.button.x, e.button.y);
            if (e.type == SDL_MOUSEBUTTONDOWN)
                stage.pointerDown(p.x, p.y);
            else
                stage.pointerUp(p.x, p.y);
            return WindowSignal::None;
        }
        case SDL_KEYDOWN: {
            int code = 0;
            // Held keys repeat as further key-down events, and those are passed on too.
            switch (e.key.keysym.sym) {
                case SDLK_LEFT:
                    code = stage::keys::Left;
                    break;
                case SDLK_RIGHT:
                    code = stage::keys::Right;
                    break;
                case SDLK_UP:
                    code = stage::keys::Up;
                    break;
                case SDLK_DOWN:
                    code = stage::keys::Down;
                    break;
                default:
                    break;
            }
            if (code != 0) stage.keyDown(code);
            return WindowSignal::None;
        }
        default:
            return WindowSignal::None;
    }
}

}  // namespace

std::optional<WindowSignal> forwardNextEvent(const SdlWindow& window, stage::Stage& stage) {
    SDL_Event e;
    // Takes one event per call. None means an event was taken that the host need not handle, so a
    // loop that empties the queue must stop at nullopt, not at None.
    if (!SDL_PollEvent(&e)) return std::nullopt;
    return forwardEvent(e, window, stage);
}

}  // namespace zv::render

namespace zv::render {

void SdlWindow::setIcon(const ImageFrame& picture) {
    if (!picture.ok()) return;
    const int width = picture.width(), height = picture.height();
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return;
    // Same layout as the frame's, but SDL takes colours whole, not premultiplied.
    const unsigned char* from = picture.data();
    const int stride = picture.stride();
    for (int y = 0; y < height; ++y) {
        auto* in = reinterpret_cast<const std::uint32_t*>(from + y * stride);
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<unsigned char*>(icon->pixels) + y * icon->pitch);
        for (int x = 0; x < width; ++x) {
            const std::uint32_t p = in[x], a = p >> 24;
            // Undoes the premultiplying, with a / 2 added to round to nearest: a stored 64 at
            // alpha 128 gives (64 * 255 + 64) / 128 = 128. Alpha 0 has no colour to recover and
            // would divide by zero.
            auto whole = [&](int shift) { return a == 0 ? 0u : (((p >> shift) & 0xFF) * 255 + a / 2) / a; };
            out[x] = a << 24 | whole(16) << 16 | whole(8) << 8 | whole(0);
        }
    }
    // SDL keeps its own copy of the icon, so the surface can be freed at once.
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

}  // namespace zv::render
