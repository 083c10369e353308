// The combat adapter: calls and contacts in, combat rules applied to the character's state, the weapon out.
#include "game/character/CharCombat.h"

#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "game/character/CharAttackArea.h"
#include "game/character/CharMovement.h"
#include "game/character/CharRules.h"
#include "game/character/CharSim.h"
#include "game/character/CharStep.h"
#include "game/character/Projectile.h"

#include <cmath>
#include <stdexcept>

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

CharSim& CharCombat::Sim() const {
    if (sim == nullptr) sim = gameObject().GetComponent<CharSim>();
    if (sim == nullptr) throw std::logic_error("a character's fight needs its CharSim");
    return *sim;
}

const CharState& CharCombat::State() const {
    return Sim().State();
}

CharState& CharCombat::Change() {
    return Sim().Change();
}

void CharCombat::Awake() {
    if (hitSub.Active()) return;
    if (auto* movement = gameObject().GetComponent<CharMovement>()) {
        hitSub = movement->onHit.Subscribe([this](const engine::ControllerHit& hit) {
            if (engine::GameObject* other = hit.otherOwner.Get()) OnBodyHit(*other);
        });
    }
}

void CharCombat::Start() {
    // The body may have come after the fight.
    Awake();
}

engine::Vec3 CharCombat::Position() const {
    return transform().Position();
}

// When no sender is set, the damage is applied to this copy directly through the same receiver a
// call would reach. The collision, death and human hit calls follow the same pattern.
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

void CharCombat::SetStun(float time, DebuffType type) {
    const bool wasStunned = State().combat.isStun;
    game::SetStun(Change().combat, time);
    AnnounceStun(wasStunned, type);
}

void CharCombat::AnnounceStun(bool wasStunned, DebuffType type) {
    if (wasStunned || !State().combat.isStun) return;
    StopMoving(Change().motion);
    onDebuff.Invoke(charType, type);
}

void CharCombat::AddStatic(float time) {
    game::AddStatic(Change(), time);
}

void CharCombat::SetSkillType(ItemType item) {
    Change().combat.held = item;
    onChangeSkill.Invoke(item);
}

void CharCombat::ReceiveTakeDamage(float damage, float stunTime) {
    if (!Finite(damage) || !Finite(stunTime)) return;
    const bool wasStunned = State().combat.isStun;
    const DamageOutcome outcome = TakeDamage(Change(), damage, stunTime, isMine);
    AnnounceStun(wasStunned, DebuffType::Take_Damage);
    switch (outcome) {
    case DamageOutcome::Ignored:
    case DamageOutcome::AwaitsDeath:
        return;
    case DamageOutcome::Hurt:
        onTakeDamage.Invoke();
        return;
    case DamageOutcome::Dies:
        Die(DeathType::Be_Hunted);
        return;
    }
}

void CharCombat::Die(DeathType type) {
    if (sends.death) {
        sends.death(type);
    } else {
        ApplyDeath();
        onDeath.Invoke(type);
    }
    // Dead at once on the deciding copy, so a second hit before the death call sends nothing more.
    Change().combat.isDeath = true;
}

void CharCombat::StartPush(std::optional<KnockBack> k) {
    if (!k) return;
    Change().combat.knockBack = k;
    Change().motion.heading = WrapDegrees(k->facing);
}

void CharCombat::ReceiveCollisionByDino(engine::Vec3 dinoPos) {
    if (!Finite(dinoPos) || State().combat.isDeath) return;
    const bool wasStunned = State().combat.isStun;
    StartPush(CollideWithDino(Change().combat, Position(), dinoPos));
    AnnounceStun(wasStunned, DebuffType::Stun_Collision);
}

void CharCombat::ReceiveTakeDmgByHuman(engine::Vec3 attackerPos, ItemType item) {
    if (!Finite(attackerPos) || State().combat.isDeath) return;
    if (item != ItemType::None) onDropItem.Invoke(item, Position(), attackerPos);
    const bool wasStunned = State().combat.isStun;
    StartPush(StartKnockBack(Change().combat, Position(), attackerPos, HUMAN_HIT_FORCE, HUMAN_HIT_STUN));
    AnnounceStun(wasStunned, DebuffType::Stun_Collision);
    if (isMine) SetSkillType(ItemType::None);
}

void CharCombat::ReceiveCommand(uint8_t commandIdx, const CharCombat* sender) {
    const RPCCmd command = CommandFromIndex(commandIdx);
    if (sender == nullptr || command == RPCCmd::TakeDamageByDino) return;
    if (sends.takeDmgByHuman) {
        sends.takeDmgByHuman(sender->Position(), State().combat.held);
    } else {
        ReceiveTakeDmgByHuman(sender->Position(), State().combat.held);
    }
}

void CharCombat::ReceiveBite() {
    if (charType != CharType::T_Rex || State().combat.isDeath) return;
    if (StartBite(Change().combat)) onAttack.Invoke();
}

void CharCombat::OnBiteContact(engine::GameObject& other) {
    CharCombat* victim = other.GetComponentInParent<CharCombat>();
    if (victim == nullptr || victim == this || victim->State().combat.isDeath) return;
    if (!BiteContact(Change().combat, isMine, charType, victim->charType)) return;
    victim->Die(DeathType::Be_Hunted);
    onKill.Invoke(*victim);
}

void CharCombat::ReceiveThrow(ItemType item, engine::Vec3 charPos, engine::Vec3 targetPos,
                              engine::Vec3 direct) {
    if (State().combat.isDeath) return;
    // A throw still turning goes now: the server's order is the order of the throws on every peer.
    if (const std::optional<PendingThrow> turning = State().combat.pendingThrow) {
        Change().combat.pendingThrow.reset();
        Launch(*turning);
    }
    if (auto* movement = gameObject().GetComponent<CharMovement>()) movement->Teleport(charPos);
    AddStatic(THROW_LOCK_TIME);
    onAttack.Invoke();
    Change().combat.pendingThrow = PendingThrow{item, targetPos, direct, THROW_TURN_TIME};
}

void CharCombat::Launch(const PendingThrow& t) {
    Projectile* p = sends.takeProjectile ? sends.takeProjectile(t.item) : nullptr;
    if (p == nullptr) return;
    p->thrower = SelfRef<CharCombat>();
    const engine::Vec3 anchor = transform().TransformPoint(throwAnchorLocal);
    p->Launch(anchor, t.direct, ThrowForce(anchor, t.target, sight, p->data.throwPower));
}

void CharCombat::AfterStep(const CharStepOutcome& out) {
    if (out.launch) Launch(*out.launch);
    if (out.stoodUp) onStandUp.Invoke();
}

std::optional<engine::Vec3> CharCombat::BiteTarget() const {
    const CharAttackArea* area = gameObject().GetComponent<CharAttackArea>();
    const engine::GameObject* target = area != nullptr ? area->NowTarget() : nullptr;
    if (target == nullptr) return std::nullopt;
    return target->transform().Position();
}

void CharCombat::ApplyDeath() {
    game::ApplyDeath(Change());
    // The state's death ended the fight; the hand is told it is empty.
    onChangeSkill.Invoke(ItemType::None);
}

void CharCombat::OnBodyHit(engine::GameObject& other) {
    if (!isMine || State().combat.isDeath) return;
    CharCombat* them = other.GetComponentInParent<CharCombat>();
    if (them == nullptr || them->State().combat.isDeath) return;
    // Either side may see the contact first; the push is told on the human's object either way.
    if (charType == CharType::Human && them->charType == CharType::T_Rex) {
        if (CollisionPushes(State().combat)) SendCollisionByDino(them->Position());
    } else if (charType == CharType::T_Rex && them->charType == CharType::Human) {
        if (CollisionPushes(them->State().combat)) them->SendCollisionByDino(Position());
    }
}

} // namespace moorwake::game
