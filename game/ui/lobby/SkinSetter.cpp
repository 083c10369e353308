// Switching a character's skin mesh.
#include "game/ui/lobby/SkinSetter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <cmath>

namespace moorwake::game {

// Flooring, unlike the % operator, also brings negative indices into range: -1 of 32 gives -1 + 32
// = 31. A length of zero or less yields 0.
int32_t SkinSetter::WrapSkinIdx(int32_t skinIdx, int32_t length) {
    if (length <= 0) return 0;
    const double l = static_cast<double>(length);
    const double r = static_cast<double>(skinIdx) - std::floor(static_cast<double>(skinIdx) / l) * l;
    return static_cast<int32_t>(r);
}

void SkinSetter::Init() {
    if (isInit) return;
    // Set even when there is no geometry root, so skinLength then stays as the builder gave it.
    isInit = true;
    engine::GameObject* root = geometryTr.Get();
    if (root == nullptr) return;
    skmrs.clear();
    for (engine::Transform* child : root->transform().Children())
        skmrs.push_back(child->gameObject().SelfRef());
    skinLength = static_cast<int32_t>(skmrs.size());
}

void SkinSetter::SetSkin(int32_t skinIdx) {
    Init();
    const int32_t r = WrapSkinIdx(skinIdx, skinLength);
    auto show = [this](int32_t k, bool on) {
        if (k < 0 || static_cast<size_t>(k) >= skmrs.size()) return;
        if (engine::GameObject* mesh = skmrs[static_cast<size_t>(k)].Get()) mesh->SetActive(on);
    };
    // Hiding comes before showing, so choosing the same skin again leaves its mesh visible.
    show(beforeSkinIdx, false);
    show(r, true);
    beforeSkinIdx = r;
    OnShowSkin.Invoke(r);
}

} // namespace moorwake::game
