// Reuse of a frame's lists without giving their memory back.
#include "engine/render/DrawList.h"

namespace moorwake::engine::render {

void DrawList::Clear() {
    cameras.clear();
    items.clear();
    palettes.clear();
    batches.clear();
    particles.clear();
    water.clear();
}

} // namespace moorwake::engine::render
