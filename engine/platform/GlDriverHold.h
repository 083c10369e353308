// Called just before a window's video starts: where the program links the driver-keeping source, the GL
// driver's libraries are loaded for good (see GlDriverLeaks.cpp); elsewhere it does nothing.
#pragma once

extern "C" [[gnu::weak]] void moorwake_keep_gl_driver_loaded();

namespace moorwake::engine {

inline void HoldGlDriver() {
    if (moorwake_keep_gl_driver_loaded != nullptr) moorwake_keep_gl_driver_loaded();
}

} // namespace moorwake::engine
