// The models the game draws: each function fills the content of one .glb.
#pragma once

#include "GlbWriter.h"

namespace moorwake::tools {

// One skeleton, the human clips, and 32 skins named skin_00 … skin_31 in the order of the skin table.
GlbContent HumanModel();
GlbContent TrexModel();
// Rigid props: trees, rocks, the cage, items, spear, grenade, minimap icons.
GlbContent PropModels();

// Quaternions from degrees about one axis, for writing clips by hand.
glm::quat Rx(float degrees);
glm::quat Ry(float degrees);
glm::quat Rz(float degrees);

// Samples `pose(t, rotations, hipsOffset)` at 15 frames a second into one clip with keys for every bone;
// `rootBone` gets translation keys from the offset added to its rest offset.
template <typename Fn>
ClipSpec SampleClip(const std::string& name, bool loop, float duration, const std::vector<RigBone>& bones,
                    int rootBone, Fn pose) {
    ClipSpec clip;
    clip.name = name;
    clip.loop = loop;
    const int frames = std::max(2, static_cast<int>(duration * 15.0f) + 1);
    clip.keys.resize(bones.size());
    for (size_t b = 0; b < bones.size(); ++b)
        clip.keys[b].bone = static_cast<int>(b);
    for (int f = 0; f < frames; ++f) {
        const float t = duration * static_cast<float>(f) / static_cast<float>(frames - 1);
        std::vector<glm::quat> rotations(bones.size(), glm::quat(1, 0, 0, 0));
        glm::vec3 offset(0.0f);
        pose(t, rotations, offset);
        for (size_t b = 0; b < bones.size(); ++b) {
            clip.keys[b].times.push_back(t);
            clip.keys[b].rotations.push_back(rotations[b]);
            if (static_cast<int>(b) == rootBone)
                clip.keys[b].translations.push_back(bones[b].offset + offset);
        }
    }
    return clip;
}

} // namespace moorwake::tools
