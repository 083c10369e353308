// PNG output through stb_image_write (its implementation lives in this file only).
#include "PngFile.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <stdexcept>

namespace moorwake::apps {

// Refuses an image whose data is not exactly four values per pixel, 16 for a 2x2 image, since
// stb_image_write reads by the given sizes alone, then writes it with tightly packed rows.
void WritePng(const std::string& path, const engine::render::Image& image) {
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 4)
        throw std::runtime_error(path + ": the image is empty or of the wrong size");
    if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0)
        throw std::runtime_error(path + ": cannot be written");
}

} // namespace moorwake::apps
