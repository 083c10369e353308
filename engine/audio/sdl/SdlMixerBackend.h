// The client's sound device on SDL2_mixer. Nothing of SDL is visible here.
#pragma once

#include "engine/audio/AudioBackend.h"

#include <memory>

namespace spdlog {
class logger;
}

namespace moorwake::engine {

// Opens the default audio device. With no device (or one already open in this process) it logs one line
// and returns the null backend, so the game plays on in silence.
std::unique_ptr<AudioBackend> OpenSdlMixerBackend(spdlog::logger& log);

} // namespace moorwake::engine
