// Loading the GL table.
#include "engine/render/GlApi.h"

namespace moorwake::engine {

const char* GlApi::Load(void* (*loader)(const char*)) {
    // Function and object pointers share a size on every platform with GL; the loader hands out void*.
#define MOORWAKE_GL_LOAD(type, field, symbol)                                                                \
    field = reinterpret_cast<type>(loader(#symbol));                                                         \
    if (field == nullptr) return #symbol;
    MOORWAKE_GL_FUNCTIONS(MOORWAKE_GL_LOAD)
#undef MOORWAKE_GL_LOAD
    return nullptr;
}

} // namespace moorwake::engine
