// A character, human or T-Rex: a networked object owned by its player's peer. The owner's copy decides its
// starvation and death; every copy follows through the character's remote calls and runs its own timers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "game/boot/Enums.h"
#include "game/character/CameraRig.h"
#include "game/character/CharCommand.h"
#include "game/character/CharData.h"
#include "game/character/CharState.h"
#include "game/character/CharStep.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace moorwake::game {

class NetworkIdentity;
class GameHandler;
class CharMovement;
class CharCombat;
class CharSim;
class CharAnimator;

class CharHandler : public engine::Component {
  public:
    static constexpr const char* PREFAB_HUMAN = "Human";
    static constexpr const char* PREFAB_T_REX = "T_Rex";

    // Set by whoever builds the character, before Awake.
    CharData charData;
    // The match this character plays in (none in a scene without one): handed in at creation.
    engine::Ref<GameHandler> rules;
    std::string nickname;
    // The seat this character plays for: its owner's actor number, or a filler's id (FillerSeats.h) for a
    // computer-driven player's character, which the master owns.
    int32_t seatId = 0;
    bool isFiller = false;
    // Re-created by a new master after the old one left: it carries on rather than starting afresh.
    bool isRestored = false;
    float restoredHp = 0.0f;
    // A filler's command on its owner's peer (its brain); a person's character takes the World's source.
    std::function<CharCommand(const CharHandler&)> fillerCommand;

    // Who the character is, fixed at creation.
    CharType charType = CharType::None;
    bool isMine = false;
    int32_t ownerActor = 0;
    // The skin last announced for this human.
    int32_t sendSkinidx = 0;

    // The character's one state, stepped by its CharSim; changed only through the operations below.
    const CharState& State() const;
    bool IsDeath() const { return State().combat.isDeath; }
    bool IsGhost() const { return State().death.isGhost; }
    bool IsRun() const { return State().motion.isRun; }
    bool IsStatic() const { return State().locks.isStatic; }
    uint8_t KillCnt() const { return State().combat.killCnt; }
    float Speed() const { return State().vitals.speed; }
    GameHandler* Rules() const { return rules.Get(); }
    // How many emotes this copy has seen the character make.
    int32_t EmoteCount() const { return emoteCount; }

    bool IsHuman() const { return charData.charType == CharType::Human; }
    CharType GetCharType() const { return charData.charType; }
    ItemType SkillType() const { return State().combat.held; }
    float Hp() const { return State().vitals.hp; }
    void SetHp(float value);
    float Stamina() const { return State().vitals.stamina; }
    void SetStamina(float value);
    float MaxHp() const { return charData.maxHp; }
    NetworkIdentity& Identity() const;
    // The body and the fight of this character (null on an object built without them).
    CharMovement* Movement() const { return movement; }
    CharCombat* Combat() const { return combat; }
    CharSim& Sim() const { return *sim; }
    // The animator parameters every copy sets ("IsMove", "IsRun", "RandIdx", the triggers).
    CharAnimator& Animator() const { return *animator; }
    // The owner's camera rig; other copies leave it where it started.
    const CameraRigState& Rig() const { return State().rig; }
    engine::Vec3 Position() const;

    // Vitals.
    void StartHpProcess();
    void StartStaminaProcess();
    void SetInfinityStamina();
    void SetSlow(int32_t percentage, float time);
    void ImproveSpeed(int32_t percentage, float time);

    // Death and the bite. Death sends the death call once; the bite is decided on the T-Rex owner's peer.
    void Death(DeathType deathType);
    void KillAct(CharHandler& victim);
    // Held item: the owner's copy changes it and tells the others (humans only).
    void SetSkillType(ItemType type);
    void EatFood(ItemType food, float value);
    void RemoveItemByDic(uint8_t key, ItemGroup group);
    void RemoveItemBySpawn(uint8_t zone, ItemGroup group);
    void AddStatic(float time);
    // An emote button: the owner's copy asks every copy to play it, unless locked or just after one.
    void SendEmote(EmoteType type);

    engine::Event<ItemType, CharType> OnChangeSkill;
    engine::Event<CharType, float> OnChangeHp;
    engine::Event<float> OnChangeStamina;
    engine::Event<CharHandler&, DeathType> OnKillPlayer;
    engine::Event<CharHandler&, DeathType> OnDeathPlayer;
    engine::Event<> OnDeath;
    engine::Event<int32_t> OnChangeSkin;
    engine::Event<bool> OnRebirth;
    engine::Event<> OnMine;
    engine::Event<ItemType, CharType> OnActiveSkill;
    engine::Event<CharType, DebuffType> OnDebuff;
    engine::Event<EmoteType> OnEmote;

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void RegisterCalls();
    // The owner's command for this step: the source's command, with the buttons it pressed acted on.
    CharCommand Drive();
    void Press(const CharCommand& command);
    void AfterStep(const CharStepOutcome& out);
    void Attack();
    void UseSkill();
    void ApplyDeath(DeathType deathType);
    void PlayEmote(EmoteType type);
    void TakeSkin(int32_t skin);
    void ReleaseCage();
    std::optional<RideTarget> RideTargetNow() const;

    CharSim* sim = nullptr;
    CharMovement* movement = nullptr;
    CharCombat* combat = nullptr;
    CharAnimator* animator = nullptr;
    int32_t emoteCount = 0;
    std::vector<engine::Subscription> handlerSubs;
};

} // namespace moorwake::game
