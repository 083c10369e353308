// Mixing a source's plays for the World's listener and handing them to the backend.
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace moorwake::engine {

void AudioSource::Awake() {
    id = Audio(world()).NextSourceId();
}

MixLevels AudioSource::Levels() {
    MixLevels levels;
    if (spatial) levels = SpatialMix(Audio(world()).Listener(), transform().Position(), range);
    levels.gain *= std::clamp(volume, 0.0f, 1.0f);
    return levels;
}

void AudioSource::PlayOneShot(const AudioClip& clip) {
    if (clip.Empty() || !IsActiveAndEnabled()) return;
    const MixLevels levels = Levels();
    if (levels.gain <= 0.0f) return;
    Audio(world()).Backend().Play({&clip, levels.gain, levels.pan, id});
}

} // namespace moorwake::engine
