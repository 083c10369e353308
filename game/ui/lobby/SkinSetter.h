// Shows one skin of a character that carries all of them: the skin list's previews, lobby bots, the eaten
// human on the T-Rex.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <vector>

namespace moorwake::engine {
class GameObject;
} // namespace moorwake::engine

namespace moorwake::game {

// Skin k is the k-th child of geometryTr (a skinned mesh once the character is drawn in 3-D). A character
// without meshes (the flat preview card) keeps the skinLength its builder gave it: the number of skins the
// card can paint. Either way OnShowSkin tells the picture which skin to show.
class SkinSetter : public engine::Component {
  public:
    engine::Ref<engine::GameObject> geometryTr; // the object whose children are the meshes
    std::vector<engine::Ref<engine::GameObject>> skmrs;
    int32_t skinLength = 0;
    int32_t beforeSkinIdx = 0;
    bool isInit = false;

    // Raised with the skin shown after every SetSkin.
    engine::Event<int32_t> OnShowSkin;

    void Awake() override { Init(); }
    // Once only: collects the meshes, inactive ones included, in hierarchy order.
    void Init();
    // Wraps the index into the skins the character has (33 of 32 shows skin 1) and shows only that one.
    void SetSkin(int32_t skinIdx);

    // The floating-point repeat of the index into 0 .. length - 1.
    static int32_t WrapSkinIdx(int32_t skinIdx, int32_t length);
};

// A preview character of the skin list.
class SampleSkinChar : public SkinSetter {};

} // namespace moorwake::game
