// Bad art stops the client with the file and the reason: a shader that does not compile, a model that does
// not parse, a skin index without a mesh.
#include "RenderFixture.h"

#include <filesystem>
#include <fstream>

using namespace moorwake::engine::render;
using moorwake::engine::render::testing::RenderFixture;

namespace {
namespace fs = std::filesystem;

// Gives a test its own copy of a directory to damage, so the real shaders and art stay intact. A
// copy left by an earlier run is removed first, or copy_file would throw on the existing files.
// Subdirectories are not descended into.
fs::path CopyOf(const fs::path& from, const char* name) {
    const fs::path to = fs::temp_directory_path() / name;
    fs::remove_all(to);
    fs::create_directories(to);
    for (const auto& entry : fs::directory_iterator(from))
        fs::copy_file(entry.path(), to / entry.path().filename());
    return to;
}

// Only the named Error type is caught: any other exception escapes and fails the test, so callers
// check the type as well as the text. With no throw the result is "no error", which holds none of
// the searched words.
template <typename Error, typename Fn> std::string MessageOf(Fn fn) {
    try {
        fn();
    } catch (const Error& ex) {
        return ex.what();
    }
    return "no error";
}
} // namespace

class RenderErrorTest : public RenderFixture {};

TEST_F(RenderErrorTest, AShaderThatDoesNotCompileNamesItsFileAndTheLog) {
    const fs::path dir = CopyOf(MOORWAKE_SHADER_DIR, "moorwake-broken-shaders");
    // Appending keeps the real shader text and adds one bad line. The temporary stream closes at
    // the end of the statement, so the text is on disk before the Renderer reads it.
    std::ofstream(dir / "water.frag", std::ios::app) << "\nthis is not glsl;\n";
    const std::string message = MessageOf<ShaderError>([&] { Renderer broken(context->Gl(), dir.string()); });
    EXPECT_NE(message.find("water.frag"), std::string::npos) << message;
    EXPECT_NE(message.find("does not compile"), std::string::npos) << message;

    // Puts the good shader back, so the missing sky.vert is the only thing wrong in the second
    // half.
    fs::copy_file(fs::path(MOORWAKE_SHADER_DIR) / "water.frag", dir / "water.frag",
                  fs::copy_options::overwrite_existing);
    fs::remove(dir / "sky.vert");
    const std::string missing = MessageOf<ShaderError>([&] { Renderer broken(context->Gl(), dir.string()); });
    EXPECT_NE(missing.find("cannot be read"), std::string::npos) << missing;
}

TEST_F(RenderErrorTest, AModelThatDoesNotParseNamesItsFile) {
    const fs::path dir = CopyOf(MOORWAKE_ART_DIR, "moorwake-broken-art");
    std::ofstream(dir / "trex.glb", std::ios::binary | std::ios::trunc) << "glTF but not really";
    const std::string message = MessageOf<moorwake::engine::anim::ModelFileError>(
        [&] { ArtLibrary broken(renderer->Meshes(), dir.string()); });
    EXPECT_NE(message.find("trex.glb"), std::string::npos) << message;
}

TEST_F(RenderErrorTest, ASkinIndexWithoutAMeshIsAnError) {
    EXPECT_NO_THROW(static_cast<void>(art->Skin(31)));
    // -1 and 32 lie just outside the accepted indices, since 31 passes above; 40 is farther out.
    for (int index : {-1, 32, 40}) {
        const std::string message =
            MessageOf<moorwake::engine::anim::ModelFileError>([&] { static_cast<void>(art->Skin(index)); });
        EXPECT_NE(message.find("human.glb"), std::string::npos) << message;
        EXPECT_NE(message.find("skin index " + std::to_string(index)), std::string::npos) << message;
    }
}
