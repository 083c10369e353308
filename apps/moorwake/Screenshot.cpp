// The screenshot command: a hidden GL context, the scripted scene, the minimap inset, one PNG.
#include "Screenshot.h"

#include "PngFile.h"
#include "cli/CommandLine.h"
#include "cli/CommonFlags.h"
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "game/view/MatchSceneScript.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <map>

namespace moorwake::apps {

using namespace engine::render;

// Renders one scripted match moment to a PNG from the command line. WantsScreenshot only looks for
// the flag, ParseScreenshotOptions then fills the options with defaults and checked arguments, and
// RunScreenshot draws, reads the pixels back and writes the file. Failures while running end as a
// message on stderr and the return value 1, not as an exception.
bool WantsScreenshot(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        // 13 is the length of "--screenshot=", so the form with a value matches while
        // "--screenshot-at" on its own does not.
        if (std::strcmp(argv[i], "--screenshot") == 0 || std::strncmp(argv[i], "--screenshot=", 13) == 0)
            return true;
    }
    return false;
}

bool ParseScreenshotOptions(int argc, char** argv, ScreenshotOptions& out, int& exitCode) {
    CLI::App app{"Moorwake screenshot: renders a scripted match moment to a PNG"};
    out.artDirectory = MOORWAKE_ART_DIR;
    out.shaderDirectory = MOORWAKE_SHADER_DIR;
    out.mapFile = MOORWAKE_MAP_FILE;
    const std::map<std::string, QualityLevel> qualities{{"Ultra", QualityLevel::Ultra},
                                                        {"High", QualityLevel::High},
                                                        {"Medium", QualityLevel::Medium},
                                                        {"Low", QualityLevel::Low}};
    app.add_option("--screenshot", out.file, "PNG file to write")->required();
    app.add_option("--screenshot-scene", out.scene, "match, night, ghost or skins")
        ->check(CLI::IsMember({"match", "night", "ghost", "skins"}));
    app.add_option("--screenshot-at", out.seconds, "seconds into the scripted scene")
        ->check(CLI::Range(0.0f, 600.0f));
    app.add_option("--screenshot-quality", out.quality, "graphics quality: Ultra, High, Medium, Low")
        ->transform(CLI::CheckedTransformer(qualities));
    app.add_option("--screenshot-width", out.width, "image width in pixels")->check(CLI::Range(16, 7680));
    app.add_option("--screenshot-height", out.height, "image height in pixels")->check(CLI::Range(16, 4320));
    app.add_option("--art-dir", out.artDirectory, "folder of the generated models");
    app.add_option("--shader-dir", out.shaderDirectory, "folder of the shader files");
    app.add_option("--map-file", out.mapFile, "the map asset the island is shaped from");
    // The client's own flags, so a screenshot can be asked for with the command line that plays; the
    // scripted frame reads no profile and shows no text, so they change nothing here.
    std::string dataDir, language;
    app.add_option("--data-dir", dataDir, "accepted as the client takes it; a screenshot reads no profile");
    app.add_option("--confirm-language", language,
                   "accepted as the client takes it; the scripted frame shows no text");
    const CommonFlags common(app, "moorwake");
    if (const auto stop = ParseCommandLine(app, "moorwake", argc, argv)) {
        exitCode = *stop;
        return false;
    }
    return true;
}

int RunScreenshot(const ScreenshotOptions& options) {
    // The window stays hidden, so no display is needed: draw offscreen unless the caller chose a driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    try {
        GlContext context(options.width, options.height);
        Renderer renderer(context.Gl(), options.shaderDirectory, options.quality);
        game::MatchSceneScript script(renderer.Meshes(), options.artDirectory, options.mapFile);
        DrawList list;
        script.Build(game::ScriptedViewNamed(options.scene), options.seconds, list);
        renderer.SetScreenSize(options.width, options.height);
        renderer.Render(list, options.seconds);
        renderer.Present(options.width, options.height);
        const bool hasMinimap =
            std::any_of(list.cameras.begin(), list.cameras.end(),
                        [](const CameraView& c) { return c.target == CameraTarget::Minimap; });
        if (hasMinimap) {
            const float side = 0.3f;
            const float aspect = static_cast<float>(options.height) / static_cast<float>(options.width);
            renderer.PresentMinimap({1.0f - side * aspect - 0.02f, 1.0f - side - 0.03f, side * aspect, side},
                                    options.width, options.height);
        }
        Image image{options.width, options.height, ReadRgba(context.Gl(), options.width, options.height)};
        WritePng(options.file, image);
        std::printf("wrote %s (%dx%d, scene %s at %.2f s, rendered at %dx%d on %s)\n", options.file.c_str(),
                    options.width, options.height, options.scene.c_str(),
                    static_cast<double>(options.seconds), renderer.SceneSize().width,
                    renderer.SceneSize().height, context.Describe());
        return 0;
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "screenshot failed: %s\n", ex.what());
        return 1;
    }
}

} // namespace moorwake::apps
