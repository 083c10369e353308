// A character's set-up, calls, vitals, death and ghost.
#include "game/character/CharHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/character/CameraObstacles.h"
#include "game/character/CharAttackArea.h"
#include "game/character/CharCalls.h"
#include "game/character/CharCombat.h"
#include "game/character/CharCombatWiring.h"
#include "game/character/CharCommandSource.h"
#include "game/character/CharGhost.h"
#include "game/character/CharMeal.h"
#include "game/character/CharMovement.h"
#include "game/character/CombatCalls.h"
#include "game/match/GameHandler.h"
#include "game/net/NetworkIdentity.h"
#include "game/net/NetworkService.h"
#include "game/ui/text/DataText.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace moorwake::game {

NetworkIdentity& CharHandler::Identity() const {
    return *gameObject().GetComponent<NetworkIdentity>();
}

engine::Vec3 CharHandler::Position() const {
    return transform().Position();
}

void CharHandler::Awake() {
    charType = charData.charType;
    hp = charData.maxHp;
    speed = charData.speed;
    auto& id = Identity();
    ownerActor = id.ownerActor;
    if (!isFiller) seatId = ownerActor;
    isMine = id.IsMine();
    if (!IsHuman()) nowSkillType = ItemType::TrexSkill; // on every copy: its bite is its skill
    movement = gameObject().GetComponent<CharMovement>();
    combat = gameObject().GetComponent<CharCombat>();
    if (isRestored && restoredHp > 0.0f) hp = std::min(restoredHp, charData.maxHp);
    if (combat != nullptr) combat->state.hp = hp;
    preset = CameraPresetFor(charType);
    const engine::Vec3 facing = transform().Forward();
    // The pinch kept from earlier characters (a filler's camera is nobody's).
    const float wide = isMine && !isFiller ? Services(world()).Statics().WideOffset() : 0.0f;
    rig = RigFor(preset, transform().Position(), glm::degrees(std::atan2(facing.x, facing.z)),
                 std::clamp(wide, -PINCH_RANGE, PINCH_RANGE));
    // The first frame already sees from a clear place (a caged T-Rex from inside its bars).
    if (isMine) rig.camera = PlaceCamera(rig, preset, CameraLookHeight(charType), CameraObstacles(world()));
    rig.cullingMask =
        IsHuman() ? culling::MaskOf(culling::GAME_START_HUMAN) : culling::MaskOf(culling::GAME_START_DINO);
    rig.minimapCullingMask =
        IsHuman() ? culling::MaskOf(culling::MINIMAP_HUMAN) : culling::MaskOf(culling::MINIMAP_DINO);
    RegisterCalls();
    if (combat != nullptr) handlerSubs = WireCombat(*this);
    GameHandler* gh = GameHandler::GetInstance(world());
    if (gh == nullptr) return;
    gh->RegisterCharacter(*this);
    handlerSubs.push_back(gh->OnDisableJail.Subscribe([this] {
        // The T-Rex looks for targets once it is out of its cage.
        if (auto* area = gameObject().GetComponent<CharAttackArea>()) area->SetEnabled(true);
        if (isDeath) return;
        StartHpProcess();
        if (isMine) StartStaminaProcess();
    }));
    handlerSubs.push_back(OnDeathPlayer.Subscribe([gh](CharHandler& c, DeathType t) { gh->OnDeath(c, t); }));
    // The match is over: late joiners of the next match must not learn this character's calls.
    handlerSubs.push_back(gh->OnGameEnd.Subscribe([this] {
        if (!isMine) return;
        Identity().RemoveBufferedCalls();
        // Everyone sees everyone at the end, ghosts included, from behind their own character.
        rig.cullingMask = culling::MaskOf(culling::GAME_END);
        rig.mode = CameraMode::ThirdPerson;
        // The pinch of this match outlives the run.
        if (!isFiller) Services(world()).Statics().SaveOptionInfoData();
    }));
    // A filler's kills and skin are nobody's: only a person's own character reports them.
    if (isMine && !isFiller) {
        handlerSubs.push_back(
            OnKillPlayer.Subscribe([gh](CharHandler& c, DeathType t) { gh->OnKill(c, t); }));
    }
    if (isMine) {
        handlerSubs.push_back(gh->OnTimeEvent_60.Subscribe([this, gh] {
            gh->ShowAliasNotice("TOP_NOTICE_TXT_FEVER", 8.0f);
            // The fever of the last minute: the T-Rex no longer tires.
            if (!IsHuman() && !isDeath) SetInfinityStamina();
        }));
        if (IsHuman() && !isFiller) {
            handlerSubs.push_back(gh->OnSetDinoComplete.Subscribe([this](bool) {
                const int32_t skin = Services(world()).Statics().SkinIdx();
                if (skin != sendSkinidx) Identity().Send(SetSkinCall{skin});
            }));
        }
    }
}

void CharHandler::Start() {
    if (const netsvc::Player* owner = Identity().Service().Client().FindPlayer(ownerActor);
        owner != nullptr && !isFiller)
        nickname = owner->nickname;
    if (isRestored) {
        // Taken over mid-match: once the cage is open, its jaws, hunger and stamina run from here on.
        const GameHandler* gh = GameHandler::GetInstance(world());
        if (gh != nullptr && !gh->State().isJailActive && !isDeath) {
            if (auto* area = gameObject().GetComponent<CharAttackArea>()) area->SetEnabled(true);
            StartHpProcess();
            if (isMine) StartStaminaProcess();
        }
    }
    if (!isMine) return;
    if (!isFiller) OnMine.Invoke();
    if (isRestored) return;
    if (IsHuman()) {
        Identity().Send(CharSettingCall{isFiller ? 0 : Services(world()).Statics().SkinIdx()});
    } else {
        Identity().Send(ActiveJailCall{});
    }
}

void CharHandler::OnDestroy() {
    handlerSubs.clear();
    if (GameHandler* gh = GameHandler::GetInstance(world())) gh->UnregisterCharacter(*this);
}

void CharHandler::RegisterCalls() {
    auto& id = Identity();
    id.On<DeathCall>([this](const DeathCall& c, const CallContext& ctx) {
        // A death is decided by the character's owner (starving) or by the T-Rex's owner (a bite).
        GameHandler* rules = GameHandler::GetInstance(world());
        CharHandler* dino = rules != nullptr ? rules->DinoChar() : nullptr;
        if (ctx.senderActor != ownerActor && (dino == nullptr || ctx.senderActor != dino->ownerActor)) return;
        ApplyDeath(static_cast<DeathType>(c.deathType));
    });
    id.On<KillActCall>([this](const KillActCall& c, const CallContext&) {
        if (IsHuman()) return;
        SetHp(hp + MEAL_HP);
        // Counted on every copy, so whichever peer pays the T-Rex's corn sees the same number.
        ++killCnt;
        if (auto* meal = gameObject().GetComponent<CharMeal>()) meal->Begin(c.victimSkin);
    });
    id.On<ActiveJailCall>([this](const ActiveJailCall&, const CallContext&) {
        if (IsHuman()) return;
        if (GameHandler* gh = GameHandler::GetInstance(world())) gh->WhenAppearDino();
    });
    id.On<CharSettingCall>([this](const CharSettingCall& c, const CallContext&) { TakeSkin(c.skin); });
    id.On<SetSkinCall>([this](const SetSkinCall& c, const CallContext&) { TakeSkin(c.skin); });
    id.On<ChangeSkillCall>([this](const ChangeSkillCall& c, const CallContext&) {
        if (!isMine) nowSkillType = static_cast<ItemType>(c.itemType);
    });
    id.On<RemoveItemByDicCall>([this](const RemoveItemByDicCall& c, const CallContext&) {
        if (GameHandler* gh = GameHandler::GetInstance(world()))
            gh->RemoveItem(c.key, static_cast<ItemGroup>(c.itemGroup));
    });
    id.On<RemoveItemBySpawnCall>([this](const RemoveItemBySpawnCall& c, const CallContext&) {
        if (GameHandler* gh = GameHandler::GetInstance(world()))
            gh->RemoveItemByZone(c.zone, static_cast<ItemGroup>(c.itemGroup));
    });
}

void CharHandler::TakeSkin(int32_t skin) {
    if (!IsHuman()) return;
    sendSkinidx = skin;
    OnChangeSkin.Invoke(sendSkinidx);
}

void CharHandler::SetHp(float value) {
    hp = std::min(value, charData.maxHp);
    if (combat != nullptr) combat->state.hp = hp;
    OnChangeHp.Invoke(charType, hp);
}

void CharHandler::SetStamina(float value) {
    stamina = value;
    OnChangeStamina.Invoke(stamina);
}

void CharHandler::StartHpProcess() {
    hungerRunning = true;
}

void CharHandler::FixedUpdate() {
    // Vitals and timers advance by the fixed step's length, so a match ends alike at any frame rate.
    const float dt = world().GetTime().fixedDeltaTime;
    if (isMine && movement != nullptr) Drive();
    if (hungerRunning) StepHunger(dt);
    if (staminaStarted) StepStamina(dt);
    StepTimer(slowTime, slowValue, dt);
    StepTimer(improveSpeedTime, improveSpeedValue, dt);
}

void CharHandler::StepHunger(float dt) {
    if (hp <= 0.0f || isDeath) {
        hungerRunning = false;
        if (isMine && !isDeath) Death(DeathType::Starve);
        return;
    }
    SetHp(hp - (100.0f / charData.decHpSec) * dt);
}

void CharHandler::StartStaminaProcess() {
    if (staminaStarted || infinityStamina) return;
    staminaStarted = true;
}

void CharHandler::StepStamina(float dt) {
    if (movement != nullptr) {
        isRun = movement->State().isRun;
        isMove = movement->State().isMove;
    }
    if (isDeath) {
        SetStamina(100.0f);
        staminaStarted = false;
        return;
    }
    if (isRun && stamina > 0.0f) {
        SetStamina(stamina - (100.0f / charData.decStaminaSec) * dt);
    } else if (stamina > 30.0f) {
        isDrained = false;
    } else if (stamina <= 0.0f) {
        isDrained = true;
    }
    if (!isRun && stamina < maxStamina) {
        const float recover = 100.0f / charData.recovStaminaSec;
        SetStamina(std::min(stamina + recover * (isMove ? 0.3f : 1.0f) * dt, maxStamina));
    }
    if (movement != nullptr) movement->SetDrained(isDrained);
}

void CharHandler::SetInfinityStamina() {
    infinityStamina = true;
    staminaStarted = false;
    SetStamina(maxStamina);
}

void CharHandler::StepTimer(float& timeLeft, float& value, float dt) {
    if (timeLeft <= 0.0f) return;
    timeLeft -= dt;
    if (timeLeft > 0.0f) return;
    timeLeft = 0.0f;
    value = 1.0f;
}

void CharHandler::SetSlow(int32_t percentage, float time) {
    if (slowTime == 0.0f) slowValue -= static_cast<float>(percentage) / 100.0f;
    slowTime = time;
}

void CharHandler::ImproveSpeed(int32_t percentage, float time) {
    if (improveSpeedTime == 0.0f) improveSpeedValue += static_cast<float>(percentage) / 100.0f;
    improveSpeedTime = time;
}

void CharHandler::Death(DeathType deathType) {
    if (!isDeath) Identity().Send(DeathCall{static_cast<uint8_t>(deathType)});
    isDeath = true;
}

void CharHandler::ApplyDeath(DeathType deathType) {
    // Two peers may decide the same death at once (a bite and a starvation): the first call counts.
    if (deathApplied) return;
    deathApplied = true;
    isDeath = true;
    StopAllRoutines();
    hungerRunning = false;
    staminaStarted = false;
    nowSkillType = ItemType::None;
    OnChangeSkill.Invoke(ItemType::None, charType);
    if (combat != nullptr) combat->ApplyDeath();
    OnDeath.Invoke();
    OnDeathPlayer.Invoke(*this, deathType);
    const DeathSteps steps = DeathStepsFor(charType, deathType, isMine);
    if (steps.endsMatch) return;
    SetInfinityStamina();
    if (auto* ghost = gameObject().GetComponent<CharGhost>()) ghost->BeginDeath(steps);
    if (steps.ghostSpeed) speed = GHOST_SPEED;
}

void CharHandler::AddStatic(float time) {
    if (isStatic) return;
    isMove = false;
    isStatic = true;
    StartRoutine(StaticProcess(time));
}

engine::Routine CharHandler::StaticProcess(float time) {
    co_await engine::WaitRealSeconds(time);
    isStatic = false;
}

void CharHandler::KillAct(CharHandler& victim) {
    // The bite may already have started the victim's death on this peer; only an applied death is too late.
    if (!isMine || IsHuman() || isDeath || !victim.IsHuman() || victim.deathApplied) return;
    victim.Death(DeathType::Be_Hunted);
    // Runs here at once: the victim's death call can end the match on this peer before a relayed meal would
    // arrive, and the T-Rex's corn counts this bite.
    Identity().Send(KillActCall{victim.sendSkinidx});
    OnKillPlayer.Invoke(victim, DeathType::Be_Hunted);
}

void CharHandler::SetSkillType(ItemType type) {
    nowSkillType = type;
    if (combat != nullptr && combat->state.held != type) combat->SetSkillType(type);
    OnChangeSkill.Invoke(type, charType);
    if (isMine && IsHuman()) Identity().Send(ChangeSkillCall{static_cast<int32_t>(type)});
}

void CharHandler::EatFood(ItemType food, float value) {
    if (!isMine || !IsHuman()) return;
    const char* key = food == ItemType::Food_Apple  ? "ITEM_FOOD_APPLE"
                      : food == ItemType::Food_Meat ? "ITEM_FOOD_MEAT"
                      : food == ItemType::Food_Ham  ? "ITEM_FOOD_HAM"
                                                    : nullptr;
    DataPool& data = Services(world()).Data();
    const std::string name = key != nullptr ? data.GetClientAliasData(key) : "Item";
    if (key != nullptr) SetHp(hp + value);
    if (GameHandler* gh = GameHandler::GetInstance(world())) {
        gh->ShowMDNotice(DataText::GetTextValue(data, "MD_NOTICE_TXT_FOOD_EAT",
                                                {name, std::to_string(static_cast<int>(value))}));
    }
    if (hp > 100.0f) SetHp(100.0f);
}

void CharHandler::RemoveItemByDic(uint8_t key, ItemGroup group) {
    Identity().Send(RemoveItemByDicCall{key, static_cast<int32_t>(group)});
}

void CharHandler::RemoveItemBySpawn(uint8_t zone, ItemGroup group) {
    Identity().Send(RemoveItemBySpawnCall{zone, static_cast<int32_t>(group)});
}

} // namespace moorwake::game
