// Clip playback with one cross-fade at a time: a new fade starts from the clip being faded to.
#include "engine/anim/AnimPlayer.h"

#include <stdexcept>
#include <string>

namespace moorwake::engine::anim {

// Keeps two clips with their own clocks, the one playing and the one being left, and blends them
// while a fade lasts. Play moves the current clip into the "from" slot, Update advances the
// clocks, and CurrentPose samples both clips over the rest pose. Palette and BonePosition
// recompute that pose on each call, so nothing is cached between them.
int Rig::FindClip(std::string_view name) const {
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

AnimPlayer::AnimPlayer(std::shared_ptr<const Rig> r) : rig(std::move(r)) {
    if (!rig) throw std::invalid_argument("an animation player needs a rig");
}

void AnimPlayer::Play(std::string_view name, float fadeSeconds, bool restart) {
    const int next = rig->FindClip(name);
    if (next < 0) throw std::invalid_argument("no clip named " + std::string(name));
    if (next == clip && !restart) return;
    // The old clip and its time must be saved before they are overwritten below. On the first Play
    // this stores -1, meaning there is nothing to fade from.
    fromClip = clip;
    fromTime = time;
    clip = next;
    time = 0.0f;
    fadeTime = 0.0f;
    fadeLength = fromClip >= 0 ? std::max(fadeSeconds, 0.0f) : 0.0f;
}

void AnimPlayer::Update(float dt) {
    time += dt;
    // The clip being left keeps moving during the fade instead of freezing.
    fromTime += dt;
    fadeTime += dt;
}

std::string_view AnimPlayer::Current() const {
    return clip >= 0 ? std::string_view(rig->clips[static_cast<size_t>(clip)].name) : std::string_view();
}

bool AnimPlayer::Finished() const {
    if (clip < 0) return true;
    const AnimClip& c = rig->clips[static_cast<size_t>(clip)];
    return !c.loop && time >= c.duration;
}

Pose AnimPlayer::CurrentPose() const {
    Pose target = RestPose(rig->skeleton);
    if (clip >= 0) SampleClip(rig->clips[static_cast<size_t>(clip)], time, target);
    const float w = FadeWeight();
    if (fromClip < 0 || w >= 1.0f) return target;
    Pose from = RestPose(rig->skeleton);
    SampleClip(rig->clips[static_cast<size_t>(fromClip)], fromTime, from);
    return BlendPoses(from, target, w);
}

std::vector<glm::mat4> AnimPlayer::Palette() const {
    return SkinPalette(rig->skeleton, ModelSpace(rig->skeleton, CurrentPose()));
}

glm::vec3 AnimPlayer::BonePosition(std::string_view bone) const {
    const int index = rig->skeleton.FindBone(bone);
    if (index < 0) throw std::invalid_argument("no bone named " + std::string(bone));
    // The fourth column of a bone's matrix is its translation.
    return glm::vec3(ModelSpace(rig->skeleton, CurrentPose())[static_cast<size_t>(index)][3]);
}

} // namespace moorwake::engine::anim
