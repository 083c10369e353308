// The ears of the scene (usually on the camera): 3-D sources are mixed for its position and facing.
#pragma once

#include "engine/audio/SpatialMix.h"
#include "engine/core/Component.h"

namespace moorwake::engine {

class AudioListener : public Component {
  public:
    ListenerPose Pose() const;

    // The listener enabled last is the one heard.
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace moorwake::engine
