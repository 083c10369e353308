// A pick-up's life: pick-up delay, expiry, and the touch by a character.
#include "game/match/Item.h"

#include "engine/core/World.h"
#include "game/character/CharHandler.h"
#include "game/match/GameHandler.h"
#include "game/match/ItemBody.h"
#include "game/match/ItemPush.h"
#include "game/match/ObjectPooler.h"

namespace moorwake::game {

void Item::Awake() {
    if (auto* gh = GameHandler::GetInstance(world())) {
        resetSub = gh->OnGameReset.Subscribe([this] {
            if (gameObject().ActiveInHierarchy()) RemoveItem();
        });
    }
}

void Item::OnEnable() {
    canGetItem = false;
    shrinking = false;
    transform().localScale = engine::Vec3(1.0f);
    StartRoutine(Expiry());
    StartRoutine(PickUpDelay());
}

void Item::OnDisable() {
    isZoneItem = false;
    canGetItem = false;
    shrinking = false;
    StopAllRoutines();
    transform().localScale = engine::Vec3(0.0f);
}

engine::Routine Item::PickUpDelay() {
    co_await engine::WaitRealSeconds(itemData.getItemDelay);
    canGetItem = true;
}

engine::Routine Item::Expiry() {
    co_await engine::WaitRealSeconds(itemData.autoDestroyTime - 3.0f);
    shrinking = true;
    co_await engine::WaitRealSeconds(3.0);
    if (isZoneItem) {
        // Gone from sight, but the zone is the master's to free: its expiry call returns the item to the
        // pool.
        canGetItem = false;
        transform().localScale = engine::Vec3(0.0f);
        co_return;
    }
    RemoveItem();
}

void Item::RemoveItem() {
    GameHandler* gh = GameHandler::GetInstance(world());
    if (gh != nullptr && !isZoneItem) gh->RemoveItem(spawnZoneIdx, GetItemGroup());
    // Back to the pool in every case; a food dropped outside a zone has no registry entry.
    if (gameObject().ActiveSelf()) {
        if (auto* pooler = ObjectPooler::GetInstance(world())) pooler->RemoveItem(*this);
    }
}

void Item::RandBound(engine::Vec3 attackerPos) {
    if (isZoneItem) return;
    if (auto* body = gameObject().GetComponent<ItemBody>()) body->Push(DropPush(attackerPos));
}

bool Item::OnCharacterContact(CharHandler& character) {
    if (!canGetItem || !gameObject().ActiveInHierarchy()) return false;
    if (character.IsHuman()) {
        if (!character.isMine) return false; // its owner's peer handles the pick-up
        if (character.IsDeath()) return false;
        if (GetItemGroup() == ItemGroup::Food) {
            character.EatFood(GetItemType(), FoodValue());
        } else {
            character.SetSkillType(GetItemType());
        }
    }
    // The T-Rex takes nothing: it destroys what it touches, on every peer that sees the touch.
    if (isZoneItem) {
        character.RemoveItemBySpawn(spawnZoneIdx, GetItemGroup());
    } else {
        character.RemoveItemByDic(spawnZoneIdx, GetItemGroup());
    }
    RemoveItem();
    return true;
}

} // namespace moorwake::game
