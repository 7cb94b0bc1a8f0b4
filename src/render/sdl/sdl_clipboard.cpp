/*
 * Passes the text to SDL as a C string, which ends at its first null byte.
 */
#include "render/sdl/sdl_clipboard.hpp"

#include <SDL.h>

namespace zv::render {

void setClipboardText(const std::string& utf8) {
    SDL_SetClipboardText(utf8.c_str());
}

}  // namespace zv::render
