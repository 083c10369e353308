// Collecting draw items from a World: world matrices through parents, layers, inactive objects, palettes.
#include "engine/render/MeshRenderer.h"

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

#include <glm/gtc/constants.hpp>
#include <gtest/gtest.h>

using namespace moorwake::engine;
using namespace moorwake::engine::render;

namespace {
// The options own the clock through a unique_ptr, so they are moved into the World rather than
// copied.
std::unique_ptr<World> MakeWorld() {
    WorldOptions options;
    options.name = "mesh-renderer-test";
    options.clock = std::make_unique<ManualClock>();
    return std::make_unique<World>(std::move(options));
}

// The single bone has no parent (-1), so a palette made from this rig holds one matrix. The test
// counts on that for its paletteCount of 1.
std::shared_ptr<anim::Rig> OneBoneRig() {
    auto rig = std::make_shared<anim::Rig>();
    anim::Bone bone{"root", -1, {}, glm::mat4(1.0f)};
    bone.rest.translation = glm::vec3(0, 1, 0);
    rig->skeleton = anim::Skeleton({bone});
    rig->clips = {anim::AnimClip{"idle", 1.0f, true, {}}};
    return rig;
}
} // namespace

TEST(MeshRendererTest, ActiveRenderersBecomeItemsWithWorldMatricesLayersAndPalettes) {
    auto world = MakeWorld();
    GameObject& parent = world->CreateObject("rig");
    parent.transform().localPosition = Vec3(10, 0, 0);
    parent.transform().localRotation = glm::angleAxis(glm::half_pi<float>(), Vec3(0, 1, 0));
    GameObject& child = world->CreateObject("body");
    child.transform().SetParent(&parent.transform(), false);
    child.transform().localPosition = Vec3(0, 0, 2); // two ahead of the rig, which faces +x
    child.layer = LayerIndex("Ghost");
    auto& body = child.AddComponent<MeshRenderer>();
    body.mesh = 7;
    body.tint = glm::vec4(1, 1, 1, 0.5f);
    body.animator = std::make_shared<anim::CharacterAnimator>(OneBoneRig());

    // Three renderers that must give no item, each for its own reason: an inactive object, a
    // disabled component, and a mesh that was never set. One of them slipping through breaks the
    // size check of 1.
    GameObject& hidden = world->CreateObject("hidden");
    hidden.AddComponent<MeshRenderer>().mesh = 8;
    hidden.SetActive(false);
    GameObject& disabled = world->CreateObject("disabled");
    auto& off = disabled.AddComponent<MeshRenderer>();
    off.mesh = 9;
    off.SetEnabled(false);
    world->CreateObject("empty").AddComponent<MeshRenderer>(); // no mesh yet

    DrawList list;
    list.palettes.resize(3); // items already in the frame keep their palettes
    CollectDrawItems(*world, list);
    ASSERT_EQ(list.items.size(), 1U);
    const DrawItem& item = list.items.front();
    EXPECT_EQ(item.mesh, 7U);
    EXPECT_EQ(item.layer, LayerIndex("Ghost"));
    EXPECT_EQ(item.tint.a, 0.5f);
    // Column 3 of the matrix is the world position. The quarter turn about y takes the child's (0,
    // 0, 2) to (2, 0, 0) and the parent adds 10, so x is 12 and z is 0.
    const glm::vec3 at(item.model[3]);
    EXPECT_NEAR(at.x, 12.0f, 1e-4f);
    EXPECT_NEAR(at.z, 0.0f, 1e-4f);
    // The offset is the palette count before collecting, 3, and the one new matrix brings the
    // total to 4.
    EXPECT_EQ(item.paletteOffset, 3U);
    EXPECT_EQ(item.paletteCount, 1U);
    ASSERT_EQ(list.palettes.size(), 4U);
}
