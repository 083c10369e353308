// Key frame sampling, pose blending and the model-space walk down the bone tree.
#include "engine/anim/AnimClip.h"

#include <algorithm>
#include <cmath>

namespace moorwake::engine::anim {

namespace {
// Index of the key at or before t and the fraction toward the next one.
std::pair<size_t, float> Locate(const std::vector<float>& times, float t) {
    // Covers an empty list too, so front() is reached only when there are at least two keys.
    if (times.size() < 2 || t <= times.front()) return {0, 0.0f};
    if (t >= times.back()) return {times.size() - 1, 0.0f};
    // upper_bound finds the first key later than t. The two checks above keep it between 1 and the
    // last index, so next - 1 is a valid key. For times 0, 0.5, 1 and t = 0.75, next is 2, at is 1
    // and the fraction is 0.5.
    const size_t next = static_cast<size_t>(std::upper_bound(times.begin(), times.end(), t) - times.begin());
    const size_t at = next - 1;
    const float span = times[next] - times[at];
    return {at, span > 0.0f ? (t - times[at]) / span : 0.0f};
}

// Both lists must hold at least one element, or the subtraction below wraps around; SampleClip
// checks this before calling.
template <typename T, typename Mix>
T KeyValue(const std::vector<float>& times, const std::vector<T>& values, float t, Mix mix) {
    const auto [at, f] = Locate(times, t);
    // The shorter list sets the end, so lists of unequal length are not read past either one.
    const size_t last = std::min(values.size(), times.size()) - 1;
    if (at >= last) return values[last];
    return mix(values[at], values[at + 1], f);
}
} // namespace

Pose RestPose(const Skeleton& skeleton) {
    Pose pose;
    pose.reserve(skeleton.Bones().size());
    for (const Bone& bone : skeleton.Bones())
        pose.push_back(bone.rest);
    return pose;
}

void SampleClip(const AnimClip& clip, float time, Pose& pose) {
    float t = time;
    if (clip.duration > 0.0f) {
        // At time 5 a clip of 2 seconds is sampled at 1 if it loops and at 2 if it does not.
        // Negative times count as 0, as fmod would keep their sign.
        t = clip.loop ? std::fmod(std::max(time, 0.0f), clip.duration)
                      : std::clamp(time, 0.0f, clip.duration);
    }
    for (const BoneTrack& track : clip.tracks) {
        if (track.bone < 0 || track.bone >= static_cast<int>(pose.size()) || track.times.empty()) continue;
        BoneTransform& out = pose[static_cast<size_t>(track.bone)];
        if (!track.rotations.empty()) {
            out.rotation =
                KeyValue(track.times, track.rotations, t,
                         [](const glm::quat& a, const glm::quat& b, float f) { return glm::slerp(a, b, f); });
        }
        if (!track.translations.empty()) {
            out.translation =
                KeyValue(track.times, track.translations, t,
                         [](const glm::vec3& a, const glm::vec3& b, float f) { return glm::mix(a, b, f); });
        }
    }
}

// The result is as long as the shorter pose. Rotations use slerp so that they stay unit
// quaternions.
Pose BlendPoses(const Pose& from, const Pose& to, float weight) {
    const float w = std::clamp(weight, 0.0f, 1.0f);
    Pose out(std::min(from.size(), to.size()));
    for (size_t i = 0; i < out.size(); ++i) {
        out[i].translation = glm::mix(from[i].translation, to[i].translation, w);
        out[i].rotation = glm::slerp(from[i].rotation, to[i].rotation, w);
        out[i].scale = glm::mix(from[i].scale, to[i].scale, w);
    }
    return out;
}

std::vector<glm::mat4> ModelSpace(const Skeleton& skeleton, const Pose& pose) {
    const auto& bones = skeleton.Bones();
    std::vector<glm::mat4> out(bones.size(), glm::mat4(1.0f));
    for (size_t i = 0; i < bones.size() && i < pose.size(); ++i) {
        const glm::mat4 local = pose[i].Matrix();
        // One forward pass is enough only while parents are stored before their children; a parent
        // stored later would still be the identity when its child reads it.
        out[i] = bones[i].parent < 0 ? local : out[static_cast<size_t>(bones[i].parent)] * local;
    }
    return out;
}

std::vector<glm::mat4> SkinPalette(const Skeleton& skeleton, const std::vector<glm::mat4>& modelSpace) {
    const auto& bones = skeleton.Bones();
    std::vector<glm::mat4> out(bones.size(), glm::mat4(1.0f));
    // The inverse bind acts first, taking a vertex from the bind pose into the bone's space; the
    // bone's matrix then carries it to the animated place.
    for (size_t i = 0; i < bones.size() && i < modelSpace.size(); ++i)
        out[i] = modelSpace[i] * bones[i].inverseBind;
    return out;
}

} // namespace moorwake::engine::anim
