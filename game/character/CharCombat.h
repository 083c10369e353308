// A character's fighting on its object: it applies the combat rules to the calls and contacts that reach
// this copy, on the character's one state (CharSim), whose step runs stun, bite, collision protection, a
// throw's turn and a knock-back; it launches the weapon when the turn is over. Sending is handed in (the
// character's network identity in a match); left unset, a call takes effect on this copy alone, as on a
// peer by itself.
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
class CharSim;
class Projectile;
struct CharStepOutcome;

class CharCombat : public engine::Component {
  public:
    CharType charType = CharType::Human;
    bool isMine = true;                              // this peer owns the character and decides its hits
    float sight = 6.0f;                              // the longest throw
    engine::Vec3 throwAnchorLocal{0.0f, 1.3f, 0.6f}; // where thrown weapons leave the hand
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
    // The character's state (its fight in `combat`).
    const CharState& State() const;
    bool IsPushed() const { return State().combat.knockBack.has_value(); }
    bool IsThrowing() const { return State().combat.pendingThrow.has_value(); }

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

    // What the character's step needs of the fight: the target a bite turns toward, and what follows the
    // step (the weapon launched, the stand-up announced).
    std::optional<engine::Vec3> BiteTarget() const;
    void AfterStep(const CharStepOutcome& out);

    void Awake() override;
    void Start() override;

  private:
    // This copy decided the character's death: it tells every copy (or dies here, on a peer by itself).
    void Die(DeathType type);
    void StartPush(std::optional<KnockBack> k);
    void AnnounceStun(bool wasStunned, DebuffType type);
    void OnBodyHit(engine::GameObject& other);
    void Launch(const PendingThrow& t);
    CharState& Change();
    CharSim& Sim() const;

    mutable CharSim* sim = nullptr;
    engine::Subscription hitSub;
};

} // namespace moorwake::game
