// Plays a skeleton's clips with cross-fades and answers where a bone is, without any GL.
#pragma once

#include "engine/anim/AnimClip.h"

#include <memory>
#include <string_view>

namespace moorwake::engine::anim {

// The skeleton and clips of one kind of model, shared by every character of that kind.
struct Rig {
    Skeleton skeleton;
    std::vector<AnimClip> clips;

    // Index of the named clip, or -1.
    int FindClip(std::string_view name) const;
};

class AnimPlayer {
  public:
    explicit AnimPlayer(std::shared_ptr<const Rig> rig);

    // Starts a clip from its beginning, fading from what plays now over `fadeSeconds` (0 cuts). Playing the
    // clip that already plays does nothing unless `restart`. An unknown name throws std::invalid_argument.
    void Play(std::string_view clip, float fadeSeconds, bool restart = false);
    void Update(float dt);

    const Rig& RigData() const { return *rig; }
    // The clip playing (the fade's target), its time, and whether a one-shot clip has reached its end.
    std::string_view Current() const;
    float Time() const { return time; }
    bool Finished() const;
    float FadeWeight() const { return fadeLength > 0.0f ? std::min(fadeTime / fadeLength, 1.0f) : 1.0f; }

    Pose CurrentPose() const;
    std::vector<glm::mat4> Palette() const;
    // Model-space position of a bone (for a hand or a mouth); throws std::invalid_argument for an unknown
    // bone.
    glm::vec3 BonePosition(std::string_view bone) const;

  private:
    std::shared_ptr<const Rig> rig;
    int clip = -1;
    float time = 0.0f;
    int fromClip = -1;
    float fromTime = 0.0f;
    float fadeTime = 0.0f;
    float fadeLength = 0.0f;
};

} // namespace moorwake::engine::anim
