// A character, human or T-Rex: a networked object owned by its player's peer. The owner's copy decides its
// starvation and death; every copy follows through the character's remote calls and runs its own timers.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "game/boot/Enums.h"
#include "game/character/CameraRig.h"
#include "game/character/CharCommand.h"
#include "game/character/CharData.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace moorwake::game {

class NetworkIdentity;
class GameHandler;
class CharMovement;
class CharCombat;

class CharHandler : public engine::Component {
  public:
    static constexpr const char* PREFAB_HUMAN = "Human";
    static constexpr const char* PREFAB_T_REX = "T_Rex";

    CharData charData;
    CharType charType = CharType::None;
    bool isMine = false;
    int32_t ownerActor = 0;
    bool isDeath = false;
    bool isRun = true; // until the first release of the move pad
    bool isMove = false;
    bool isDrained = false;
    bool isStatic = false;
    uint8_t killCnt = 0;
    float hp = 100.0f;
    float stamina = 100.0f;
    float maxStamina = 100.0f;
    float improveSpeedValue = 1.0f;
    float improveSpeedTime = 0.0f;
    float slowValue = 1.0f;
    float slowTime = 0.0f;
    float speed = 2.0f;
    int32_t sendSkinidx = 0;
    std::string nickname;
    ItemType nowSkillType = ItemType::None;
    bool isGhost = false;
    bool deathApplied = false; // the death call ran on this copy
    bool infinityStamina = false;
    // The seat this character plays for: its owner's actor number, or a filler's id (FillerSeats.h) for a
    // computer-driven player's character, which the master owns. Set before Awake.
    int32_t seatId = 0;
    bool isFiller = false;
    // Re-created by a new master after the old one left: it carries on rather than starting afresh.
    bool isRestored = false;
    float restoredHp = 0.0f;
    // A filler's command on its owner's peer (its brain); a person's character takes the World's source.
    std::function<CharCommand(const CharHandler&)> fillerCommand;

    bool IsHuman() const { return charData.charType == CharType::Human; }
    CharType GetCharType() const { return charData.charType; }
    ItemType SkillType() const { return nowSkillType; }
    float Hp() const { return hp; }
    void SetHp(float value);
    float Stamina() const { return stamina; }
    void SetStamina(float value);
    float MaxHp() const { return charData.maxHp; }
    NetworkIdentity& Identity() const;
    // The body and the fight of this character (null on an object built without them).
    CharMovement* Movement() const { return movement; }
    CharCombat* Combat() const { return combat; }
    // The owner's camera rig; other copies leave it where it started.
    const CameraRigState& Rig() const { return rig; }
    // The death's camera ride and the ghost's view change the rig.
    void SetRig(const CameraRigState& value) { rig = value; }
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

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void RegisterCalls();
    // The owner's step: this frame's command into the movement, the view turned, buttons acted on.
    void Drive();
    void Attack();
    void UseSkill();
    void ApplyDeath(DeathType deathType);
    void TakeSkin(int32_t skin);
    void StepHunger(float dt);
    void StepStamina(float dt);
    // Counts a debuff's or boost's time down; at its end the value is back to 1.
    static void StepTimer(float& timeLeft, float& value, float dt);
    engine::Routine StaticProcess(float time);

    CharMovement* movement = nullptr;
    CharCombat* combat = nullptr;
    CameraRigState rig;
    CameraPreset preset;
    bool hungerRunning = false;
    bool staminaStarted = false;
    std::vector<engine::Subscription> handlerSubs;
};

} // namespace moorwake::game
