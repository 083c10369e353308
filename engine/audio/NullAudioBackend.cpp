// The null backend's record of plays.
#include "engine/audio/NullAudioBackend.h"

namespace moorwake::engine {

void NullAudioBackend::Play(const PlayRequest& request) {
    if (request.clip == nullptr || request.clip->Empty()) return;
    ++playCount;
    history.push_back({request.clip->Name(), request.gain, request.pan, request.sourceId});
    if (history.size() > HISTORY_LIMIT) history.pop_front();
}

} // namespace moorwake::engine
