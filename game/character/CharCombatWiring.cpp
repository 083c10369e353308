// The character's combat calls: sends, handlers, and the fight's events forwarded.
#include "game/character/CharCombatWiring.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/character/CharCombat.h"
#include "game/character/CharHandler.h"
#include "game/character/CombatCalls.h"
#include "game/match/GameHandler.h"
#include "game/match/Item.h"
#include "game/match/ObjectPooler.h"
#include "game/net/NetworkIdentity.h"

#include <spdlog/logger.h>

#include <memory>
#include <stdexcept>

namespace moorwake::game {
namespace {

void ForwardEvents(CharHandler& ch, CharCombat& combat, std::vector<engine::Subscription>& subs) {
    subs.push_back(combat.onDebuff.Subscribe([&ch](CharType t, DebuffType d) { ch.OnDebuff.Invoke(t, d); }));
    subs.push_back(combat.onKill.Subscribe([&ch](CharCombat& victim) {
        if (auto* v = victim.gameObject().GetComponent<CharHandler>()) ch.KillAct(*v);
    }));
    // The fight emptied a human's hand (a hit by another human): the character tells it as any change.
    subs.push_back(combat.onChangeSkill.Subscribe([&ch](ItemType item) {
        if (ch.IsHuman()) ch.SetSkillType(item);
    }));
    subs.push_back(combat.onDropItem.Subscribe([&ch](ItemType item, engine::Vec3 where, engine::Vec3 from) {
        GameHandler* gh = ch.Rules();
        if (gh == nullptr) return;
        // Dropped where the hit human stands, then pushed off by a force every peer works out alike.
        if (Item* dropped = gh->CreateItem(static_cast<uint8_t>(item), where, engine::Vec3(0.0f)))
            dropped->RandBound(from);
    }));
}

void FillSends(CharHandler& ch, CharCombat& combat) {
    engine::World& world = ch.world();
    combat.sends.takeDamage = [&ch](float damage, float stun) {
        ch.Identity().Send(TakeDamageCall{damage, stun});
    };
    combat.sends.collisionByDino = [&ch](engine::Vec3 p) {
        ch.Identity().Send(CollisionByDinoCall{p.x, p.y, p.z});
    };
    combat.sends.takeDmgByHuman = [&ch](engine::Vec3 p, ItemType held) {
        ch.Identity().Send(TakeDMGByHumanCall{p.x, p.y, p.z, static_cast<uint8_t>(held)});
    };
    // Goes through the character instead of sending directly, so its isDeath flag keeps a repeated
    // decision from sending a second call.
    combat.sends.death = [&ch](DeathType t) { ch.Death(t); };
    combat.sends.takeProjectile = [&world](ItemType item) -> Projectile* {
        ObjectPooler* pool = ObjectPooler::GetInstance(world);
        return pool != nullptr ? pool->GetProjectile(item) : nullptr;
    };
}

void RegisterHandlers(CharHandler& ch, CharCombat& combat) {
    NetworkIdentity& id = ch.Identity();
    id.On<TakeDamageCall>([&ch, &combat](const TakeDamageCall& c, const CallContext&) {
        const float before = ch.Hp();
        combat.ReceiveTakeDamage(c.damage, c.stunTime);
        // The rule took the HP off; the character tells it.
        if (ch.Hp() != before) ch.SetHp(ch.Hp());
    });
    id.On<AttackCall>([&ch, &combat](const AttackCall& c, const CallContext&) {
        if (!ch.IsHuman()) {
            combat.ReceiveBite();
        } else if (c.Finite()) {
            combat.ReceiveThrow(ItemType::Bullet_Spear, c.CharPos(), c.TargetPos(), c.Direct());
        }
    });
    id.On<FireBulletCall>([&ch, &combat](const FireBulletCall& c, const CallContext&) {
        if (!c.Finite()) return;
        const auto item = static_cast<ItemType>(c.skillTypeIdx);
        combat.ReceiveThrow(item, c.CharPos(), c.TargetPos(), c.Direct());
        ch.OnActiveSkill.Invoke(item, ch.GetCharType());
    });
    id.On<ActiveSkillCall>([&ch](const ActiveSkillCall& c, const CallContext&) {
        ch.OnActiveSkill.Invoke(static_cast<ItemType>(c.skillTypeIdx), ch.GetCharType());
    });
    // Asked by anyone: the one refusal a peer makes is logged once per character.
    auto reported = std::make_shared<bool>(false);
    id.On<CommandCall>([&ch, &combat, reported](const CommandCall& c, const CallContext& ctx) {
        // The command reaches every copy; only the owner's answers, or each copy would drop the item again.
        if (!ch.isMine) return;
        GameHandler* gh = ch.Rules();
        if (gh == nullptr) return;
        const auto& chars = gh->Characters();
        const auto it = chars.find(ctx.senderActor);
        const CharHandler* sender = it != chars.end() ? it->second.Get() : nullptr;
        const CharCombat* senderCombat = sender != nullptr ? sender->Combat() : nullptr;
        if (senderCombat == nullptr) return;
        try {
            combat.ReceiveCommand(c.commandIdx, senderCombat);
        } catch (const std::out_of_range&) {
            if (*reported) return;
            *reported = true;
            ch.world().Log().warn("character {}: refused command {} from actor {} (later ones are refused "
                                  "silently)",
                                  ch.ownerActor, c.commandIdx, ctx.senderActor);
        }
    });
    id.On<TakeDMGByHumanCall>([&combat](const TakeDMGByHumanCall& c, const CallContext&) {
        combat.ReceiveTakeDmgByHuman(c.AttackerPos(), static_cast<ItemType>(c.skillTypeIdx));
    });
    id.On<CollisionByDinoCall>([&combat](const CollisionByDinoCall& c, const CallContext&) {
        combat.ReceiveCollisionByDino(c.AttackerPos());
    });
}

} // namespace

std::vector<engine::Subscription> WireCombat(CharHandler& ch) {
    // The combat is dereferenced unchecked, so the caller must make sure there is one, as Awake
    // does.
    CharCombat& combat = *ch.Combat();
    FillSends(ch, combat);
    RegisterHandlers(ch, combat);
    std::vector<engine::Subscription> subs;
    ForwardEvents(ch, combat, subs);
    return subs;
}

} // namespace moorwake::game
