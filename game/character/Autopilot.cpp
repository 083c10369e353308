// The autopilot's senses: the brain's view built from one peer's World.
#include "game/character/Autopilot.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/nav/WorldNavigation.h"
#include "game/boot/GameServices.h"
#include "game/character/CharAttackArea.h"
#include "game/character/CharCombat.h"
#include "game/character/CharHandler.h"
#include "game/character/CharRules.h"
#include "game/map/MapNavigation.h"
#include "game/map/MapPhysics.h"
#include "game/match/GameHandler.h"
#include "game/match/Item.h"

#include <spdlog/logger.h>

namespace moorwake::game {
namespace {

// Pick-ups come and go every few seconds: a look around twice a second is as often as a player glances.
constexpr double SCAN_SECONDS = 0.5;

void LookForItems(engine::World& world, AutopilotSenses& senses) {
    const double now = world.GetTime().unscaledTime;
    if (now < senses.nextScanAt) return;
    senses.nextScanAt = now + SCAN_SECONDS;
    senses.items.clear();
    for (engine::GameObject* obj : world.Objects()) {
        if (!obj->ActiveInHierarchy()) continue;
        if (auto* item = obj->GetComponent<Item>()) senses.items.push_back(item->SelfRef<Item>());
    }
}

} // namespace

const engine::NavMesh* AutopilotNavigation(engine::World& world, AutopilotSenses& senses) {
    engine::NavWorld& nav = engine::Navigation(world);
    if (nav.Mesh() != nullptr || senses.navTried) return nav.Mesh();
    senses.navTried = true;
    const MapPhysics* map = world.FindComponent<MapPhysics>();
    if (map == nullptr) return nullptr;
    const std::filesystem::path dataDir = Services(world).Config().dataDir;
    try {
        LoadMapNavigation(map->Map(), map->file.filename().string(), nav,
                          dataDir.empty() ? dataDir : dataDir / "navmesh");
    } catch (const std::exception& e) {
        world.Log().error("autopilot: no navigation mesh ({}); walking straight", e.what());
    }
    return nav.Mesh();
}

AutopilotView AutopilotViewOf(const CharHandler& me, AutopilotSenses& senses) {
    engine::World& world = me.world();
    if (senses.who != &me) {
        AutopilotSenses fresh;
        fresh.who = &me;
        fresh.navTried = senses.navTried;
        senses = fresh;
    }
    AutopilotView v;
    v.isHuman = me.IsHuman();
    v.isDead = me.IsDeath();
    v.isGhost = me.IsGhost();
    v.position = me.Position();
    v.viewYaw = me.Rig().yaw;
    v.hp = me.Hp();
    v.stamina = me.Stamina();
    v.sight = me.charData.sight;
    v.attackCoolTime = me.charData.attackCoolTime;
    v.held = me.SkillType();
    const CharState& self = me.State();
    v.canAct =
        !self.locks.isStatic && !self.combat.isStun && !self.combat.isAttack && !self.combat.pendingThrow;
    const GameHandler* gh = me.Rules();
    if (gh == nullptr) return v;
    const MatchState& s = gh->State();
    v.inPlay = s.gameState == GameState::InGame && s.dinoActor != 0 && !s.matchEnded;
    // The cage opens once after it was shown (its flag is down before it is shown, too); every copy of the
    // T-Rex starts looking for targets as it opens.
    if (s.isJailActive) senses.sawCage = true;
    v.cageOpen = senses.sawCage && !s.isJailActive;
    // The mesh is built (or read from the cache) while the countdowns run, not as the hunt starts.
    v.nav = AutopilotNavigation(world, senses);
    if (!v.inPlay) return v;
    for (const auto& [actor, ref] : gh->Characters()) {
        const CharHandler* c = ref.Get();
        if (c == nullptr) continue;
        if (!c->IsHuman()) {
            const auto* area = c->gameObject().GetComponent<CharAttackArea>();
            v.cageOpen = v.cageOpen || (area != nullptr && area->Enabled());
        }
        if (c == &me || c->IsDeath()) continue;
        if (c->IsHuman()) {
            v.humans.push_back(c->Position());
        } else {
            v.dino = c->Position();
            v.dinoHpShare = c->MaxHp() > 0.0f ? c->Hp() / c->MaxHp() : 1.0f;
        }
    }
    v.rand = &world.Rand();
    if (!v.isHuman || v.isDead) return v;
    LookForItems(world, senses);
    for (const auto& ref : senses.items) {
        const Item* item = ref.Get();
        if (item == nullptr || !item->canGetItem || !item->gameObject().ActiveInHierarchy()) continue;
        v.pickups.push_back({item->transform().Position(), item->GetItemGroup(), item->GetItemType()});
    }
    return v;
}

namespace {

void WishEmote(const CharHandler& me, const AutopilotView& view, AutopilotSenses& senses) {
    if (!view.inPlay || !me.IsHuman() || me.Rules() == nullptr) return;
    if (!senses.greeted) {
        senses.greeted = true;
        // This peer's own draw: a wave or a dance.
        senses.emoteWish =
            view.rand != nullptr && view.rand->Range(0, 2) == 1 ? EmoteType::Dance : EmoteType::Smile;
    }
    const CharHandler* rex = me.Rules()->DinoChar();
    const uint8_t kills = rex != nullptr ? rex->KillCnt() : senses.killsSeen;
    if (kills > senses.killsSeen) senses.emoteWish = EmoteType::Sad;
    senses.killsSeen = kills;
}

} // namespace

CharCommand Autopilot::Next(const CharHandler& me) {
    // A new character (the next match, or a human turned T-Rex) starts with a fresh mind.
    if (senses.who != &me) brain = AutopilotBrain{};
    const AutopilotView view = AutopilotViewOf(me, senses);
    CharCommand command = brain.Think(view, me.world().GetTime().fixedDeltaTime);
    WishEmote(me, view, senses);
    // Made during play, once the character may emote (not locked, a second after the last one).
    if (view.inPlay && senses.emoteWish && MayEmote(me.State()))
        command.emote = std::exchange(senses.emoteWish, std::nullopt);
    return command;
}

} // namespace moorwake::game
