// Writing an RGBA image as a PNG file.
#pragma once

#include "engine/render/Renderer.h"

#include <string>

namespace moorwake::apps {

// Throws std::runtime_error naming the file when it cannot be written.
void WritePng(const std::string& path, const engine::render::Image& image);

} // namespace moorwake::apps
