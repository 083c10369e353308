// The combat adapter: calls and contacts in, combat rules applied, pushes out through the movement.
#include "game/character/CharCombat.h"

#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/character/CharAttackArea.h"
#include "game/character/CharMovement.h"
#include "game/character/Projectile.h"

#include <glm/geometric.hpp>

#include <cmath>

namespace moorwake::game {
namespace {

// Call arguments are range-checked on arrival, but a NaN passes any range.
bool Finite(float v) {
    return std::isfinite(v);
}
bool Finite(engine::Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

} // namespace

void CharCombat::Awake() {
    movement = gameObject().GetComponent<CharMovement>();
    if (movement != nullptr) {
        hitSub = movement->onHit.Subscribe([this](const engine::ControllerHit& hit) {
            if (engine::GameObject* other = hit.otherOwner.Get()) OnBodyHit(*other);
        });
    }
}

engine::Vec3 CharCombat::Position() const {
    return transform().Position();
}

void CharCombat::SendTakeDamage(float damage, float stunTime) {
    if (sends.takeDamage) {
        sends.takeDamage(damage, stunTime);
    } else {
        ReceiveTakeDamage(damage, stunTime);
    }
}

void CharCombat::SendCollisionByDino(engine::Vec3 dinoPos) {
    if (sends.collisionByDino) {
        sends.collisionByDino(dinoPos);
    } else {
        ReceiveCollisionByDino(dinoPos);
    }
}

void CharCombat::StopMoving() {
    if (movement == nullptr) return;
    movement->command = CharCommand{};
    movement->command.stop = true;
}

void CharCombat::SetStun(float time, DebuffType type) {
    const bool wasStunned = state.isStun;
    game::SetStun(state, time);
    AnnounceStun(wasStunned, type);
}

void CharCombat::AnnounceStun(bool wasStunned, DebuffType type) {
    if (wasStunned || !state.isStun) return;
    StopMoving();
    onDebuff.Invoke(charType, type);
}

void CharCombat::AddStatic(float time) {
    if (state.isStatic) return;
    state.isStatic = true;
    staticLeft = time;
    StopMoving();
}

void CharCombat::SetSkillType(ItemType item) {
    state.held = item;
    onChangeSkill.Invoke(item);
}

void CharCombat::ReceiveTakeDamage(float damage, float stunTime) {
    if (!Finite(damage) || !Finite(stunTime)) return;
    const bool wasStunned = state.isStun;
    const DamageOutcome outcome = TakeDamage(state, damage, stunTime, isMine);
    AnnounceStun(wasStunned, DebuffType::Take_Damage);
    switch (outcome) {
    case DamageOutcome::Ignored:
    case DamageOutcome::AwaitsDeath:
        return;
    case DamageOutcome::Hurt:
        onTakeDamage.Invoke();
        return;
    case DamageOutcome::Dies:
        // Dead at once on the deciding copy, so a second hit before the death call sends nothing more.
        state.isDeath = true;
        if (sends.death) {
            sends.death(DeathType::Be_Hunted);
        } else {
            ApplyDeath();
            onDeath.Invoke(DeathType::Be_Hunted);
        }
        return;
    }
}

void CharCombat::StartPush(std::optional<KnockBack> k) {
    if (!k) return;
    knockBack = k;
    if (movement != nullptr) movement->SetHeading(k->facing);
}

void CharCombat::ReceiveCollisionByDino(engine::Vec3 dinoPos) {
    if (!Finite(dinoPos) || state.isDeath) return;
    const bool wasStunned = state.isStun;
    StartPush(CollideWithDino(state, Position(), dinoPos));
    AnnounceStun(wasStunned, DebuffType::Stun_Collision);
}

void CharCombat::ReceiveTakeDmgByHuman(engine::Vec3 attackerPos, ItemType item) {
    if (!Finite(attackerPos) || state.isDeath) return;
    if (item != ItemType::None) onDropItem.Invoke(item, Position(), attackerPos);
    const bool wasStunned = state.isStun;
    StartPush(StartKnockBack(state, Position(), attackerPos, HUMAN_HIT_FORCE, HUMAN_HIT_STUN));
    AnnounceStun(wasStunned, DebuffType::Stun_Collision);
    if (isMine) SetSkillType(ItemType::None);
}

void CharCombat::ReceiveCommand(uint8_t commandIdx, const CharCombat* sender) {
    const RPCCmd command = CommandFromIndex(commandIdx);
    if (sender == nullptr || command == RPCCmd::TakeDamageByDino) return;
    if (sends.takeDmgByHuman) {
        sends.takeDmgByHuman(sender->Position(), state.held);
    } else {
        ReceiveTakeDmgByHuman(sender->Position(), state.held);
    }
}

void CharCombat::ReceiveBite() {
    if (charType != CharType::T_Rex || state.isDeath) return;
    if (StartBite(state)) onAttack.Invoke();
}

void CharCombat::OnBiteContact(engine::GameObject& other) {
    CharCombat* victim = other.GetComponentInParent<CharCombat>();
    if (victim == nullptr || victim == this || victim->state.isDeath) return;
    if (!BiteContact(state, isMine, charType, victim->charType)) return;
    victim->state.isDeath = true;
    if (victim->sends.death) {
        victim->sends.death(DeathType::Be_Hunted);
    } else {
        victim->ApplyDeath();
        victim->onDeath.Invoke(DeathType::Be_Hunted);
    }
    onKill.Invoke(*victim);
}

void CharCombat::ReceiveThrow(ItemType item, engine::Vec3 charPos, engine::Vec3 targetPos,
                              engine::Vec3 direct) {
    if (state.isDeath) return;
    // A throw still turning goes now: the server's order is the order of the throws on every peer.
    if (pendingThrow) LaunchPending();
    if (movement != nullptr) movement->Teleport(charPos);
    AddStatic(THROW_LOCK_TIME);
    onAttack.Invoke();
    pendingThrow = PendingThrow{item, targetPos, direct, THROW_TURN_TIME};
}

void CharCombat::LaunchPending() {
    const PendingThrow t = *pendingThrow;
    pendingThrow.reset();
    Projectile* p = sends.takeProjectile ? sends.takeProjectile(t.item) : nullptr;
    if (p == nullptr) return;
    p->thrower = SelfRef<CharCombat>();
    const engine::Vec3 anchor = transform().TransformPoint(throwAnchorLocal);
    p->Launch(anchor, t.direct, ThrowForce(anchor, t.target, sight, p->data.throwPower));
}

void CharCombat::ApplyDeath() {
    state.isDeath = true;
    state.deathApplied = true;
    state.isAttack = false;
    state.attackTimeLeft = 0.0f;
    state.isStun = false;
    state.stunTime = 0.0f;
    state.isStatic = false;
    knockBack.reset();
    pendingThrow.reset();
    SetSkillType(ItemType::None);
}

void CharCombat::OnBodyHit(engine::GameObject& other) {
    if (!isMine || state.isDeath) return;
    CharCombat* them = other.GetComponentInParent<CharCombat>();
    if (them == nullptr || them->state.isDeath) return;
    // Either side may see the contact first; the push is told on the human's object either way.
    if (charType == CharType::Human && them->charType == CharType::T_Rex) {
        if (CollisionPushes(state)) SendCollisionByDino(them->Position());
    } else if (charType == CharType::T_Rex && them->charType == CharType::Human) {
        if (CollisionPushes(them->state)) them->SendCollisionByDino(Position());
    }
}

void CharCombat::TurnToTarget(float dt) {
    const CharAttackArea* area = gameObject().GetComponent<CharAttackArea>();
    const engine::GameObject* target = area != nullptr ? area->NowTarget() : nullptr;
    if (target == nullptr || movement == nullptr) return;
    const engine::Vec3 to = target->transform().Position() - Position();
    if (to.x == 0.0f && to.z == 0.0f) return;
    const float toward = glm::degrees(std::atan2(to.x, to.z));
    movement->SetHeading(TurnToward(movement->State().heading, toward, dt * BITE_TURN_RATE));
}

void CharCombat::FixedUpdate() {
    const float dt = world().GetTime().fixedDeltaTime;
    if (TickStun(state, dt)) onStandUp.Invoke();
    if (state.isAttack) TurnToTarget(dt);
    TickBite(state, dt);
    TickCollisionProtection(state, dt);
    if (state.isStatic) {
        staticLeft -= dt;
        if (staticLeft <= 0.0f) {
            staticLeft = 0.0f;
            state.isStatic = false;
        }
    }
    if (pendingThrow) {
        if (movement != nullptr && (pendingThrow->direct.x != 0.0f || pendingThrow->direct.z != 0.0f)) {
            const float toward = glm::degrees(std::atan2(pendingThrow->direct.x, pendingThrow->direct.z));
            movement->SetHeading(TurnToward(movement->State().heading, toward, dt * THROW_TURN_RATE));
        }
        pendingThrow->turnLeft -= dt;
        if (pendingThrow->turnLeft <= 0.0f) LaunchPending();
    }
    if (knockBack && movement != nullptr) {
        bool done = false;
        const engine::Vec3 push = StepKnockBack(*knockBack, dt, done);
        if (done) {
            knockBack.reset();
        } else {
            movement->Push(push);
        }
    }
    if (movement != nullptr) {
        const bool deadDino = state.isDeath && charType == CharType::T_Rex;
        movement->input.canMove = !state.isStun && !state.isStatic && !deadDino;
    }
}

} // namespace moorwake::game
