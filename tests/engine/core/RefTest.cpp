// Refs read as empty once their target is destroyed.
#include "engine/core/World.h"

#include <gtest/gtest.h>

using namespace moorwake::engine;

namespace {
struct Marker : Component {};
} // namespace

TEST(Ref, EmptyAfterDeferredDestructionOfObjectAndComponent) {
    World world;
    GameObject& obj = world.CreateObject("thing");
    Marker& marker = obj.AddComponent<Marker>();
    Ref<GameObject> objRef = obj.SelfRef();
    Ref<Marker> markerRef = marker.SelfRef<Marker>();
    Ref<Component> baseRef = markerRef;
    ASSERT_TRUE(objRef);
    ASSERT_EQ(baseRef.Get(), &marker);

    world.Destroy(obj); // outside a frame: at once
    EXPECT_FALSE(objRef);
    EXPECT_FALSE(markerRef);
    EXPECT_FALSE(baseRef);
    EXPECT_EQ(world.Find("thing"), nullptr);
}
