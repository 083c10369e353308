// Compiling the renderer's shader files with #define variants; a failure names the file and the compiler's
// log.
#pragma once

#include "engine/render/RenderGl.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace moorwake::engine::render {

class ShaderError : public std::runtime_error {
  public:
    ShaderError(const std::string& file, const std::string& reason);
};

// One linked program; uniform locations are looked up once and kept.
class ShaderProgram {
  public:
    // Reads `directory/vertexFile` and `directory/fragmentFile`, puts the version line and one #define per
    // entry of `defines` before each, and links them. Throws ShaderError.
    ShaderProgram(const RenderGl& gl, const std::string& directory, const std::string& vertexFile,
                  const std::string& fragmentFile, const std::vector<std::string>& defines);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    // -1 when the program has no such uniform (the variant compiled it out); GL ignores that location.
    // `name` must live as long as the program: pass string literals.
    GLint Uniform(const char* name) const;

  private:
    const RenderGl& gl;
    GLuint program = 0;
    // Looked up by the name's address first (the renderer passes string literals), so a draw allocates
    // nothing.
    mutable std::vector<std::pair<const char*, GLint>> uniforms;
};

} // namespace moorwake::engine::render
