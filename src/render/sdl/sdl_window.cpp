#include "render/sdl/sdl_window.hpp"

#include "stage/key_codes.hpp"

namespace zv::render {

std::unique_ptr<SdlWindow> SdlWindow::open(const std::string& title, int width, int height,
                                           std::string& error) {
#ifdef __linux__
    // Probing for a display that is not named prints the display libraries' own
    // complaints; say it once instead. SDL_VIDEODRIVER still picks any driver.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") &&
        !SDL_getenv("SDL_VIDEODRIVER")) {
        error = "cannot open a window: no display";
        return nullptr;
    }
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; a window
    // nobody can see is a failure unless those drivers were asked for.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    if ((driver == "offscreen" || driver == "dummy") && !(asked && driver == asked)) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        error = "cannot open a window: no display";
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow);
    w->window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  width, height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (w->window_) w->renderer_ = SDL_CreateRenderer(w->window_, -1, 0);
    if (w->window_ && !w->renderer_)
        w->renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->window_ || !w->renderer_) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;  // the destructor tidies up what was made
    }
    return w;
}

SdlWindow::~SdlWindow() {
    if (texture_) SDL_DestroyTexture(texture_);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

stage::Size SdlWindow::pixelSize() const {
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0 || w <= 0 || h <= 0)
        SDL_GetWindowSize(window_, &w, &h);
    return {static_cast<double>(w), static_cast<double>(h)};
}

stage::Point SdlWindow::toPixels(double x, double y) const {
    int pw = 0, ph = 0;
    SDL_GetWindowSize(window_, &pw, &ph);
    stage::Size px = pixelSize();
    double sx = pw > 0 ? px.width / pw : 1, sy = ph > 0 ? px.height / ph : 1;
    return {x * sx, y * sy};
}

void SdlWindow::present(const ImageFrame& frame) {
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
    cairo_surface_flush(frame.surface());
    SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(frame.surface()),
                      cairo_image_surface_get_stride(frame.surface()));
    SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(renderer_);
}

WindowSignal forwardEvent(const SDL_Event& e, const SdlWindow& window, stage::Stage& stage) {
    switch (e.type) {
        case SDL_QUIT:
            return WindowSignal::Quit;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) return WindowSignal::Resized;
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

}  // namespace zv::render
