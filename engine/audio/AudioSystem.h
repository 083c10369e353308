// The World's audio service: the backend that plays, the listener 3-D sources are heard by, source ids.
#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/SpatialMix.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <memory>

namespace moorwake::engine {

class AudioListener;
class World;

class AudioSystem {
  public:
    // Silent until a device backend is installed: headless runs and tests never open a device.
    AudioSystem();
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    AudioBackend& Backend() { return *backend; }
    // An empty backend puts the null backend back.
    void SetBackend(std::unique_ptr<AudioBackend> next);

    // The enabled listener heard last; with none, the listener stands at the origin facing +z.
    ListenerPose Listener() const;
    void SetListener(Ref<AudioListener> listener);
    void ClearListener(const AudioListener& listener);

    uint64_t NextSourceId() { return ++lastSourceId; }

  private:
    std::unique_ptr<AudioBackend> backend;
    Ref<AudioListener> listener;
    uint64_t lastSourceId = 0;
};

// The World's audio service, made silent on first use.
AudioSystem& Audio(World& world);

} // namespace moorwake::engine
