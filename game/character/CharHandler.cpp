// A character's set-up, calls, vitals, death and ghost.
#include "game/character/CharHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/match/GameHandler.h"
#include "game/net/NetArgs.h"
#include "game/net/NetworkIdentity.h"
#include "game/net/NetworkService.h"
#include "game/ui/text/DataText.h"

#include <algorithm>

namespace moorwake::game {

using netsvc::RpcCall;
using netsvc::RpcTarget;

NetworkIdentity& CharHandler::Identity() const {
    return *gameObject().GetComponent<NetworkIdentity>();
}

void CharHandler::Awake() {
    charType = charData.charType;
    hp = charData.maxHp;
    speed = charData.speed;
    auto& id = Identity();
    ownerActor = id.ownerActor;
    isMine = id.IsMine();
    if (!IsHuman()) nowSkillType = ItemType::TrexSkill; // on every copy: its bite is its skill
    RegisterCalls();
    GameHandler* gh = GameHandler::GetInstance(world());
    if (gh == nullptr) return;
    gh->CharCtrlDic[ownerActor] = SelfRef<CharHandler>();
    if (!IsHuman()) gh->dinoChar = SelfRef<CharHandler>();
    handlerSubs.push_back(gh->OnDisableJail.Subscribe([this] {
        if (isDeath) return;
        StartHpProcess();
        if (isMine) StartStaminaProcess();
    }));
    handlerSubs.push_back(OnDeathPlayer.Subscribe([gh](CharHandler& c, DeathType t) { gh->OnDeath(c, t); }));
    // The match is over: late joiners of the next match must not learn this character's calls.
    handlerSubs.push_back(gh->OnGameEnd.Subscribe([this] {
        if (isMine) Identity().RemoveBufferedCalls();
    }));
    if (isMine) {
        handlerSubs.push_back(
            OnKillPlayer.Subscribe([gh](CharHandler& c, DeathType t) { gh->OnKill(c, t); }));
        handlerSubs.push_back(gh->OnTimeEvent_60.Subscribe([this, gh] {
            gh->ShowAliasNotice("TOP_NOTICE_TXT_FEVER", 8.0f);
            // The fever of the last minute: the T-Rex no longer tires.
            if (!IsHuman() && !isDeath) SetInfinityStamina();
        }));
        if (IsHuman()) {
            handlerSubs.push_back(gh->OnSetDinoComplete.Subscribe([this](bool) {
                const int32_t skin = Services(world()).Statics().SkinIdx();
                if (skin != sendSkinidx)
                    Identity().Rpc("RPCSetSkin", RpcTarget::AllBufferedViaServer, {skin});
            }));
        }
    }
}

void CharHandler::Start() {
    if (const netsvc::Player* owner = Net(world()).Client().FindPlayer(ownerActor))
        nickname = owner->nickname;
    if (!isMine) return;
    OnMine.Invoke();
    if (IsHuman()) {
        Identity().Rpc("RPCCharSetting", RpcTarget::AllBufferedViaServer,
                       {Services(world()).Statics().SkinIdx()});
    } else {
        Identity().Rpc("RPCActiveJail", RpcTarget::AllViaServer);
    }
}

void CharHandler::OnDestroy() {
    handlerSubs.clear();
    if (GameHandler* gh = GameHandler::GetInstance(world())) {
        auto it = gh->CharCtrlDic.find(ownerActor);
        if (it != gh->CharCtrlDic.end() && (it->second.Get() == this || !it->second))
            gh->CharCtrlDic.erase(it);
    }
}

void CharHandler::RegisterCalls() {
    auto& id = Identity();
    id.On("RPCDeath", [this](const RpcCall& c) {
        auto idx = NetArg<uint8_t>(c.args, 0);
        if (!idx || *idx > static_cast<uint8_t>(DeathType::Be_Hunted)) return;
        // A death is decided by the character's owner (starving) or by the T-Rex's owner (a bite).
        GameHandler* rules = GameHandler::GetInstance(world());
        CharHandler* dino = rules != nullptr ? rules->DinoChar() : nullptr;
        if (c.senderActor != ownerActor && (dino == nullptr || c.senderActor != dino->ownerActor)) return;
        ApplyDeath(static_cast<DeathType>(*idx));
    });
    id.On("RPCKillAct", [this](const RpcCall& c) {
        auto skin = NetArg<int32_t>(c.args, 0);
        if (!skin || IsHuman() || c.senderActor != ownerActor) return;
        SetHp(hp + 40.0f);
        // Counted on every copy, so whichever peer pays the T-Rex's corn sees the same number.
        ++killCnt;
    });
    id.On("RPCActiveJail", [this](const RpcCall& c) {
        if (IsHuman() || c.senderActor != ownerActor) return;
        if (GameHandler* gh = GameHandler::GetInstance(world())) gh->WhenAppearDino();
    });
    // Both carry the owner's skin; only the sender's own character takes it.
    auto setSkin = [this](const RpcCall& c) {
        auto skin = NetArg<int32_t>(c.args, 0);
        if (!skin || *skin < 0 || *skin >= SKIN_COUNT || !IsHuman() || c.senderActor != ownerActor) return;
        sendSkinidx = *skin;
        OnChangeSkin.Invoke(sendSkinidx);
    };
    id.On("RPCCharSetting", setSkin);
    id.On("RPCSetSkin", setSkin);
    id.On("RPCOnChangeSkill", [this](const RpcCall& c) {
        auto type = NetArg<int32_t>(c.args, 0);
        if (!type || *type < 0 || *type > static_cast<int32_t>(ItemType::Bullet_Spear)) return;
        if (!isMine) nowSkillType = static_cast<ItemType>(*type);
    });
    auto removal = [this](const RpcCall& c, bool byZone) {
        auto key = NetArg<uint8_t>(c.args, 0);
        auto group = NetArg<int32_t>(c.args, 1);
        if (!key || !group || (*group != 0 && *group != 1)) return;
        GameHandler* gh = GameHandler::GetInstance(world());
        if (gh == nullptr) return;
        if (byZone) {
            gh->RemoveItemByZone(*key, static_cast<ItemGroup>(*group));
        } else {
            gh->RemoveItem(*key, static_cast<ItemGroup>(*group));
        }
    };
    id.On("RPCRemoveItemByDic", [removal](const RpcCall& c) { removal(c, false); });
    id.On("RPCRemoveItemBySpawn", [removal](const RpcCall& c) { removal(c, true); });
}

void CharHandler::SetHp(float value) {
    hp = std::min(value, charData.maxHp);
    OnChangeHp.Invoke(charType, hp);
}

void CharHandler::SetStamina(float value) {
    stamina = value;
    OnChangeStamina.Invoke(stamina);
}

void CharHandler::StartHpProcess() {
    StartRoutine(HpProcess());
}

engine::Routine CharHandler::HpProcess() {
    while (true) {
        if (hp <= 0.0f || isDeath) {
            if (isMine && !isDeath) Death(DeathType::Starve);
            co_return;
        }
        SetHp(hp - (100.0f / charData.decHpSec) * 0.2f);
        co_await engine::WaitRealSeconds(0.2);
        OnChangeHp.Invoke(charType, hp);
    }
}

void CharHandler::StartStaminaProcess() {
    if (staminaStarted || infinityStamina) return;
    staminaStarted = true;
    staminaCrt = StartRoutine(StaminaProcess());
}

engine::Routine CharHandler::StaminaProcess() {
    const float recover = 100.0f / charData.recovStaminaSec;
    const float drain = 100.0f / charData.decStaminaSec;
    while (true) {
        if (isDeath) {
            SetStamina(100.0f);
            staminaStarted = false;
            co_return;
        }
        if (isRun && stamina > 0.0f) {
            SetStamina(stamina - drain * 0.1f);
        } else if (stamina > 30.0f) {
            isDrained = false;
        } else if (stamina <= 0.0f) {
            isDrained = true;
        }
        if (!isRun && stamina < maxStamina) {
            SetStamina(std::min(stamina + recover * (isMove ? 0.3f : 1.0f) * 0.1f, maxStamina));
        }
        co_await engine::WaitRealSeconds(0.1);
    }
}

void CharHandler::SetInfinityStamina() {
    infinityStamina = true;
    if (staminaCrt != 0) StopRoutine(staminaCrt);
    staminaCrt = 0;
    SetStamina(maxStamina);
}

void CharHandler::SetSlow(int32_t percentage, float time) {
    if (slowTime == 0.0f) {
        slowTime = time;
        StartRoutine(SlowProcess(percentage));
    } else {
        slowTime = time;
    }
}

engine::Routine CharHandler::SlowProcess(int32_t percentage) {
    slowValue -= static_cast<float>(percentage) / 100.0f;
    while (slowTime > 0.0f) {
        co_await engine::WaitRealSeconds(0.1);
        slowTime -= 0.1f;
    }
    slowTime = 0.0f;
    slowValue = 1.0f;
}

void CharHandler::ImproveSpeed(int32_t percentage, float time) {
    const bool wasZero = improveSpeedTime == 0.0f;
    improveSpeedTime = time;
    if (wasZero) StartRoutine(SpeedProcess(percentage));
}

engine::Routine CharHandler::SpeedProcess(int32_t percentage) {
    improveSpeedValue += static_cast<float>(percentage) / 100.0f;
    while (improveSpeedTime > 0.0f) {
        co_await engine::WaitRealSeconds(0.1);
        improveSpeedTime -= 0.1f;
    }
    improveSpeedTime = 0.0f;
    improveSpeedValue = 1.0f;
}

void CharHandler::Death(DeathType deathType) {
    if (!isDeath)
        Identity().Rpc("RPCDeath", RpcTarget::AllBufferedViaServer, {static_cast<uint8_t>(deathType)});
    isDeath = true;
}

void CharHandler::ApplyDeath(DeathType deathType) {
    // Two peers may decide the same death at once (a bite and a starvation): the first call counts.
    if (deathApplied) return;
    deathApplied = true;
    isDeath = true;
    StopAllRoutines();
    staminaCrt = 0;
    staminaStarted = false;
    nowSkillType = ItemType::None;
    OnChangeSkill.Invoke(ItemType::None, charType);
    OnDeath.Invoke();
    OnDeathPlayer.Invoke(*this, deathType);
    if (!IsHuman()) return;
    SetInfinityStamina();
    StartRoutine(GhostProcess(1.7f));
    if (isMine) speed = 5.0f;
}

engine::Routine CharHandler::GhostProcess(float lockTime) {
    if (isMine) {
        hp = 100.0f;
        stamina = 100.0f;
        improveSpeedValue = 1.0f;
        slowTime = 0.0f;
        slowValue = 1.0f;
        speed = 5.0f;
        isRun = true;
        isMove = true;
        isDrained = false;
        isStatic = false;
    }
    gameObject().layer = 0;
    AddStatic(lockTime);
    co_await engine::WaitRealSeconds(lockTime);
    isGhost = true;
    OnRebirth.Invoke(isMine);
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
    if (!isMine || IsHuman() || isDeath || !victim.IsHuman() || victim.isDeath) return;
    victim.Death(DeathType::Be_Hunted);
    // Runs here at once: the victim's death call can end the match on this peer before a relayed meal would
    // arrive, and the T-Rex's corn counts this bite.
    Identity().Rpc("RPCKillAct", RpcTarget::All, {victim.sendSkinidx});
    OnKillPlayer.Invoke(victim, DeathType::Be_Hunted);
}

void CharHandler::SetSkillType(ItemType type) {
    nowSkillType = type;
    OnChangeSkill.Invoke(type, charType);
    if (isMine && IsHuman())
        Identity().Rpc("RPCOnChangeSkill", RpcTarget::AllViaServer, {static_cast<int32_t>(type)});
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
    Identity().Rpc("RPCRemoveItemByDic", RpcTarget::AllViaServer, {key, static_cast<int32_t>(group)});
}

void CharHandler::RemoveItemBySpawn(uint8_t zone, ItemGroup group) {
    Identity().Rpc("RPCRemoveItemBySpawn", RpcTarget::AllViaServer, {zone, static_cast<int32_t>(group)});
}

} // namespace moorwake::game
