// A character's set-up, calls, vitals, death and ghost.
#include "game/character/CharHandler.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/boot/DataPool.h"
#include "game/boot/GameManagerStatics.h"
#include "game/boot/GameServices.h"
#include "game/character/CameraObstacles.h"
#include "game/character/CharAnimator.h"
#include "game/character/CharAttackArea.h"
#include "game/character/CharCalls.h"
#include "game/character/CharCombat.h"
#include "game/character/CharCombatWiring.h"
#include "game/character/CharCommandSource.h"
#include "game/character/CharGhost.h"
#include "game/character/CharMeal.h"
#include "game/character/CharMovement.h"
#include "game/character/CharRules.h"
#include "game/character/CharSim.h"
#include "game/character/CombatCalls.h"
#include "game/match/GameHandler.h"
#include "game/net/NetworkIdentity.h"
#include "game/net/NetworkService.h"
#include "game/ui/text/DataText.h"

#include <glm/trigonometric.hpp>

#include <algorithm>
#include <cmath>

namespace moorwake::game {

// Runs a character's life on each peer, from set-up to death and, for a human, the ghost after it.
// Awake takes the stats, registers the remote calls and subscribes to the match; FixedUpdate then
// advances the owner's command, hunger, stamina and speed timers. Decisions that concern other
// copies are sent through the identity, which must be on the object, and applied by the handlers
// in RegisterCalls. Hp is held both here and in the combat state, and SetHp writes the two
// together. A death goes from Death through the call to ApplyDeath, which takes effect once per
// copy.
NetworkIdentity& CharHandler::Identity() const {
    return *gameObject().GetComponent<NetworkIdentity>();
}

engine::Vec3 CharHandler::Position() const {
    return transform().Position();
}

const CharState& CharHandler::State() const {
    return sim->State();
}

void CharHandler::Awake() {
    charType = charData.charType;
    auto& id = Identity();
    ownerActor = id.ownerActor;
    if (!isFiller) seatId = ownerActor;
    isMine = id.IsMine();
    sim = gameObject().GetComponent<CharSim>();
    if (sim == nullptr)
        sim = &gameObject().AddComponentWith<CharSim>([&](CharSim& s) { s.charData = charData; });
    movement = gameObject().GetComponent<CharMovement>();
    combat = gameObject().GetComponent<CharCombat>();
    animator = gameObject().GetComponent<CharAnimator>();
    if (animator == nullptr) animator = &gameObject().AddComponent<CharAnimator>();
    CharState& s = sim->Change();
    s.isMine = isMine;
    if (isRestored && restoredHp > 0.0f) game::SetHp(s, restoredHp);
    const CameraPreset preset = CameraPresetFor(charType);
    // The pinch kept from earlier characters (a filler's camera is nobody's).
    const float wide = isMine && !isFiller ? Services(world()).Statics().WideOffset() : 0.0f;
    s.rig =
        RigFor(preset, transform().Position(), s.motion.heading, std::clamp(wide, -PINCH_RANGE, PINCH_RANGE));
    s.rig.cullingMask =
        IsHuman() ? culling::MaskOf(culling::GAME_START_HUMAN) : culling::MaskOf(culling::GAME_START_DINO);
    s.rig.minimapCullingMask =
        IsHuman() ? culling::MaskOf(culling::MINIMAP_HUMAN) : culling::MaskOf(culling::MINIMAP_DINO);
    // The first frame already sees from a clear place (a caged T-Rex from in front of its bars).
    if (isMine)
        s.rig.camera = PlaceCamera(s.rig, preset, CameraLookHeight(charType), CameraObstacles(world()));
    if (isMine) {
        sim->command = [this] { return Drive(); };
        sim->press = [this](const CharCommand& c) { Press(c); };
    }
    sim->rideTarget = [this] { return RideTargetNow(); };
    handlerSubs.push_back(sim->onStepped.Subscribe([this](const CharStepOutcome& out) { AfterStep(out); }));
    RegisterCalls();
    if (combat != nullptr) {
        for (auto& sub : WireCombat(*this))
            handlerSubs.push_back(std::move(sub));
    }
    GameHandler* gh = Rules();
    if (gh == nullptr) return;
    gh->RegisterCharacter(*this);
    handlerSubs.push_back(gh->OnDisableJail.Subscribe([this] { ReleaseCage(); }));
    handlerSubs.push_back(OnDeathPlayer.Subscribe([gh](CharHandler& c, DeathType t) { gh->OnDeath(c, t); }));
    // The match is over: late joiners of the next match must not learn this character's calls.
    handlerSubs.push_back(gh->OnGameEnd.Subscribe([this] {
        if (!isMine) return;
        Identity().RemoveBufferedCalls();
        // Everyone sees everyone at the end, ghosts included, from behind their own character.
        ShowEveryone(sim->Change());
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
            if (!IsHuman() && !IsDeath()) SetInfinityStamina();
        }));
        if (IsHuman() && !isFiller) {
            handlerSubs.push_back(gh->OnSetDinoComplete.Subscribe([this](bool) {
                const int32_t skin = Services(world()).Statics().SkinIdx();
                if (skin != sendSkinidx) Identity().Send(SetSkinCall{skin});
            }));
        }
    }
}

void CharHandler::ReleaseCage() {
    // The T-Rex looks for targets once it is out of its cage.
    if (auto* area = gameObject().GetComponent<CharAttackArea>()) area->SetEnabled(true);
    if (IsDeath()) return;
    StartHpProcess();
    if (isMine) StartStaminaProcess();
}

void CharHandler::Start() {
    if (const netsvc::Player* owner = Identity().Service().Client().FindPlayer(ownerActor);
        owner != nullptr && !isFiller)
        nickname = owner->nickname;
    if (isRestored) {
        // Taken over mid-match: once the cage is open, its jaws, hunger and stamina run from here on.
        const GameHandler* gh = Rules();
        if (gh != nullptr && !gh->State().isJailActive) ReleaseCage();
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
    if (GameHandler* gh = Rules()) gh->UnregisterCharacter(*this);
}

void CharHandler::RegisterCalls() {
    auto& id = Identity();
    id.On<DeathCall>([this](const DeathCall& c, const CallContext& ctx) {
        // A death is decided by the character's owner (starving) or by the T-Rex's owner (a bite).
        CharHandler* dino = Rules() != nullptr ? Rules()->DinoChar() : nullptr;
        if (ctx.senderActor != ownerActor && (dino == nullptr || ctx.senderActor != dino->ownerActor)) return;
        // The end comes in the server's order too: a death relayed after it changes nothing, on every peer.
        if (Rules() != nullptr && Rules()->State().matchEnded) return;
        ApplyDeath(static_cast<DeathType>(c.deathType));
    });
    id.On<KillActCall>([this](const KillActCall& c, const CallContext&) {
        if (IsHuman()) return;
        // The bite that ends a match is still eaten on every screen; only the meal's HP would come after the
        // end. The kill itself is counted with the victim's death (ApplyDeath), in the server's order.
        if (Rules() == nullptr || !Rules()->State().matchEnded) SetHp(Hp() + MEAL_HP);
        if (auto* meal = gameObject().GetComponent<CharMeal>()) meal->Begin(c.victimSkin);
    });
    id.On<ActiveJailCall>([this](const ActiveJailCall&, const CallContext&) {
        if (IsHuman()) return;
        if (GameHandler* gh = Rules()) gh->WhenAppearDino();
    });
    id.On<CharSettingCall>([this](const CharSettingCall& c, const CallContext&) { TakeSkin(c.skin); });
    id.On<SetSkinCall>([this](const SetSkinCall& c, const CallContext&) { TakeSkin(c.skin); });
    id.On<ChangeSkillCall>([this](const ChangeSkillCall& c, const CallContext&) {
        if (!isMine) SetHeld(sim->Change(), static_cast<ItemType>(c.itemType));
    });
    id.On<EmoteCall>([this](const EmoteCall& c, const CallContext&) {
        // Humans only; a dead T-Rex or one that never had buttons sends none.
        if (IsHuman()) PlayEmote(static_cast<EmoteType>(c.emojiType));
    });
    id.On<RemoveItemByDicCall>([this](const RemoveItemByDicCall& c, const CallContext&) {
        if (GameHandler* gh = Rules()) gh->RemoveItem(c.key, static_cast<ItemGroup>(c.itemGroup));
    });
    id.On<RemoveItemBySpawnCall>([this](const RemoveItemBySpawnCall& c, const CallContext&) {
        if (GameHandler* gh = Rules()) gh->RemoveItemByZone(c.zone, static_cast<ItemGroup>(c.itemGroup));
    });
}

void CharHandler::TakeSkin(int32_t skin) {
    if (!IsHuman()) return;
    sendSkinidx = skin;
    OnChangeSkin.Invoke(sendSkinidx);
}

void CharHandler::SetHp(float value) {
    game::SetHp(sim->Change(), value);
    OnChangeHp.Invoke(charType, Hp());
}

void CharHandler::SetStamina(float value) {
    game::SetStamina(sim->Change(), value);
    OnChangeStamina.Invoke(Stamina());
}

void CharHandler::StartHpProcess() {
    StartHunger(sim->Change());
}

void CharHandler::StartStaminaProcess() {
    StartStamina(sim->Change());
}

void CharHandler::SetInfinityStamina() {
    game::SetInfinityStamina(sim->Change());
    OnChangeStamina.Invoke(Stamina());
}

void CharHandler::SetSlow(int32_t percentage, float time) {
    game::SetSlow(sim->Change(), percentage, time);
}

void CharHandler::ImproveSpeed(int32_t percentage, float time) {
    game::ImproveSpeed(sim->Change(), percentage, time);
}

void CharHandler::AfterStep(const CharStepOutcome& out) {
    if (out.hpChanged) OnChangeHp.Invoke(charType, Hp());
    if (out.staminaChanged) OnChangeStamina.Invoke(Stamina());
    if (out.starved) Death(DeathType::Starve);
    if (out.ghostRisen) OnRebirth.Invoke(isMine);
    const CharMotionState& m = State().motion;
    animator->SetBool("IsMove", m.isMove);
    animator->SetBool("IsRun", m.isRun);
}

std::optional<RideTarget> CharHandler::RideTargetNow() const {
    const CharHandler* rex = Rules() != nullptr ? Rules()->DinoChar() : nullptr;
    if (rex == nullptr) return std::nullopt;
    const CharMeal* meal = rex->gameObject().GetComponent<CharMeal>();
    const engine::Vec3 feet = rex->Position();
    return RideTarget{meal != nullptr ? meal->JawsPosition() : feet, feet,
                      meal != nullptr ? meal->StomachPosition() : feet};
}

void CharHandler::Death(DeathType deathType) {
    if (Rules() != nullptr && Rules()->State().matchEnded) return;
    if (!IsDeath()) Identity().Send(DeathCall{static_cast<uint8_t>(deathType)});
    DecideDeath(sim->Change());
}

void CharHandler::ApplyDeath(DeathType deathType) {
    // Two peers may decide the same death at once (a bite and a starvation): the first call counts.
    if (State().combat.deathApplied) return;
    StopAllRoutines();
    const DeathSteps steps = DeathStepsFor(charType, deathType, isMine);
    game::ApplyDeath(sim->Change());
    OnChangeSkill.Invoke(ItemType::None, charType);
    // A human eaten counts for the T-Rex where its death is applied, on every copy in the server's order, so
    // whichever peer pays the T-Rex's corn counts exactly the deaths the match counted.
    if (deathType == DeathType::Be_Hunted && IsHuman()) {
        if (CharHandler* dino = Rules() != nullptr ? Rules()->DinoChar() : nullptr)
            CountKill(dino->Sim().Change());
    }
    OnDeath.Invoke();
    OnDeathPlayer.Invoke(*this, deathType);
    animator->SetTrigger("Death");
    if (steps.endsMatch) return;
    BeginGhost(sim->Change(), steps);
    OnChangeStamina.Invoke(Stamina());
    if (steps.ghostSpeed) OnChangeHp.Invoke(charType, Hp());
    if (auto* ghost = gameObject().GetComponent<CharGhost>()) ghost->BeginDeath();
}

void CharHandler::AddStatic(float time) {
    game::AddStatic(sim->Change(), time);
}

void CharHandler::SendEmote(EmoteType type) {
    if (!isMine || !IsHuman() || !MayEmote(State())) return;
    Identity().Send(EmoteCall{static_cast<int32_t>(type)});
}

void CharHandler::PlayEmote(EmoteType type) {
    ++emoteCount;
    const std::optional<const char*> trigger = Emote(sim->Change(), type);
    if (type == EmoteType::Dance) animator->SetInteger("RandIdx", DanceIndex(Identity().viewId, emoteCount));
    if (trigger) animator->SetTrigger(*trigger);
    OnEmote.Invoke(type);
    if (GameHandler* gh = Rules()) gh->OnEmote.Invoke(*this, type);
}

void CharHandler::KillAct(CharHandler& victim) {
    // The bite may already have started the victim's death on this peer; only an applied death is too late.
    if (!isMine || IsHuman() || IsDeath() || !victim.IsHuman() || victim.State().combat.deathApplied) return;
    // After the end the characters stand a few seconds more; a bite then is no meal of this match.
    if (Rules() != nullptr && Rules()->State().matchEnded) return;
    victim.Death(DeathType::Be_Hunted);
    // Runs here at once: the victim's death call can end the match on this peer before a relayed meal would
    // arrive, and the T-Rex's corn counts this bite.
    Identity().Send(KillActCall{victim.sendSkinidx});
    OnKillPlayer.Invoke(victim, DeathType::Be_Hunted);
}

void CharHandler::SetSkillType(ItemType type) {
    SetHeld(sim->Change(), type);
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
    if (key != nullptr) SetHp(Hp() + value);
    // The notice is the person's own: a filler eats on its owner's peer without telling the screen.
    if (GameHandler* gh = Rules(); gh != nullptr && !isFiller) {
        gh->ShowMDNotice(DataText::GetTextValue(data, "MD_NOTICE_TXT_FOOD_EAT",
                                                {name, std::to_string(static_cast<int>(value))}));
    }
    if (Hp() > 100.0f) SetHp(100.0f);
}

void CharHandler::RemoveItemByDic(uint8_t key, ItemGroup group) {
    // Nothing is removed here; the handler in RegisterCalls does it on each copy the call reaches.
    Identity().Send(RemoveItemByDicCall{key, static_cast<int32_t>(group)});
}

void CharHandler::RemoveItemBySpawn(uint8_t zone, ItemGroup group) {
    Identity().Send(RemoveItemBySpawnCall{zone, static_cast<int32_t>(group)});
}

} // namespace moorwake::game
