// Loading the renderer's GL entry points.
#include "engine/render/RenderGl.h"

namespace moorwake::engine::render {

// Fills the base table first, then looks up each listed function, stopping at the first null and
// returning its GL name. Fields filled before that stay set, so only a null result means a usable
// table.
const char* RenderGl::Load(void* (*loader)(const char*)) {
    if (const char* missing = GlApi::Load(loader)) return missing;
#define MOORWAKE_RENDER_GL_LOAD(type, field, symbol)                                                         \
    field = reinterpret_cast<type>(loader(#symbol));                                                         \
    if (field == nullptr) return #symbol;
    MOORWAKE_RENDER_GL_FUNCTIONS(MOORWAKE_RENDER_GL_LOAD)
#undef MOORWAKE_RENDER_GL_LOAD
    return nullptr;
}

} // namespace moorwake::engine::render
