// The listener registers itself with its World's audio service while it is enabled.
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"

namespace moorwake::engine {

ListenerPose AudioListener::Pose() const {
    return {transform().Position(), transform().Rotation() * Vec3(1.0f, 0.0f, 0.0f)};
}

void AudioListener::OnEnable() {
    Audio(world()).SetListener(SelfRef<AudioListener>());
}

void AudioListener::OnDisable() {
    Audio(world()).ClearListener(*this);
}

} // namespace moorwake::engine
