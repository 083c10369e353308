// A character's fighting on its object: it holds the combat state, applies the combat rules to the calls
// that reach this copy, ticks stun, bite, locks and collision protection on the fixed step, and pushes the
// body through its movement. Sending is handed in (the character's network identity in a match); left
// unset, a call takes effect on this copy alone, as on a peer by itself.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/character/CombatRules.h"

#include <functional>
#include <optional>
#include <vector>

namespace moorwake::game {

class CharMovement;
class Projectile;

class CharCombat : public engine::Component {
  public:
    CharType charType = CharType::Human;
    bool isMine = true;                              // this peer owns the character and decides its hits
    float sight = 6.0f;                              // the longest throw
    engine::Vec3 throwAnchorLocal{0.0f, 1.3f, 0.6f}; // where thrown weapons leave the hand
    CombatState state;
    // The T-Rex's body parts, which spears stick into (objects below the character).
    std::vector<engine::Ref<engine::GameObject>> bodyParts;

    // How this copy's decisions reach every copy. Each gets the call's arguments.
    struct Sends {
        std::function<void(float damage, float stunTime)> takeDamage;                // on this character
        std::function<void(engine::Vec3 dinoPos)> collisionByDino;                   // on this human
        std::function<void(engine::Vec3 attackerPos, ItemType held)> takeDmgByHuman; // on this character
        std::function<void(DeathType)> death;                                        // this character dies
        std::function<Projectile*(ItemType)> takeProjectile;                         // from the pool
    } sends;

    engine::Event<CharType, DebuffType> onDebuff;
    engine::Event<> onTakeDamage;
    engine::Event<> onStandUp;
    engine::Event<> onAttack;
    engine::Event<CharCombat&> onKill;                              // the victim of a bite
    engine::Event<ItemType, engine::Vec3, engine::Vec3> onDropItem; // item, where, away from
    engine::Event<ItemType> onChangeSkill;
    engine::Event<DeathType> onDeath;

    engine::Vec3 Position() const;
    bool IsPushed() const { return knockBack.has_value(); }
    bool IsThrowing() const { return pendingThrow.has_value(); }

    // Sends through `sends`, or applies at once on this copy when nothing is set.
    void SendTakeDamage(float damage, float stunTime);
    void SendCollisionByDino(engine::Vec3 dinoPos); // on this human

    // What the calls do on arrival.
    void ReceiveTakeDamage(float damage, float stunTime);
    void ReceiveCollisionByDino(engine::Vec3 dinoPos);
    void ReceiveTakeDmgByHuman(engine::Vec3 attackerPos, ItemType item);
    // RPCCommand from the sender's character; throws std::out_of_range for an unknown command.
    void ReceiveCommand(uint8_t commandIdx, const CharCombat* sender);
    void ReceiveBite();
    // A throw as every copy starts it: from where the thrower stood, at the aim point; the weapon leaves
    // after the thrower's short turn toward `direct`.
    void ReceiveThrow(ItemType item, engine::Vec3 charPos, engine::Vec3 targetPos, engine::Vec3 direct);

    void SetStun(float time, DebuffType type);
    void AddStatic(float time);
    void SetSkillType(ItemType item);
    // The death on this copy: every routine of the fight ends.
    void ApplyDeath();
    // A contact of this T-Rex's jaws with another object.
    void OnBiteContact(engine::GameObject& other);

    void Awake() override;
    void FixedUpdate() override;

  private:
    void StartPush(std::optional<KnockBack> k);
    void StopMoving();
    void AnnounceStun(bool wasStunned, DebuffType type);
    void OnBodyHit(engine::GameObject& other);
    void LaunchPending();
    void TurnToTarget(float dt);

    // A throw turning toward its direction; the weapon leaves the hand when the turn is over.
    struct PendingThrow {
        ItemType item = ItemType::None;
        engine::Vec3 target{0.0f};
        engine::Vec3 direct{0.0f};
        float turnLeft = 0.0f;
    };
    std::optional<PendingThrow> pendingThrow;

    CharMovement* movement = nullptr;
    std::optional<KnockBack> knockBack;
    float staticLeft = 0.0f;
    engine::Subscription hitSub;
};

} // namespace moorwake::game
