// Shader sources from files: the variant's defines first, then a #line so the log's line numbers match the
// file.
#include "engine/render/ShaderProgram.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace moorwake::engine::render {

// Builds one linked GL program from a vertex and a fragment file, both compiled with the same list
// of defines. The constructor runs Compile twice and then links, and whichever step fails throws a
// ShaderError after its GL objects are deleted. Once built, the program caches uniform locations
// as they are asked for. The RenderGl table is held by reference, so it must outlive the program.
ShaderError::ShaderError(const std::string& file, const std::string& reason)
    : std::runtime_error("shader " + file + ": " + reason) {}

namespace {
std::string ReadSource(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ShaderError(path, "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

GLuint Compile(const RenderGl& gl, GLenum stage, const std::string& path,
               const std::vector<std::string>& defines) {
    // GLSL ES accepts #version only at the very start of the source, so the defines have to follow
    // it.
    std::string source = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
    for (const std::string& d : defines)
        source += "#define " + d + "\n";
    source += "#line 1\n" + ReadSource(path);
    const GLuint shader = gl.CreateShader(stage);
    const char* text = source.c_str();
    gl.ShaderSource(shader, 1, &text, nullptr);
    gl.CompileShader(shader);
    GLint ok = 0;
    gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_FALSE) {
        // Zero-filled, so it is still a valid empty string if GL writes nothing; longer logs are
        // cut to fit.
        char log[2048] = {};
        gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
        gl.DeleteShader(shader);
        std::string variant;
        for (const std::string& d : defines)
            variant += (variant.empty() ? "" : " ") + d;
        throw ShaderError(path,
                          "does not compile" + (variant.empty() ? "" : " with " + variant) + ": " + log);
    }
    return shader;
}
} // namespace

ShaderProgram::ShaderProgram(const RenderGl& g, const std::string& dir, const std::string& vertexFile,
                             const std::string& fragmentFile, const std::vector<std::string>& defines)
    : gl(g) {
    const GLuint vs = Compile(gl, GL_VERTEX_SHADER, dir + "/" + vertexFile, defines);
    GLuint fs = 0;
    try {
        fs = Compile(gl, GL_FRAGMENT_SHADER, dir + "/" + fragmentFile, defines);
    } catch (...) {
        // The destructor does not run when a constructor throws, so the finished vertex shader has
        // to be deleted here.
        gl.DeleteShader(vs);
        throw;
    }
    program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    // GL only marks an attached shader for deletion, so the program keeps both until it is deleted
    // itself.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_FALSE) {
        char log[2048] = {};
        gl.GetProgramInfoLog(program, sizeof log, nullptr, log);
        gl.DeleteProgram(program);
        throw ShaderError(dir + "/" + vertexFile + " + " + fragmentFile,
                          std::string("does not link: ") + log);
    }
}

ShaderProgram::~ShaderProgram() {
    gl.DeleteProgram(program);
}

void ShaderProgram::Use() const {
    gl.UseProgram(program);
}

GLint ShaderProgram::Uniform(const char* name) const {
    for (const auto& [known, location] : uniforms) {
        if (known == name) return location;
    }
    // The same text can sit at a different address, for example a literal in another source file,
    // so compare the characters before asking GL.
    for (const auto& [known, location] : uniforms) {
        if (std::strcmp(known, name) == 0) return location;
    }
    // A result of -1 is kept too, so a missing uniform is also queried just once.
    const GLint location = gl.GetUniformLocation(program, name);
    uniforms.emplace_back(name, location);
    return location;
}

} // namespace moorwake::engine::render
