// Frames per second and CPU milliseconds per frame of the scripted match scene, per graphics quality.
// Run on software GL as the design note measured it:
//   LP_NUM_THREADS=2 SDL_VIDEODRIVER=offscreen taskset -c 0,1 moorwake_render_bench --seconds 10
// Each frame builds the draw list (poses included), renders shadows, minimap and scene, fits the scene to the
// screen with the minimap inset, swaps and waits for the GPU. Below Ultra the shadow map and the minimap are
// redrawn every other frame, as the renderer does by default; "every frame" shows what that saves. CPU time
// is the whole process's (llvmpipe's threads included), so on two cores it can reach twice the wall time.
#include "engine/render/GlContext.h"
#include "engine/render/Renderer.h"
#include "game/view/MatchSceneScript.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

using namespace moorwake;
using namespace moorwake::engine::render;

namespace {
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Variant {
    const char* name;
    bool shadows;
    bool minimap;
    bool everyFrame; // shadow map and minimap redrawn every frame instead of the quality's interval
};

struct Result {
    double fps, cpuMs, wallMs;
    FrameStats stats;
};

Result Measure(GlContext& context, Renderer& renderer, game::MatchSceneScript& script, const Variant& v,
               double seconds) {
    renderer.SetShadowsEnabled(v.shadows);
    renderer.SetRefreshInterval(v.everyFrame || renderer.Quality() == QualityLevel::Ultra ? 1 : 2);
    DrawList list;
    float sceneTime = 2.0f;
    auto frame = [&] {
        script.Build(game::ScriptedView::Match, sceneTime, list);
        if (!v.minimap) list.cameras.erase(list.cameras.begin());
        renderer.Render(list, sceneTime);
        renderer.Present(context.Width(), context.Height());
        if (v.minimap) {
            const float aspect = static_cast<float>(context.Height()) / static_cast<float>(context.Width());
            renderer.PresentMinimap({1.0f - 0.3f * aspect - 0.02f, 0.67f, 0.3f * aspect, 0.3f},
                                    context.Width(), context.Height());
        }
        context.Swap();
        context.Gl().Finish();
        sceneTime += 1.0f / 60.0f;
        if (sceneTime > 12.0f) sceneTime = 2.0f;
    };
    for (int i = 0; i < 20; ++i)
        frame();
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = CpuSeconds();
    int frames = 0;
    double wall = 0.0;
    do {
        frame();
        ++frames;
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    } while (wall < seconds);
    const double cpu = CpuSeconds() - cpuStart;
    return Result{frames / wall, cpu * 1000.0 / frames, wall * 1000.0 / frames, renderer.Stats()};
}
} // namespace

int main(int argc, char** argv) {
    double seconds = 10.0;
    int width = 1280, height = 720;
    bool variants = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc) seconds = std::atof(argv[++i]);
        if (std::strcmp(argv[i], "--variants") == 0) variants = true;
    }
    try {
        GlContext context(width, height);
        Renderer renderer(context.Gl(), MOORWAKE_SHADER_DIR, QualityLevel::Ultra);
        renderer.SetScreenSize(width, height);
        game::MatchSceneScript script(renderer.Meshes(), MOORWAKE_ART_DIR);
        const char* threads = std::getenv("LP_NUM_THREADS");
        std::printf("%dx%d screen on %s, LP_NUM_THREADS=%s, %.0f s per row\n", width, height,
                    context.Describe(), threads != nullptr ? threads : "(unset)", seconds);
        std::printf("%-7s %-22s %7s %9s %9s %6s %9s\n", "quality", "variant", "fps", "cpu ms", "wall ms",
                    "draws", "triangles");
        const Variant all[] = {{"full scene", true, true, false},
                               {"full, every frame", true, true, true},
                               {"no shadows", false, true, false},
                               {"no minimap", true, false, false},
                               {"neither", false, false, false}};
        const std::pair<const char*, QualityLevel> levels[] = {{"Ultra", QualityLevel::Ultra},
                                                               {"High", QualityLevel::High},
                                                               {"Medium", QualityLevel::Medium},
                                                               {"Low", QualityLevel::Low}};
        for (const auto& [name, level] : levels) {
            renderer.SetQuality(level);
            for (const Variant& v : all) {
                if (!variants && &v != &all[0]) continue;
                const Result r = Measure(context, renderer, script, v, seconds);
                std::printf("%-7s %-22s %7.1f %9.2f %9.2f %6d %9lld\n", name, v.name, r.fps, r.cpuMs,
                            r.wallMs, r.stats.drawCalls, static_cast<long long>(r.stats.triangles));
                std::fflush(stdout);
            }
        }
    } catch (const std::exception& ex) {
        std::fprintf(stderr, "benchmark failed: %s\n", ex.what());
        return 1;
    }
    return 0;
}
