// The skill adapter: the rules say what a use does, this component does it to the character and its peers'
// copies, shows the user's notices and runs the locator's timed view.
#include "game/character/CharSkill.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/WorldPhysics.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameServices.h"
#include "game/character/CharArrow.h"
#include "game/character/CharHandler.h"
#include "game/match/GameHandler.h"
#include "game/services/SoundMgr.h"

#include <string>
#include <vector>

namespace moorwake::game {

void CharSkill::Awake() {
    handler = gameObject().GetComponent<CharHandler>();
    arrow = gameObject().GetComponent<CharArrow>();
    if (handler == nullptr) return;
    charType = handler->charData.charType;
    activeSub = handler->OnActiveSkill.Subscribe([this](ItemType type, CharType) { ActiveSkill(type); });
    changeSub = handler->OnChangeSkill.Subscribe([this](ItemType type, CharType) { SetSkillType(type); });
    deathSub = handler->OnDeath.Subscribe([this] {
        // A death ends the locator at once: no arrow, the minimap as before.
        if (arrow != nullptr) arrow->Disable();
        for (ItemType t : StepTimed(timed, 0.0f, true))
            EndTimed(t);
    });
}

ItemType CharSkill::GetSkillType() const {
    return handler != nullptr ? handler->SkillType() : ItemType::None;
}

bool CharSkill::CanUse(ItemType held) const {
    if (held == ItemType::None) return false;
    return charType != CharType::T_Rex || RoarReady(sinceRoar);
}

void CharSkill::SetSkillType(ItemType type) {
    if (type == ItemType::None || handler == nullptr || !handler->isMine) return;
    if (SoundMgr* sound = SoundMgr::GetInstance(world())) sound->PlaySFX(SFXType::getItem);
}

void CharSkill::ActiveSkill(ItemType type) {
    if (handler == nullptr || handler->IsDeath()) return;
    if (charType == CharType::T_Rex && !RoarAccepted(sinceRoar)) return;
    const GameHandler* gh = handler->Rules();
    CharHandler* dino = gh != nullptr ? gh->DinoChar() : nullptr;
    const SkillUse use = UseOf(type, charType, handler->isMine, dino != nullptr);
    if (use.roar) Roar();
    if (use.rootSelf) handler->AddStatic(ROAR_STATIC_TIME);
    if (use.speedUp) handler->ImproveSpeed(STEAMPACK_SPEED_PERCENT, STEAMPACK_SPEED_TIME);
    if (use.cancelTimed) CancelTimed(timed, type);
    if (use.playUsedPotion) {
        if (SoundMgr* sound = SoundMgr::GetInstance(world())) sound->PlaySFX(SFXType::usedPotion);
    }
    if (!use.notice.empty()) Notice(use.notice);
    if (use.fillStamina) handler->SetStamina(100.0f);
    if (use.hpCost != 0.0f) handler->SetHp(handler->Hp() - use.hpCost);
    if (use.locator) {
        if (arrow != nullptr) arrow->ShowArrow(dino->gameObject(), GPS_TIME);
        dinoOnMinimap = true;
        StartTimed(timed, ItemType::Active_GPS, GPS_TIME);
    }
}

void CharSkill::Roar() {
    ++roarCount;
    sinceRoar = 0.0f;
    // Every copy finds the humans near its own copy of the T-Rex, within the T-Rex's sight.
    std::vector<engine::OverlapHit> hits;
    engine::Physics(world()).OverlapSphere(transform().Position(), handler->charData.sight,
                                           engine::LayerBit(engine::layers::HUMAN_CHAR), hits);
    std::vector<RoarReach> reached;
    std::vector<CharHandler*> characters;
    for (const auto& h : hits) {
        engine::GameObject* o = h.owner.Get();
        CharHandler* c = o != nullptr ? o->GetComponentInParent<CharHandler>() : nullptr;
        reached.push_back(
            {c, c != nullptr ? c->charData.charType : CharType::None, c != nullptr && c->IsDeath()});
        characters.push_back(c);
    }
    for (size_t i : RoarVictims(reached)) {
        CharHandler& human = *characters[i];
        human.SetSlow(ROAR_SLOW_PERCENT, ROAR_SLOW_TIME);
        if (human.isMine) {
            if (auto* skill = human.gameObject().GetComponent<CharSkill>()) skill->Notice(NOTICE_ROAR_HUMAN);
        }
    }
}

void CharSkill::Notice(std::string_view key) const {
    // Only the person at this screen is told: fillers the master drives are its own too.
    if (handler == nullptr || !handler->isMine || handler->isFiller) return;
    GameHandler* gh = handler->Rules();
    if (gh == nullptr) return;
    gh->ShowMDNotice(Services(world()).Data().GetClientAliasData(key));
}

void CharSkill::EndTimed(ItemType type) {
    // Only the locator has a timed end: the minimap hides the T-Rex again.
    if (type == ItemType::Active_GPS) dinoOnMinimap = false;
}

void CharSkill::FixedUpdate() {
    const float dt = world().GetTime().fixedDeltaTime;
    if (sinceRoar) *sinceRoar += dt;
    for (ItemType t : StepTimed(timed, dt, handler != nullptr && handler->IsDeath()))
        EndTimed(t);
}

} // namespace moorwake::game
