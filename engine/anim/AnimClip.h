// A named animation: per-bone key frames of rotation and translation, sampled at any time.
#pragma once

#include "engine/anim/Skeleton.h"

#include <string>
#include <vector>

namespace moorwake::engine::anim {

struct BoneTrack {
    int bone = 0;
    // Key times in seconds, ascending; either value list may be empty (the rest pose is kept then).
    std::vector<float> times;
    std::vector<glm::quat> rotations;
    std::vector<glm::vec3> translations;
};

struct AnimClip {
    std::string name;
    float duration = 0.0f;
    bool loop = false;
    std::vector<BoneTrack> tracks;
};

// Local transforms of every bone of one skeleton.
using Pose = std::vector<BoneTransform>;

Pose RestPose(const Skeleton& skeleton);
// Writes the clip's bones at `time` into `pose` (other bones keep what they hold). A looping clip wraps the
// time; a one-shot clip holds its last frame.
void SampleClip(const AnimClip& clip, float time, Pose& pose);
// Per-bone interpolation from `from` to `to` by `weight` in [0, 1].
Pose BlendPoses(const Pose& from, const Pose& to, float weight);
// Bone matrices in model space.
std::vector<glm::mat4> ModelSpace(const Skeleton& skeleton, const Pose& pose);
// The matrices a skinned vertex shader takes: model-space bone times inverse bind.
std::vector<glm::mat4> SkinPalette(const Skeleton& skeleton, const std::vector<glm::mat4>& modelSpace);

} // namespace moorwake::engine::anim
