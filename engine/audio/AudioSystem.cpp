// The audio service of one World.
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioListener.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/World.h"

namespace moorwake::engine {

// Keeps a backend in place from construction on, so Backend() can dereference it unchecked, and
// holds the current listener by Ref, asking it for its pose on each call.
AudioSystem::AudioSystem() : backend(std::make_unique<NullAudioBackend>()) {}

AudioSystem::~AudioSystem() = default;

void AudioSystem::SetBackend(std::unique_ptr<AudioBackend> next) {
    backend = next ? std::move(next) : std::make_unique<NullAudioBackend>();
}

ListenerPose AudioSystem::Listener() const {
    if (const AudioListener* l = listener.Get()) return l->Pose();
    return {};
}

void AudioSystem::SetListener(Ref<AudioListener> next) {
    listener = std::move(next);
}

void AudioSystem::ClearListener(const AudioListener& gone) {
    // With A enabled, then B, disabling A must leave B in place, hence the identity test.
    if (listener.Get() == &gone) listener.Reset();
}

AudioSystem& Audio(World& world) {
    return world.Service<AudioSystem>();
}

} // namespace moorwake::engine
