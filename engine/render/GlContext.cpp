// Opening SDL video with a GL ES 3 context; closing it in reverse order.
#include "engine/render/GlContext.h"

#include "engine/platform/GlDriverHold.h"

#include <SDL.h>

#include <stdexcept>
#include <string>

namespace moorwake::engine::render {

GlContext::GlContext(int w, int h, bool visible) : width(w), height(h) {
    HoldGlDriver();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw std::runtime_error(std::string("no video: ") + SDL_GetError());
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    const Uint32 flags = SDL_WINDOW_OPENGL | (visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN);
    SDL_Window* win =
        SDL_CreateWindow("Moorwake", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (win == nullptr) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(std::string("no window: ") + SDL_GetError());
    }
    window = win;
    context = SDL_GL_CreateContext(win);
    if (context == nullptr || SDL_GL_MakeCurrent(win, static_cast<SDL_GLContext>(context)) != 0) {
        const std::string why = SDL_GetError();
        if (context != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error("no GL ES 3 context: " + why);
    }
    SDL_GL_SetSwapInterval(0);
    if (const char* missing = gl.Load(SDL_GL_GetProcAddress)) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
        SDL_DestroyWindow(win);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw std::runtime_error(std::string("GL function missing: ") + missing);
    }
}

GlContext::~GlContext() {
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    SDL_DestroyWindow(static_cast<SDL_Window*>(window));
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void GlContext::Swap() {
    SDL_GL_SwapWindow(static_cast<SDL_Window*>(window));
}

const char* GlContext::Describe() const {
    return reinterpret_cast<const char*>(gl.GetString(GL_RENDERER));
}

} // namespace moorwake::engine::render
