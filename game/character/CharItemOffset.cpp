// Following the slot on every copy: the owner's copy changes it, the others learn it by its call.
#include "game/character/CharItemOffset.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/character/CameraRig.h"
#include "game/character/CharHandler.h"
#include "game/match/ObjectPooler.h"

namespace moorwake::game {

void CharItemOffset::Awake() {
    handler = gameObject().GetComponent<CharHandler>();
}

void CharItemOffset::SetItem(ItemType item) {
    ObjectPooler* pooler = ObjectPooler::GetInstance(world());
    if (PooledObject* shown = model.Get(); shown != nullptr && pooler != nullptr)
        pooler->RemoveItemObjTr(*shown);
    model.Reset();
    nowItemType = item;
    if (item == ItemType::None || pooler == nullptr) return;
    if (PooledObject* m = pooler->GetItemObjTr(item)) {
        model = m->SelfRef<PooledObject>();
        Place();
    }
}

void CharItemOffset::Place() {
    // Moved along rather than parented, so a character leaving the scene never takes the pool's model.
    PooledObject* m = model.Get();
    if (m == nullptr) return;
    m->transform().SetPosition(transform().TransformPoint(localPosition));
    m->transform().SetRotation(transform().Rotation() * RotationOf(MODEL_PITCH, 0.0f));
}

void CharItemOffset::LateUpdate() {
    // Only a human shows what it holds; the T-Rex's slot is its roar.
    const ItemType held = handler != nullptr && handler->IsHuman() ? handler->SkillType() : ItemType::None;
    if (held != nowItemType) SetItem(held);
    Place();
}

void CharItemOffset::OnDestroy() {
    SetItem(ItemType::None);
}

} // namespace moorwake::game
