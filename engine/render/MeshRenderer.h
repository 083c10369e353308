// The component that puts an object's mesh in the frame, and the walk that turns a World into draw items.
#pragma once

#include "engine/anim/CharacterAnimator.h"
#include "engine/core/Component.h"
#include "engine/render/DrawList.h"

#include <memory>

namespace moorwake::engine {
class World;
}

namespace moorwake::engine::render {

// Which mesh an object shows and how; the object's layer and world transform come from its GameObject. Plain
// data, so objects exist and are collected without a GL context (headless runs never draw them).
class MeshRenderer : public Component {
  public:
    MeshHandle mesh = 0;
    glm::vec4 tint{1.0f};
    bool castsShadow = true;
    bool unlit = false;
    // Poses a skinned mesh; none draws the mesh in its bind pose.
    std::shared_ptr<anim::CharacterAnimator> animator;
};

// The world matrix of a transform: its parents' placements, then its own position, rotation and scale.
glm::mat4 WorldMatrix(const Transform& transform);
// Appends a draw item for every enabled MeshRenderer on an object active in the hierarchy, with its bone
// palette appended to `out.palettes`.
void CollectDrawItems(const World& world, DrawList& out);

} // namespace moorwake::engine::render
