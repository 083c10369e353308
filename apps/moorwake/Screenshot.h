// `moorwake --screenshot FILE [--screenshot-scene NAME] [--screenshot-at SECONDS]`: one scripted frame as a
// PNG.
#pragma once

#include "engine/render/ScreenFit.h"

#include <string>

namespace moorwake::apps {

struct ScreenshotOptions {
    std::string file;
    std::string scene = "match";
    float seconds = 3.6f; // the spear half way to the T-Rex
    engine::render::QualityLevel quality = engine::render::QualityLevel::Ultra;
    int width = 1280;
    int height = 720;
    std::string artDirectory;
    std::string shaderDirectory;
    std::string mapFile;
};

// True when the command line asks for a screenshot (the flag may stand anywhere).
bool WantsScreenshot(int argc, char** argv);
// Parses the screenshot flags; false with `exitCode` set when parsing ends the program (help, bad flags).
bool ParseScreenshotOptions(int argc, char** argv, ScreenshotOptions& out, int& exitCode);
// Renders and writes the PNG; the exit code (0, or 1 with the reason on stderr).
int RunScreenshot(const ScreenshotOptions& options);

} // namespace moorwake::apps
